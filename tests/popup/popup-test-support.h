/*
 * Gives popup tests a view model that runs on virtual time, with quitting, protection and
 * telemetry replaced by parts a test can inspect. The fixture passes the fake protection to the
 * quit coordinator, and both the coordinator and the status banner to the view model. Tests fill
 * the protection's items, act on the view model and then read the terminate count or the recorded
 * surfaces.
 */
#pragma once

#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/protection/mac-control-protection-error.h"
#include "popup/menu-bar-popup-interaction.h"
#include "popup/menu-bar-popup-view-model.h"
#include "views-base/menu-bar-popup-page-registry.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-theme.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/manual-scheduler.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvane::testing {

/// The hardened controls' quit protection as a test sets it up.
class FakeQuitProtection final : public QObject, public MacControlProtectionModel {
public:
    // Open for tests to fill and change. The checklist hands it out as it stands.
    QList<MacControlProtectionChecklistItem> items;

    /// A hardened control whose protection waits ten minutes.
    QUuid addWaitingControl()
    {
        Control control;
        control.id = QUuid::createUuid();
        control.name = QStringLiteral("Hardened");
        items.append(
            {control, QuorvaneControlProtectionRequirement::requiresProof(QuorvaneControlProtectionProof::wait(600))});
        // The id lets the test authorize this very control later.
        return control.id;
    }

    QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date) const override { return items; }

    // Grants the authorization for an hour from the given date without checking that a wait is
    // over, so a test decides by itself when to call it. An unknown id throws.
    Control authorizeProtection(const QUuid &controlId, Date date) override
    {
        for (auto &item : items) {
            if (item.id() == controlId) {
                // Written through the reference into the stored item, so the next checklist
                // already shows the control as authorized.
                item.requirement = QuorvaneControlProtectionRequirement::authorized(date.addingSeconds(3600));
                return item.control;
            }
        }
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    }
};

/// The popup's view model without runtime or session: navigation, trays, toasts and the quit coordinator, on
/// virtual time, with telemetry going to a recorder.
class PopupViewModelFixture : public ::testing::Test {
protected:
    // Quitting only raises the counter, so a test can see that the app would have ended without
    // the process going away.
    PopupViewModelFixture()
        : m_scheduler(Date {7.6e8})
        , m_telemetry([] { return true; })
        , m_viewClock(m_scheduler, m_scheduler)
        , m_theme(ViewAppearance {})
        , m_statusBanner(m_viewClock, m_theme)
        , m_coordinator(&m_protection, [this] { ++m_terminateCount; })
    {
        m_telemetry.install(m_recorder);
    }

    // Built on the first call, so a test can prepare the fixture before it. Later calls return the
    // same object.
    MenuBarPopupViewModel &viewModel()
    {
        if (!m_viewModel) {
            m_viewModel
                = std::make_unique<MenuBarPopupViewModel>(MenuBarPopupViewModelEnvironment {.clock = m_scheduler,
                                                              .scheduler = m_scheduler,
                                                              .interaction = m_interaction,
                                                              .telemetry = m_telemetry,
                                                              .quitCoordinator = &m_coordinator,
                                                              .statusBanner = &m_statusBanner},
                    m_pages);
        }
        return *m_viewModel;
    }

    /// The surfaces reported so far, in order.
    [[nodiscard]] QList<QuorvaneTelemetrySurface> reportedSurfaces() const
    {
        QList<QuorvaneTelemetrySurface> surfaces;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
            // Other kinds of telemetry records are skipped.
            if (const auto *viewed = std::get_if<QuorvaneTelemetryRecord::SurfaceViewed>(&record.payload))
                surfaces.append(viewed->surface);
        }
        return surfaces;
    }

    // Declared first because the view clock and the view model work on it. Members are created in
    // this order and destroyed backwards, so it outlives them.
    ManualScheduler m_scheduler;
    QuorvaneTelemetry m_telemetry;
    std::shared_ptr<QuorvaneTelemetryRecorder> m_recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    ViewClock m_viewClock;
    ViewTheme m_theme;
    MenuBarStatusBannerPresenter m_statusBanner;
    MenuBarPopupInteraction m_interaction;
    // Has to come before the coordinator, which takes its address in the constructor.
    FakeQuitProtection m_protection;
    int m_terminateCount = 0;
    MacAppQuitCoordinator m_coordinator;
    MenuBarPopupPageRegistry m_pages;
    // Last, so that it is destroyed before the objects its environment refers to.
    std::unique_ptr<MenuBarPopupViewModel> m_viewModel;
};

} // namespace quorvane::testing
