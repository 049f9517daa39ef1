/*
 * Checks that the sharing choice is on by default, is kept in stored defaults and governs what
 * reaches the telemetry hub. The fixture joins the parts: the hub asks the stored defaults whether
 * sharing is on, and a recorder installed as its client keeps the calls it receives in order, so
 * tests can compare whole record lists.
 */
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

using Record = QuorvaneTelemetryRecord;

class AnalyticsSharing : public ::testing::Test {
protected:
    [[nodiscard]] QList<Record> records() const { return recorder->records(); }

    // Members are initialised in declaration order: the store needs the directory's path, and the
    // recorder's initialiser calls the hub, so moving recorder above hub would use an object not
    // yet built.
    QTemporaryDir directory;
    UserDefaults defaults {u"sharing-test"_s, directory.path()};
    // The setting is read whenever the hub calls this, so later changes to defaults take effect.
    QuorvaneTelemetry hub {[this] { return QuorvaneAnalyticsSharing::isEnabled(defaults); }};
    std::shared_ptr<QuorvaneTelemetryRecorder> recorder = [this] {
        auto client = std::make_shared<QuorvaneTelemetryRecorder>();
        hub.install(client);
        return client;
    }();
};

TEST_F(AnalyticsSharing, isOnUntilTheUserTurnsItOff)
{
    EXPECT_TRUE(QuorvaneAnalyticsSharing::isEnabled(defaults));
    defaults.set(QuorvaneAnalyticsSharing::defaultsKey.toString(), DefaultsValue::string(u"no"_s));
    EXPECT_TRUE(QuorvaneAnalyticsSharing::isEnabled(defaults)) << "only a Boolean counts";
    defaults.set(QuorvaneAnalyticsSharing::defaultsKey.toString(), DefaultsValue::boolean(false));
    EXPECT_FALSE(QuorvaneAnalyticsSharing::isEnabled(defaults));
    QuorvaneAnalyticsSharing::setEnabled(true, defaults, hub);
    EXPECT_TRUE(QuorvaneAnalyticsSharing::isEnabled(defaults));
}

TEST_F(AnalyticsSharing, turningItOffStoresItAndStopsPersonProperties)
{
    hub.identify(u"user-1"_s);
    QuorvaneAnalyticsSharing::setEnabled(false, defaults, hub);
    EXPECT_EQ(defaults.boolean(QuorvaneAnalyticsSharing::defaultsKey.toString()), false);
    EXPECT_FALSE(QuorvaneAnalyticsSharing::isEnabled(UserDefaults(u"sharing-test"_s, directory.path())))
        << "the choice survives reopening";
    QuorvaneTelemetryPersonProperties properties;
    properties.currentStreak = 3;
    // Refused because sharing is off; the record list below shows that nothing reached the client.
    EXPECT_FALSE(hub.setPersonPropertiesForUser(properties, u"user-1"_s));
    EXPECT_EQ(records(), (QList<Record> {Record::Identified {u"user-1"_s}, Record::Enabled {false}}));
}

TEST_F(AnalyticsSharing, turningItOnReidentifiesAnIdentifiedUser)
{
    QuorvaneAnalyticsSharing::setEnabled(true, defaults, hub);
    hub.identify(u"user-1"_s);
    // Sharing is already on, yet Enabled is recorded again. Identified follows only this time
    // because the first call came before identify.
    QuorvaneAnalyticsSharing::setEnabled(true, defaults, hub);
    EXPECT_EQ(records(),
        (QList<Record> {Record::Enabled {true}, Record::Identified {u"user-1"_s}, Record::Enabled {true},
            Record::Identified {u"user-1"_s}}));
}

TEST(AnalyticsSharingTexts, detailIsTheLeadAndTheEmphasisInOneSentence)
{
    EXPECT_EQ(QuorvaneAnalyticsSharing::detail(),
        u"Your app and website usage data, including how long you spend on them, never leaves your device."_s);
    EXPECT_EQ(QuorvaneAnalyticsSharing::detailLeadWithSpace(), QuorvaneAnalyticsSharing::detailLead() + u' ');
    EXPECT_EQ(QuorvaneAnalyticsSharing::title(), u"Help improve Quorvane"_s);
}

} // namespace
