#include "focus-runtime-fixture.h"
#include "user-session-model-test-support.h"

#include "app-shell/launch/app-delegate.h"

#include "focus-runtime/runtime/focus-runtime-usage.h"

#include "runtime-seeding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

class DailyProgressPublishing : public testing::UserSessionModelFixture { };

// A launch on a new day finds the days since the last run unscored. The publish resolves them before it reads the
// streak, so that its upload already counts them; read the other way round, the streak would go out without them.
TEST_F(DailyProgressPublishing, theDaysThatResolveNowAreInTheStreakItPublishes)
{
    testing_support::FocusRuntimeHost host;
    host.signIn(u"account-1"_s);
    Control control;
    control.id = QUuid::createUuid();
    control.name = u"Evening news"_s;
    control.createdAt = host.m_scheduler.now().addingSeconds(-3 * 86400);
    quorvane::testing::seedRuntime(host.runtime(), [&](auto &state) { state.controls = {control}; });
    // The last run watched this day; the next launch comes a day later, when the day has ended unscored.
    (void)host.runtime().usage().resolvePendingDailyScores(host.m_scheduler.now(), host.runtime().calendar());
    host.m_scheduler.setWallClock(host.m_scheduler.now().addingSeconds(86400));
    ASSERT_TRUE(host.runtime().dailyScoreRecords().isEmpty());
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));

    testing::awaitTask(AppDelegate::publishDailyProgress(&host.runtime().usage(), model.get(), u"account-1"_s,
        host.m_scheduler.now(), host.runtime().calendar(), CancellationToken {}));

    EXPECT_FALSE(host.runtime().dailyScoreRecords().isEmpty());
    EXPECT_EQ(requestsTo("PUT", "/api/v1/account/streak"), 1u);
    EXPECT_EQ(requestsTo("PUT", "/api/v1/account/xp"), 1u);
    // The XP that goes up holds the day that just resolved.
    const testing::FakeJson xp = m_server.requests().back().json();
    EXPECT_EQ(xp.at("recentDailyXP").size(), 1u);
    EXPECT_EQ(xp.at("lastFinalizedDayKey"), xp.at("recentDailyXP").at(0).at("dayKey"));
}

} // namespace
} // namespace quorvane
