/*
 * Reports a sign-in to the telemetry hub. The account is identified first, because the later calls
 * carry no user ID; then a returning account yields an event and a new one yields sign-up
 * properties, never both.
 */
#include "account-sign-in-telemetry.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorvane {

UTCDateFormatter::UTCDateFormatter(QString format)
    : m_format(std::move(format))
{
}

QString UTCDateFormatter::string(Date date) const
{
    // Converting to UTC first can change the day: 00:30 on the 1st at UTC+2 is 22:30 on the last
    // day of the month before, which also moves the sign-up cohort.
    return QLocale::c().toString(date.toDateTime().toUTC(), m_format);
}

UTCDateFormatter makeUTCDateFormatter(QString format)
{
    return UTCDateFormatter(std::move(format));
}

void recordAccountSignInTelemetry(const QuorvaneAccountMeData &account, std::optional<QuorvaneAccountProvider> provider,
    QuorvaneTelemetryPlatform platform, QuorvaneTelemetry &telemetry, Date now)
{
    telemetry.identify(account.user.id);
    telemetry.setPersonPropertiesOnce(platform, now);
    if (provider && !account.isNewUser) {
        telemetry.capture(QuorvaneTelemetryEventName::UserSignedIn, QuorvaneTelemetrySurface::Onboarding,
            {{QuorvaneTelemetryPropertyKey::Provider, QuorvaneTelemetryPropertyValue::token(*provider)},
                {QuorvaneTelemetryPropertyKey::SignupSource, QuorvaneTelemetryPropertyValue::token(u"direct"_s)}});
    }
    // A new account without a creation time gets no sign-up properties, rather than ones based on
    // `now`.
    if (account.isNewUser && account.createdAt) {
        QuorvaneTelemetryPersonProperties signup;
        signup.signupDate = makeUTCDateFormatter(u"yyyy-MM-dd"_s).string(*account.createdAt);
        signup.signupCohort = makeUTCDateFormatter(u"yyyy-MM"_s).string(*account.createdAt);
        signup.signupPlatform = platform;
        signup.signupSource = u"direct"_s;
        telemetry.setPersonProperties(signup);
    }
}

} // namespace quorvane
