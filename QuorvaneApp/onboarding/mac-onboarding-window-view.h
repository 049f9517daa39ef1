#pragma once

#include "onboarding/desktop-picture-lookup.h"
#include "onboarding/mac-onboarding-store.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQmlIntegration>

#include <functional>
#include <optional>
#include <utility>

namespace quorvane {

class Clock;
class FocusRuntime;
class MacOnboardingBrowserAccessModel;
class MacOnboardingDelayedReveal;
class MacOnboardingDesktopWallpaper;
class MacOnboardingFinishModel;
class MacOnboardingSetupFlow;
class MacOnboardingWelcomeModel;
class QuorvaneTelemetry;
class Scheduler;
class UserDefaults;
class UserSessionModel;

/// Where the desktop shows the app once onboarding is over.
enum class MacOnboardingTrayKind {
    /// In the desktop's tray.
    Tray,
    /// GNOME without a tray (as installed): a small window at the top right, the app grid, or the tray that the
    /// AppIndicator extension adds.
    GnomeWithoutTray,
    /// Another desktop without a tray: a small window at the top right.
    NoTray,
};

/// The words the finish page uses for where the app lives.
struct MacOnboardingTrayGuide {
    QString caption;
    QString placeLine;
    /// What to do on a desktop without a tray; empty with one.
    QString hint;

    [[nodiscard]] static MacOnboardingTrayGuide of(MacOnboardingTrayKind kind);

    friend bool operator==(const MacOnboardingTrayGuide &, const MacOnboardingTrayGuide &) = default;
};

/// What the onboarding window works with. Every reference must outlive the window's content.
struct MacOnboardingEnvironment {
    std::reference_wrapper<UserSessionModel> accountModel;
    std::reference_wrapper<FocusRuntime> model;
    std::reference_wrapper<QuorvaneTelemetry> telemetry;
    /// The standard suite: the analytics choice lives there.
    std::reference_wrapper<UserDefaults> standardDefaults;
    /// The desktop picture of the menu-bar card; none keeps the card's painted stand-in.
    DesktopPictureLookup::Lookup desktopPicture {};
    /// Whether the window's corners are rounded. They are only where the window system shows a window's
    /// transparent pixels as such; none asks it when the window is made.
    std::optional<bool> roundsCorners {};
    /// Where the tray icon is on the desktop, and the screen it is on; none where it is not known, as without a
    /// tray, whose floating stand-in sits at the top right.
    std::function<std::optional<std::pair<QRectF, QRectF>>()> trayIconPlace {};
    /// Where the app shows on this desktop, as the window opens.
    std::function<MacOnboardingTrayKind()> trayKind {};
};

/// The corner of the screen where the app's tray icon sits, which the finish page's card points at.
struct MacOnboardingTrayCorner {
    bool isAtBottom = false;
    bool isAtLeft = false;

    /// The corner nearest the icon's middle; the top right without an icon.
    [[nodiscard]] static MacOnboardingTrayCorner of(const std::optional<std::pair<QRectF, QRectF>> &iconAndScreen);

