#pragma once

#include "onboarding/mac-onboarding-store.h"
#include "onboarding/mac-onboarding-window-view.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace quorvane {

class ViewEngine;

/// Gives the onboarding view its window: borderless, transparent and fixed at 672 by 560 points, built on the first
/// show and dropped on close. It decides nothing about when onboarding is due; its owner asks it to show a step or
/// to close and hears back through the callbacks. Main thread only.
class MacOnboardingWindowController final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        /// True first thing in every show; false last thing in every close and when the window closes otherwise.
        std::function<void(bool isPresented)> onPresentationChange;
        /// The user finished the last page.
        std::function<void()> onComplete;
        /// The view's close button.
        std::function<void()> onRequestExit;
        /// The window closed other than through `close`.
        std::function<void()> onDismissIncomplete;
        /// The last page came on screen: the user may finish at any moment.
        std::function<void()> onLastPageShown;
    };

    static constexpr QSize windowSize {672, 560};

    /// The window's content comes from `views`, its pages work on `environment`.
    MacOnboardingWindowController(
        ViewEngine &views, MacOnboardingEnvironment environment, Callbacks callbacks, QObject *parent = nullptr);
    ~MacOnboardingWindowController() override;

    /// None before the first show and after a close.
    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    /// The step the content was built for; none while there is no window.
    [[nodiscard]] std::optional<MacOnboardingStep> currentStep() const { return m_currentStep; }
    /// The window exists and is shown.
    [[nodiscard]] bool isWindowVisible() const;
    [[nodiscard]] MacOnboardingWindowView *rootView() const { return m_rootView; }
    /// The window's one root item; none while there is no window.
    [[nodiscard]] QQuickItem *rootItem() const { return m_rootItem; }

    /// A visible window only records the step and comes to the front (its content stays); otherwise the content is
    /// rebuilt unless it was built for the same step, and the window is centred and shown, its content appearing
    /// anew.
    void show(MacOnboardingStep step);
    /// Closes and drops the window without reporting a dismissal.
    void close();

private:
    void createWindow();
    void setRootView(MacOnboardingStep step);
    void bringToFront();
    void windowWillClose();
    /// Releases the window after the current event, which may still be the window's own.
    void releaseWindow();
    bool eventFilter(QObject *watched, QEvent *event) override;

    ViewEngine &m_views;
    MacOnboardingEnvironment m_environment;
    Callbacks m_callbacks;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<MacOnboardingWindowView> m_rootView;
    QPointer<QQuickItem> m_rootItem;
    std::optional<MacOnboardingStep> m_currentStep;
};

} // namespace quorvane
