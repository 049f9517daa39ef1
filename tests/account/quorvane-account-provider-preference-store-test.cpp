/*
 * Checks how the last used sign-in provider is kept as a name and a date under two defaults keys,
 * and when reading it back erases them. Every call goes through a store built anew over the same
 * temporary defaults and clock, so what carries over must have passed through the defaults.
 * Several steps write the keys directly to set up states that recording would not leave behind.
 */
#include "account-test-support.h"
#include "account/presentation/quorvane-account-provider-preference-store.h"
#include "foundation/manual-scheduler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Store = QuorvaneAccountProviderPreferenceStore;
constexpr auto appleProvider = QuorvaneAccountProvider::Apple;
constexpr auto googleProvider = QuorvaneAccountProvider::Google;
constexpr TimeInterval day = 86'400.0;

class AccountProviderPreference : public ::testing::Test {
protected:
    Store store() { return Store(m_temporary.defaults(), m_clock); }
    UserDefaults &defaults() { return m_temporary.defaults(); }
    bool hasProviderKey() { return defaults().contains(Store::providerKey.toString()); }
    bool hasDateKey() { return defaults().contains(Store::dateKey.toString()); }

    TemporaryDefaults m_temporary;
    std::shared_ptr<ManualScheduler> m_clock = std::make_shared<ManualScheduler>(Date {800'000'000.0});
};

TEST_F(AccountProviderPreference, staysFreshForThirtyDays)
{
    constexpr struct {
        const char *name;
        TimeInterval age;
        // The limit is inclusive: an age equal to the freshness span still counts. A negative age,
        // a date ahead of the clock, is fresh too.
        bool isFresh;
    } cases[] = {{"29 days", 29 * day, true}, {"exactly 30 days", Store::freshness, true}, {"31 days", 31 * day, false},
        {"recorded in the future", -day, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store().recordLastUsedProvider(googleProvider);
        // Replaces the date just recorded: age 29 days lands 2,505,600 seconds before now, age
        // minus one day 86,400 seconds after it.
        defaults().set(Store::dateKey.toString(), DefaultsValue::date(m_clock->now().addingSeconds(-c.age)));
        EXPECT_EQ(store().lastUsedProvider(), c.isFresh ? std::optional(googleProvider) : std::nullopt);
        // Must follow the reading above, because that reading is what erases both keys of a stale
        // choice.
        EXPECT_EQ(hasProviderKey(), c.isFresh);
        EXPECT_EQ(hasDateKey(), c.isFresh);
    }
}

TEST_F(AccountProviderPreference, incompleteRecordings)
{
    defaults().set(Store::providerKey.toString(), DefaultsValue::string(u"apple"_s));
    EXPECT_EQ(store().lastUsedProvider(), std::nullopt);
    EXPECT_FALSE(hasProviderKey());

    // The reading above erased the name that had no date. A date without a name also gives
    // nothing, but stays stored.
    defaults().set(Store::dateKey.toString(), DefaultsValue::date(m_clock->now()));
    EXPECT_EQ(store().lastUsedProvider(), std::nullopt);
    EXPECT_TRUE(hasDateKey());

    // An unknown name beside a valid date reads as nothing and both keys survive, whereas a date
    // of the wrong type below costs both.
    defaults().set(Store::providerKey.toString(), DefaultsValue::string(u"github"_s));
    EXPECT_EQ(store().lastUsedProvider(), std::nullopt);
    EXPECT_TRUE(hasProviderKey());
    EXPECT_TRUE(hasDateKey());

    defaults().set(Store::dateKey.toString(), DefaultsValue::string(u"yesterday"_s));
    EXPECT_EQ(store().lastUsedProvider(), std::nullopt);
    EXPECT_FALSE(hasProviderKey());
    EXPECT_FALSE(hasDateKey());
}

TEST_F(AccountProviderPreference, recordingReplacesTextAndDate)
{
    store().recordLastUsedProvider(appleProvider);
    // Moving the clock makes the two recording dates differ, so a date left over from the first
    // would fail below.
    m_clock->advance(5 * day);
    store().recordLastUsedProvider(googleProvider);
    EXPECT_EQ(defaults().string(Store::providerKey.toString()), u"google"_s);
    EXPECT_EQ(defaults().date(Store::dateKey.toString()), m_clock->now());
    EXPECT_EQ(store().lastUsedProvider(), googleProvider);
}

TEST_F(AccountProviderPreference, ordersTheLastUsedProviderFirst)
{
    EXPECT_EQ(Store::orderedProviders(std::nullopt), (QList {appleProvider, googleProvider}));
    EXPECT_EQ(Store::orderedProviders(appleProvider), (QList {appleProvider, googleProvider}));
    EXPECT_EQ(Store::orderedProviders(googleProvider), (QList {googleProvider, appleProvider}));
}

} // namespace
} // namespace quorvane::testing
