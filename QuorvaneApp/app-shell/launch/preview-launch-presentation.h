#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

class AppDelegate;
class FocusRuntime;
class MenuBarPopupViewModel;

/// What a preview launch adds once the application has finished launching: every window it shows says in its title
/// that it holds sample data and that the real runtime is not running; the popup opens on the start route that the
/// launch sequence does not open by itself; and the onboarding setup preview keeps its sample browsers after the
/// launch's own browser check.
class PreviewLaunchPresentation final : public QObject {
    Q_OBJECT
public:
    /// Appended to the title of every window a preview shows.
    static constexpr QStringView titleSuffix = u" \u2014 Preview: sample data, real runtime not started";

    /// `delegate` must have finished launching; `scheduler` must outlive this object.
    PreviewLaunchPresentation(AppDelegate &delegate, QStringList arguments, Scheduler &scheduler,
        QObject *parent = nullptr);
    ~PreviewLaunchPresentation() override;

    /// `title` with the preview suffix, once.
    [[nodiscard]] static QString previewTitle(const QString &title);
    /// What a preview's popup starts with besides its route: the home period, the start tray and, for a control
    /// protection preview, the protected edit of the runtime's first control, whose tray shows what guards it.
    static void applyPopupStart(MenuBarPopupViewModel &popup, const FocusRuntime &runtime, const QStringList &arguments);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QCoro::Task<> runStartRouteOpening(CancellationToken token);

    QPointer<AppDelegate> m_delegate;
    QStringList m_arguments;
    Scheduler &m_scheduler;
    CancellationToken m_lifetime;
    std::optional<QCoro::Task<>> m_opening;
};

} // namespace quorvane
