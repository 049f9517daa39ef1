/*
 * Checks how account deletion events travel from publish to the callbacks registered through
 * events. Publishing only queues an event for a subscriber, so both tests run the event loop
 * before they look at what arrived. A subscription lasts as long as the object returned by events.
 */
#include "web-api-test-support.h"

#include "web-api/client/quorvane-account-deletion-event-center.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Events = QList<std::optional<QString>>;

TEST(QuorvaneAccountDeletionEventCenter, everySubscriberGetsEveryLaterEventInOrder)
{
    QuorvaneAccountDeletionEventCenter center;
    // Published before anyone subscribed, so it must not appear in expected.
    center.publish(u"before"_s);
    Events first;
    Events second;
    auto firstSubscription = center.events([&](const std::optional<QString> &id) { first.append(id); });
    auto secondSubscription = center.events([&](const std::optional<QString> &id) { second.append(id); });
    center.publish(u"account-1"_s);
    center.publish(std::nullopt);
    // Delivery waits for the subscriber's next turn; a busy subscriber gets everything afterwards.
    EXPECT_TRUE(first.isEmpty());
    // Joining at once fixes the order: account-2 is published from another thread, but after the
    // other two events.
    std::thread([&] { center.publish(u"account-2"_s); }).join();
    const Events expected {u"account-1"_s, std::nullopt, u"account-2"_s};
    runEventLoopUntil([&] { return first.size() == 3 && second.size() == 3; });
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST(QuorvaneAccountDeletionEventCenter, anEndedSubscriptionReceivesNothingMore)
{
    QuorvaneAccountDeletionEventCenter center;
    Events ended;
    Events remaining;
    auto endedSubscription = center.events([&](const std::optional<QString> &id) { ended.append(id); });
    auto remainingSubscription = center.events([&](const std::optional<QString> &id) { remaining.append(id); });
    center.publish(u"queued"_s);
    // Ends the subscription while its first event is still queued; that event must be dropped too.
    endedSubscription.reset();
    center.publish(u"later"_s);
    // The other subscriber acts as the signal that delivery has happened, so the empty list below
    // is not just a matter of looking too early.
    runEventLoopUntil([&] { return remaining.size() == 2; });
    EXPECT_TRUE(ended.isEmpty());
}

} // namespace
} // namespace quorvane::testing
