#pragma once

#include "foundation/clock.h"
#include "web-api/models/quorvane-account-provider.h"

#include <QList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

class UserDefaults;

/// Remembers for 30 days which provider the user signed in with last, so the sign-in screens can put it first.
/// A value over the user defaults it is given, which must outlive it.
class QuorvaneAccountProviderPreferenceStore {
public:
    static constexpr QStringView providerKey = u"quorvane.account.last-used-provider.v2";
    static constexpr QStringView dateKey = u"quorvane.account.last-used-provider-date.v2";
    /// Seconds a recording stays fresh; exactly this old still counts.
    static constexpr TimeInterval freshness = 2'592'000.0;

    /// Without a clock, the system's.
    explicit QuorvaneAccountProviderPreferenceStore(
        UserDefaults &defaults, std::shared_ptr<const Clock> clock = nullptr);

    /// Never fails: a defaults suite that cannot store it only costs the ordering, and is logged.
    void recordLastUsedProvider(QuorvaneAccountProvider provider) const;
    /// None when nothing fresh is stored. A recording without a date or older than 30 days is removed; an
    /// unknown provider text is left as it is.
    [[nodiscard]] std::optional<QuorvaneAccountProvider> lastUsedProvider() const;
    /// Both providers, the last-used one first; Apple first without one.
    [[nodiscard]] static QList<QuorvaneAccountProvider> orderedProviders(
        std::optional<QuorvaneAccountProvider> lastUsed);

private:
    void removeRecording() const;

    std::reference_wrapper<UserDefaults> m_defaults;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace quorvane
