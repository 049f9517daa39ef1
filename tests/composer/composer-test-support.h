#pragma once

#include "focus-runtime-fixture.h"

#include "composer-steps/model/control-draft-model.h"
#include "composer/menu-bar-control-composer-view-model.h"

#include "popup-chrome/view-theme.h"
#include "telemetry/hub/quorvane-telemetry-event.h"

#include <QCoroTask>
#include <QSignalSpy>

#include <memory>
#include <optional>

namespace quorvane::testing_support {

/// A signature as the review step's pad would hand it over.
inline QuorvaneControlSignature drawnSignature()
{
    return QuorvaneControlSignature::initFromStrokes({{{10, 10}, {60, 40}, {120, 20}}}, 300, 172);
}

/// A dashboard whose user has, or has not, an accountability partner.
inline QuorvaneSocialDashboard dashboard(bool hasPartner)
{
    QuorvaneSocialDashboard result;
    result.currentUser.id = QStringLiteral("me");
    result.currentUser.name = QStringLiteral("Me");
    if (hasPartner)
        result.accountabilityPartner
            = QuorvaneSocialProfile {.id = QStringLiteral("p"), .name = QStringLiteral("jane doe")};
    return result;
}

/// The composer over a real runtime on a temporary home, with virtual time and recorded telemetry.
class ComposerFixture : public FocusRuntimeFixture {
protected:
    void SetUp() override { signIn(QStringLiteral("user-a")); }

    std::unique_ptr<MenuBarControlComposerViewModel> makeComposer(MenuBarControlComposerInputs inputs = {})
    {
        auto composer = std::make_unique<MenuBarControlComposerViewModel>(
            runtime(), m_telemetry, m_scheduler, m_scheduler, m_theme, std::move(inputs));
        return composer;
    }

    /// A stored control made through the runtime, as a composer for a new control would have made it.
    Control storeControl(const QString &sites, QuorvaneHardcoreMode hardcore = {})
    {
        ControlDraft draft = ControlDraft::initDefault();
        draft.siteInput = sites;
        draft.hardcoreMode = hardcore;
        draft.applyDefaults();
        return runtime().controlEditing().saveControl(draft, std::nullopt);
    }

    /// The names of the composer events captured so far, in order.
    [[nodiscard]] QStringList composerEventNames() const
    {
        QStringList names;
        for (const QuorvaneTelemetryEvent &event : capturedEvents())
            names.append(rawValue(event.name));
        return names;
    }

    ViewTheme m_theme {ViewAppearance {}};
};

} // namespace quorvane::testing_support
