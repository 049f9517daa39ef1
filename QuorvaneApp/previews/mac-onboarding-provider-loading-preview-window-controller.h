#pragma once

#include "foundation/scheduler.h"
#include "foundation/system-clock.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QQuickItem;
class QQuickWindow;

namespace quorvane {

class ViewEngine;

/// The window of "--preview-mac-onboarding-provider-loading": the sign-in buttons loading, light beside dark, in an
/// ordinary titled window of its own. It lives until the process ends; closing it only hides it.
class MacOnboardingProviderLoadingPreviewWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView argument = u"--preview-mac-onboarding-provider-loading";

    [[nodiscard]] static bool isRequested(const QStringList &arguments);

    /// Shows the window centred on the screen. `scheduler` must outlive the window.
    MacOnboardingProviderLoadingPreviewWindowController(
        const QStringList &arguments, Scheduler &scheduler, QObject *parent = nullptr);
    ~MacOnboardingProviderLoadingPreviewWindowController() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }

private:
    SystemClock m_clock;
    ViewEngine *m_views = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
};

} // namespace quorvane
