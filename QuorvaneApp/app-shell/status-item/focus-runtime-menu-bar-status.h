#pragma once

#include "app-shell/status-item/menu-bar-status-model.h"

#include <QObject>
#include <QPointer>

namespace quorvane {

class FocusRuntime;

/// The status item's view of the focus runtime. Once the runtime is gone it reads as idle and does nothing.
class FocusRuntimeMenuBarStatus final : public QObject, public MenuBarStatusModel {
    Q_OBJECT
public:
    explicit FocusRuntimeMenuBarStatus(FocusRuntime &runtime, QObject *parent = nullptr);

    [[nodiscard]] QString menuBarStatusTitle() const override;
    /// Whole minutes, then seconds, of the time left, rounded down.
    [[nodiscard]] std::optional<QString> allowedSessionCountdownText(Date now) const override;
    [[nodiscard]] bool isMonitoringEnabled() const override;
    [[nodiscard]] std::optional<Date> activeSessionEndsAt() const override;
    void expireActiveSessionIfNeeded() override;
    void expireStalePendingRequests() override;
    void refreshUsageSnapshot() override;
    void publishUsageReports(Date now) override;
    [[nodiscard]] bool isMenuBarPopupPresented() const override;
    void setMenuBarPopupPresented(bool presented) override;
    void accountUsage(const std::optional<QUrl> &observedUrl, Date now) override;
    void flushPendingUsagePersistence(Date now) override;
    [[nodiscard]] QList<QMetaObject::Connection> observeStatusChanges(
        QObject *context, std::function<void()> onChange) override;

private:
    QPointer<FocusRuntime> m_runtime;
};

} // namespace quorvane
