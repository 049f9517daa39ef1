/*
 * Checks which telemetry records a sign-in leaves in the hub and in what order. The fixture
 * installs a recorder in the hub, a test passes an account and an optional provider to
 * recordAccountSignInTelemetry, and the recorder's list is examined afterwards. The account is
 * identified first and its person properties follow; the provider and the new-user flag decide
 * what comes last.
 */
#include "telemetry/account-sign-in-telemetry.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

using Record = QuorvaneTelemetryRecord;

class AccountSignInTelemetry : public ::testing::Test {
protected:
    AccountSignInTelemetry()
    {
        hub.install(recorder);
        account.user.id = u"account-7"_s;
    }

    QuorvaneTelemetry hub {[] { return true; }};
    std::shared_ptr<QuorvaneTelemetryRecorder> recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    QuorvaneAccountMeData account;
    // 1741064767 is 2025-03-04T05:06:07Z; passing it in keeps the observed dates exact.
    const Date now = Date::fromUnixSeconds(1741064767.0);
};

TEST_F(AccountSignInTelemetry, returningAccountSignedInWithAppleIsCaptured)
{
    recordAccountSignInTelemetry(account, QuorvaneAccountProvider::Apple, QuorvaneTelemetryPlatform::Macos, hub, now);
    QuorvaneTelemetryPersonProperties lastObserved;
    lastObserved.macosLastObservedAt = now;
    const QuorvaneTelemetryEvent signedIn {QuorvaneTelemetryEventName::UserSignedIn,
        QuorvaneTelemetrySurface::Onboarding,
        {{QuorvaneTelemetryPropertyKey::Provider, QuorvaneTelemetryPropertyValue::token(u"apple"_s)},
            {QuorvaneTelemetryPropertyKey::SignupSource, QuorvaneTelemetryPropertyValue::token(u"direct"_s)}}};
    // isNewUser keeps its default here, so the fourth record is the captured sign-in event. The
    // whole list is compared, which pins the order as well as the contents.
    EXPECT_EQ(recorder->records(),
        (QList<Record> {Record::Identified {u"account-7"_s},
            Record::PersonPropertiesOnce {u"account-7"_s, {QuorvaneTelemetryPlatform::Macos, now}},
            Record::PersonProperties {lastObserved}, Record::Captured {signedIn}}));
}

TEST_F(AccountSignInTelemetry, restoredSessionIsOnlyIdentified)
{
    // Without a provider there is no sign-in to report, so the list ends after the three identity
    // records.
    recordAccountSignInTelemetry(account, std::nullopt, QuorvaneTelemetryPlatform::Macos, hub, now);
    const auto records = recorder->records();
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(std::holds_alternative<Record::Identified>(records.at(0).payload));
    EXPECT_TRUE(std::holds_alternative<Record::PersonPropertiesOnce>(records.at(1).payload));
    EXPECT_TRUE(std::holds_alternative<Record::PersonProperties>(records.at(2).payload));
}

TEST_F(AccountSignInTelemetry, newAccountGetsSignUpPropertiesOfTheUtcDay)
{
    account.isNewUser = true;
    // 23:30 on 31 January 2025 five hours behind UTC is already 1 February in UTC.
    account.createdAt = Date::fromDateTime(QDateTime(QDate(2025, 1, 31), QTime(23, 30), QTimeZone(-5 * 3600)));
    recordAccountSignInTelemetry(account, QuorvaneAccountProvider::Google, QuorvaneTelemetryPlatform::Macos, hub, now);
    const auto records = recorder->records();
    ASSERT_EQ(records.size(), 4) << "a new account gets no user_signed_in";
    QuorvaneTelemetryPersonProperties signup;
    signup.signupDate = u"2025-02-01"_s;
    signup.signupCohort = u"2025-02"_s;
    signup.signupPlatform = QuorvaneTelemetryPlatform::Macos;
    signup.signupSource = u"direct"_s;
    // The fourth record holds the sign-up properties in place of the captured event; the day and
    // its cohort month both come from the UTC date.
    EXPECT_EQ(records.last(), Record(Record::PersonProperties {signup}));
}

TEST(UTCDateFormatter, formatsInUtcWhateverTheMoment)
{
    const auto formatter = makeUTCDateFormatter(u"yyyy-MM-dd HH:mm"_s);
    // 1738384200 is the same moment as in the test above, 23:30 at five hours behind UTC, and
    // reads 04:30 on the next day.
    EXPECT_EQ(formatter.string(Date::fromUnixSeconds(1738384200.0)), u"2025-02-01 04:30"_s);
}

} // namespace
