#include "focus-runtime-fixture.h"
#include "user-session-model-test-support.h"

#include "app-shell/launch/app-delegate.h"

#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"

#include "runtime-seeding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

class DailyProgressPublishing : public testing::UserSessionModelFixture { };

// A launch on a new day finds the days since the last run unscored. The publish resolves them first and reads the
// streak after; both uploads name the day that just resolved, and the XP holds it.
TEST_F(DailyProgressPublishing, theDaysThatResolveNowAreInTheStreakItPublishes)
{
    testing_support::FocusRuntimeHost host;
    host.signIn(u"account-1"_s);
    Control control;
    control.id = QUuid::createUuid();
    control.name = u"Evening news"_s;
    control.createdAt = host.m_scheduler.now().addingSeconds(-3 * 86400);
    quorvane::testing::commitControls(host.runtime(), {control}, host.m_scheduler.now());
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
    const std::vector<testing::FakeWebApiRequest> requests = m_server.requests();
    const auto streak = std::find_if(requests.begin(), requests.end(),
        [](const testing::FakeWebApiRequest &request) { return request.path == "/api/v1/account/streak"; });
    ASSERT_NE(streak, requests.end());
    EXPECT_EQ(streak->json().at("lastFinalizedDayKey"), xp.at("lastFinalizedDayKey"));
}

} // namespace
} // namespace quorvane
