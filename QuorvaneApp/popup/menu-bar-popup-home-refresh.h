#pragma once

#include "focus-runtime/streak/home-dashboard-snapshot.h"

#include "foundation/cancellation-token.h"
#include "foundation/clock.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace quorvane {

class FocusRuntime;
class UserSessionModel;

/// The home page's frozen dashboard: taken when the popup opens and whenever the home page comes on screen, so the
/// numbers hold still while the user reads them; and the publication of the account's streak that follows each
/// refresh. Main thread only.
class MenuBarPopupHomeRefresh final : public QObject {
    Q_OBJECT
public:
    /// `accountModel` may be null (nothing is published). `allowsNetworkSync` false publishes nothing either.
    MenuBarPopupHomeRefresh(FocusRuntime &runtime, UserSessionModel *accountModel, const Clock &clock,
        bool allowsNetworkSync, QObject *parent = nullptr);
    ~MenuBarPopupHomeRefresh() override;

    [[nodiscard]] const std::optional<HomeDashboardSnapshot> &frozenSnapshot() const { return m_frozenSnapshot; }
    /// The frozen snapshot, else one built now.
    [[nodiscard]] HomeDashboardSnapshot snapshot() const;
    /// A refresh started here is still under way.
    [[nodiscard]] bool isRefreshing() const;
    /// Raised by one (wrapping) with every freeze.
    [[nodiscard]] quint64 refreshToken() const { return m_refreshToken; }

    /// Builds a fresh snapshot and keeps it.
    void refreshSnapshot();
    /// The popup left the screen: the next opening starts from a live snapshot, and refreshes still running for
    /// the earlier opening change nothing any more.
    void popupDidDisappear();
    /// Counts the frontmost browser's page, then, when `isHomeShown` still answers true for the same opening and
    /// the same account, freezes a new snapshot and publishes the streak. Nothing when it answers false now.
    void refreshIfShown(const std::function<bool()> &isHomeShown);
    /// Scores the finished days, then publishes the streak of a fresh snapshot and the XP of the scores for the
    /// signed-in account, only when network sync is allowed and the runtime's live data belongs to that account.
    /// True when the XP reached the server for the account still signed in.
    [[nodiscard]] QCoro::Task<bool> publishStreakAndXP(CancellationToken token = {});

Q_SIGNALS:
    void snapshotRefreshed();

private:
    [[nodiscard]] QCoro::Task<> runRefresh(
        std::function<bool()> isHomeShown, quint64 opening, std::optional<QString> accountID, CancellationToken token);
    [[nodiscard]] std::optional<QString> accountID() const;

    QPointer<FocusRuntime> m_runtime;
    QPointer<UserSessionModel> m_accountModel;
    const Clock &m_clock;
    bool m_allowsNetworkSync;
    std::optional<HomeDashboardSnapshot> m_frozenSnapshot;
    quint64 m_refreshToken = 0;
    /// Raised when the popup leaves the screen; a refresh of an earlier opening stops at its next check.
    quint64 m_opening = 0;
    CancellationToken m_lifetime;
    std::vector<QCoro::Task<>> m_refreshes;
};

} // namespace quorvane
