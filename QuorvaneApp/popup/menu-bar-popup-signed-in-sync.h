#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/kept-tasks.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

class FocusRuntime;
class MenuBarPopupHomeRefresh;
class MenuBarSocialModel;
class UserSessionModel;

/// The popup's background work for the signed-in account: it publishes the streak and the XP of the runtime's
/// scores, tells the social model whether that XP reached the server, reloads the social dashboard and hands the
/// dashboard's partner and witnesses to the runtime for the blocked page. It keeps the social model scoped to the
/// session's account and clears the runtime's social circle when the account goes or changes. Main thread only.
class MenuBarPopupSignedInSync final : public QObject {
    Q_OBJECT
public:
    /// `homeRefresh` publishes the streak and XP; without it only the social data is reloaded. `allowsSocialSync`
    /// false starts no background work at all. Everything must outlive the sync.
    MenuBarPopupSignedInSync(FocusRuntime &runtime, UserSessionModel &accountModel, MenuBarSocialModel &socialModel,
        MenuBarPopupHomeRefresh *homeRefresh, const Clock &clock, bool allowsSocialSync, QObject *parent = nullptr);
    ~MenuBarPopupSignedInSync() override;

    /// Scopes the social model to the session's account. When the account is gone or another one, the runtime's
    /// partner and witnesses are cleared at once; with `forceRefresh`, a newly signed-in account is also synced.
    void syncSocialAccount(bool forceRefresh);
    /// Starts the background sync for the session's account; nothing without one or with social sync off.
    void start();
    /// The social model's dashboard, as the blocked page names the partner and the witnesses; none clears them.
    void applySocialDashboard();
    /// A sync started here is still under way.
    [[nodiscard]] bool isSyncing() const;
    /// Whether the popup may load social data at all.
    [[nodiscard]] bool allowsSocialSync() const { return m_allowsSocialSync; }

Q_SIGNALS:
    /// One sync ran to its end for `accountID`.
    void synced(const QString &accountID);

private:
    [[nodiscard]] QCoro::Task<> run(QString accountID, CancellationToken token);
    [[nodiscard]] std::optional<QString> sessionAccountID() const;
    /// The sync of `accountID` may go on: the account it started for is still the session's.
    [[nodiscard]] bool isStillFor(const QString &accountID, const CancellationToken &token) const;

    QPointer<FocusRuntime> m_runtime;
    QPointer<UserSessionModel> m_accountModel;
    QPointer<MenuBarSocialModel> m_socialModel;
    QPointer<MenuBarPopupHomeRefresh> m_homeRefresh;
    const Clock &m_clock;
    bool m_allowsSocialSync;
    /// The account the social circle was last scoped to.
    std::optional<QString> m_accountID;
    CancellationToken m_lifetime;
    KeptTasks m_syncs;
};

} // namespace quorvane
