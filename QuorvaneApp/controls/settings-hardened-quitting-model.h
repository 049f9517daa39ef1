#pragma once

#include "focus-runtime/protection/mac-quit-protection-presentation.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class FocusRuntime;
class FocusRuntimeControlProtection;

/// What the settings page shows about hardened quitting: whether the section replaces the plain quit row, its
/// texts, and the lock of the protection indicator beside the settings it guards. It follows the runtime's
/// controls and the end of the shared grant.
class SettingsHardenedQuittingModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page's owner")
    /// Some control hardens quitting now: the section shows, and so do the indicators.
    Q_PROPERTY(bool isProtected READ isProtected NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString sectionTitle READ sectionTitle CONSTANT FINAL)
    Q_PROPERTY(QString quitTitle READ quitTitle CONSTANT FINAL)
    Q_PROPERTY(QString quitShortcut READ quitShortcut CONSTANT FINAL)
    Q_PROPERTY(QString quitSymbol READ quitSymbol CONSTANT FINAL)
    /// "Protected by <b>Work +1 more control</b>", the names escaped.
    Q_PROPERTY(QString protectedByText READ protectedByText NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString instructionText READ instructionText CONSTANT FINAL)
    /// The two rows under the instruction, as styled text with the actions in bold.
    Q_PROPERTY(QStringList bulletTexts READ bulletTexts CONSTANT FINAL)
    Q_PROPERTY(QStringList bulletAccessibleTexts READ bulletAccessibleTexts CONSTANT FINAL)
    /// The quit button's hint and the indicator's label and tooltip.
    Q_PROPERTY(QString summary READ summary NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString indicatorSymbol READ indicatorSymbol NOTIFY presentationChanged FINAL)
public:
    SettingsHardenedQuittingModel(FocusRuntime &runtime, FocusRuntimeControlProtection &protection, const Clock &clock,
        Scheduler &scheduler, QLocale locale, QObject *parent = nullptr);

    [[nodiscard]] const std::optional<MacQuitProtectionPresentation> &presentation() const { return m_presentation; }
    [[nodiscard]] bool isProtected() const { return m_presentation.has_value(); }
    [[nodiscard]] bool isAuthorized() const { return m_presentation && m_presentation->isAuthorized(); }
    [[nodiscard]] QString sectionTitle() const;
    [[nodiscard]] QString quitTitle() const;
    [[nodiscard]] QString quitShortcut() const;
    [[nodiscard]] QString quitSymbol() const;
    [[nodiscard]] QString protectedByText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString instructionText() const;
    [[nodiscard]] QStringList bulletTexts() const;
    [[nodiscard]] QStringList bulletAccessibleTexts() const;
    [[nodiscard]] QString summary() const;
    [[nodiscard]] QString indicatorSymbol() const;

    /// Computes the presentation at the current time.
    void refresh();

Q_SIGNALS:
    void presentationChanged();

private:
    void setPresentation(std::optional<MacQuitProtectionPresentation> presentation);

    QPointer<FocusRuntime> m_runtime;
    FocusRuntimeControlProtection &m_protection;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QLocale m_locale;
    Calendar m_calendar;
    std::optional<MacQuitProtectionPresentation> m_presentation;
    ScheduledCall m_expiryRefresh;
};

} // namespace quorvane