    friend bool operator==(const MacOnboardingTrayCorner &, const MacOnboardingTrayCorner &) = default;
};

/// The onboarding window's content: the step it opened for, the intro that reveals the pages a moment after the
/// window appears, the flow between the pages and one owner per page, and the two ways out (`dismiss` from the
/// close button, the finish page's completion). The content itself is the window's one QML root item.
class MacOnboardingWindowView final : public QObject {
    Q_OBJECT
    // The window's root QML file carries the view's own name.
    QML_NAMED_ELEMENT(MacOnboardingWindowModel)
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(bool startsOnSignIn READ startsOnSignIn CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingSetupFlow *flow READ flow CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingWelcomeModel *welcome READ welcome CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingBrowserAccessModel *browserAccess READ browserAccess CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingFinishModel *finish READ finish CONSTANT FINAL)
    /// The pages' reveal after the window appears; the background and the close button never wait for it.
    Q_PROPERTY(quorvane::MacOnboardingDelayedReveal *intro READ intro CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingDelayedReveal *menuBarArrow READ menuBarArrow CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingDelayedReveal *privacyHighlight READ privacyHighlight CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingDesktopWallpaper *wallpaper READ wallpaper CONSTANT FINAL)
    /// The window's corner radius: square where rounded corners would show the black behind them.
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT FINAL)
    /// Where the tray icon sits, as the window opened: the card draws its panel and arrow there.
    Q_PROPERTY(bool isTrayAtBottom READ isTrayAtBottom CONSTANT FINAL)
    Q_PROPERTY(bool isTrayAtLeft READ isTrayAtLeft CONSTANT FINAL)
    /// The finish page's words for where the app lives, as the window opened.
    Q_PROPERTY(QString trayCaption READ trayCaption CONSTANT FINAL)
    Q_PROPERTY(QString trayPlaceLine READ trayPlaceLine CONSTANT FINAL)
    Q_PROPERTY(QString trayHint READ trayHint CONSTANT FINAL)
public:
    static constexpr double introDelay = 0.12;
    static constexpr double decorationDelay = 1.0;
    static constexpr double roundedCornerRadius = 28.0;

    /// `clock` and `scheduler` time the intro and the decorations; `reducesMotion` is asked at each showing.
    MacOnboardingWindowView(MacOnboardingEnvironment environment, const Clock &clock, Scheduler &scheduler,
        std::function<bool()> reducesMotion, MacOnboardingStep initialStep, std::function<void()> onDismiss,
        std::function<void()> onComplete, QObject *parent = nullptr);

    [[nodiscard]] MacOnboardingStep initialStep() const { return m_initialStep; }
    [[nodiscard]] bool startsOnSignIn() const { return m_initialStep == MacOnboardingStep::SignIn; }
    [[nodiscard]] MacOnboardingSetupFlow *flow() const { return m_flow; }
    [[nodiscard]] MacOnboardingWelcomeModel *welcome() const { return m_welcome; }
    [[nodiscard]] MacOnboardingBrowserAccessModel *browserAccess() const { return m_browserAccess; }
    [[nodiscard]] MacOnboardingFinishModel *finish() const { return m_finish; }
    [[nodiscard]] MacOnboardingDelayedReveal *intro() const { return m_intro; }
    [[nodiscard]] MacOnboardingDelayedReveal *menuBarArrow() const { return m_menuBarArrow; }
    [[nodiscard]] MacOnboardingDelayedReveal *privacyHighlight() const { return m_privacyHighlight; }
    [[nodiscard]] MacOnboardingDesktopWallpaper *wallpaper() const { return m_wallpaper; }
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    [[nodiscard]] bool isTrayAtBottom() const { return m_trayCorner.isAtBottom; }
    [[nodiscard]] bool isTrayAtLeft() const { return m_trayCorner.isAtLeft; }
    [[nodiscard]] QString trayCaption() const { return m_trayGuide.caption; }
    [[nodiscard]] QString trayPlaceLine() const { return m_trayGuide.placeLine; }
    [[nodiscard]] QString trayHint() const { return m_trayGuide.hint; }

    /// The window came on screen: the intro starts over and the flow appears.
    Q_INVOKABLE void appear();
    /// The close button.
    Q_INVOKABLE void dismiss();

private:
    MacOnboardingStep m_initialStep;
    std::function<void()> m_onDismiss;
    MacOnboardingSetupFlow *m_flow;
    MacOnboardingWelcomeModel *m_welcome;
    MacOnboardingBrowserAccessModel *m_browserAccess;
    MacOnboardingFinishModel *m_finish;
    MacOnboardingDelayedReveal *m_intro;
    MacOnboardingDelayedReveal *m_menuBarArrow;
    MacOnboardingDelayedReveal *m_privacyHighlight;
    MacOnboardingDesktopWallpaper *m_wallpaper;
    double m_cornerRadius;
    MacOnboardingTrayCorner m_trayCorner;
    MacOnboardingTrayGuide m_trayGuide;
};

} // namespace quorvane
