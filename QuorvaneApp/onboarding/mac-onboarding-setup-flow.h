#pragma once

#include "onboarding/mac-onboarding-setup-page.h"

#include "popup-chrome/popup-navigation-direction.h"

#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"

#include <QObject>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

class QuorvaneTelemetry;

/// Which page of the onboarding window shows, how the user moves between the pages, and the onboarding telemetry
/// of the moves. A sign-out returns the flow to the welcome page from anywhere; a sign-in completed on the welcome
/// page moves on to browser access. Main thread only.
class MacOnboardingSetupFlow final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(quorvane::MacOnboardingSetupPages::Page page READ page NOTIFY pageChanged FINAL)
    /// The way of the last move, forward or back; pages slide in from that side.
    Q_PROPERTY(
        quorvane::PopupNavigationDirections::PopupNavigationDirection direction READ direction NOTIFY pageChanged FINAL)
    /// Where a new page starts along x, in points: on the side of the last move.
    Q_PROPERTY(double pageEntryOffset READ pageEntryOffset NOTIFY pageChanged FINAL)
public:
    /// `refresh` re-reads the login item and the browsers each time the flow comes on screen.
    MacOnboardingSetupFlow(MacOnboardingSetupPage initialPage, bool isSignedIn, QuorvaneTelemetry &telemetry,
        std::function<void()> refresh, QObject *parent = nullptr);

    [[nodiscard]] MacOnboardingSetupPage page() const { return m_page; }
    [[nodiscard]] PopupNavigationDirection direction() const { return m_direction; }
    [[nodiscard]] double pageEntryOffset() const;
    [[nodiscard]] bool hasTrackedTelemetryPresentation() const { return m_hasTrackedTelemetryPresentation; }

    /// Shows `target`: a move forward first reports the page being left as completed; the target's view is
    /// reported even when it already shows.
    Q_INVOKABLE void goTo(quorvane::MacOnboardingSetupPages::Page target);
    /// The flow came on screen. The first time for this flow it reports the start of onboarding, the view of the
    /// onboarding surface and of the current page; every time it refreshes the login item and the browsers.
    Q_INVOKABLE void appear();
    /// Follows who is signed in; only a change of the value moves the flow.
    void setSignedIn(bool isSignedIn);

Q_SIGNALS:
    void pageChanged();

private:
    void captureStep(QuorvaneTelemetryEventName eventName, MacOnboardingSetupPage page);
    void setPage(MacOnboardingSetupPage page, PopupNavigationDirection direction);

    QuorvaneTelemetry &m_telemetry;
    std::function<void()> m_refresh;
    MacOnboardingSetupPage m_page;
    PopupNavigationDirection m_direction = PopupNavigationDirection::Forward;
    bool m_isSignedIn;
    bool m_hasTrackedTelemetryPresentation = false;
};

} // namespace quorvane
