/*
 * Holds the current quit-protection presentation and derives the section's changing texts and lock
 * symbol from it. refresh() asks the protection for a new one at construction, when the controls
 * change and when the grant expires, then passes it to setPresentation(), which emits one signal
 * shared by all properties that depend on it.
 */
#include "controls/settings-hardened-quitting-model.h"

#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

SettingsHardenedQuittingModel::SettingsHardenedQuittingModel(FocusRuntime &runtime,
    FocusRuntimeControlProtection &protection, const Clock &clock, Scheduler &scheduler, QLocale locale,
    QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_protection(protection)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_locale(std::move(locale))
    , m_calendar(runtime.calendar())
{
    connect(&runtime, &FocusRuntime::controlsChanged, this, &SettingsHardenedQuittingModel::refresh);
    refresh();
}

void SettingsHardenedQuittingModel::refresh()
{
    const Date now = m_clock.now();
    // Once the runtime is gone the presentation is empty: isProtected() turns false and no expiry
    // call is booked.
    std::optional<MacQuitProtectionPresentation> presentation
        = m_runtime ? m_protection.quitProtectionPresentation(now) : std::nullopt;
    // The shared grant runs out by itself; look again at that moment so the lock closes without a change of the
    // controls.
    m_expiryRefresh.cancel();
    if (presentation && presentation->effectiveGrantExpiry) {
        // An expiry 90 s ahead gives a delay of 90; one already reached is raised to 0, so the
        // next look comes without waiting.
        const TimeInterval delay
            = presentation->effectiveGrantExpiry->secondsSinceReference() - now.secondsSinceReference();
        m_expiryRefresh = m_scheduler.runAfter(std::max(delay, 0.0), [this] { refresh(); });
    }
    setPresentation(std::move(presentation));
}

void SettingsHardenedQuittingModel::setPresentation(std::optional<MacQuitProtectionPresentation> presentation)
{
    // Two empty values compare equal too, so a refresh that finds nothing new does not make the
    // bindings evaluate again.
    if (m_presentation == presentation)
        return;
    m_presentation = std::move(presentation);
    Q_EMIT presentationChanged();
}

QString SettingsHardenedQuittingModel::sectionTitle() const
{
    return u"App"_s;
}

QString SettingsHardenedQuittingModel::quitTitle() const
{
    return u"Quit Quorvane…"_s;
}

QString SettingsHardenedQuittingModel::quitShortcut() const
{
    return u"Ctrl+Q"_s;
}

QString SettingsHardenedQuittingModel::quitSymbol() const
{
    return u"power"_s;
}

QString SettingsHardenedQuittingModel::protectedByText() const
{
    // Without a presentation there is nothing to name; statusText() and summary() fall back to an
    // empty string in the same way.
    if (!m_presentation)
        return {};
    // Only the phrase is escaped, so a control name containing "<" or "&" shows as typed while the
    // bold tags added here still work.
    return u"Protected by <b>"_s + m_presentation->affectedControlsPhrase().toHtmlEscaped() + u"</b>"_s;
}

QString SettingsHardenedQuittingModel::statusText() const
{
    return m_presentation ? m_presentation->statusText(m_locale, m_calendar) : QString();
}

QString SettingsHardenedQuittingModel::instructionText() const
{
    return u"Complete each control’s Override to:"_s;
}

QStringList SettingsHardenedQuittingModel::bulletTexts() const
{
    return {
        u"<b>Quit Quorvane</b> or <b>sign out</b>"_s, u"<b>Turn off browser blocking</b> or <b>pause monitoring</b>"_s};
}

QStringList SettingsHardenedQuittingModel::bulletAccessibleTexts() const
{
    // The same two rows in the same order as bulletTexts(), without the tags; a change to the
    // wording has to be made in both.
    return {u"Quit Quorvane or sign out"_s, u"Turn off browser blocking or pause monitoring"_s};
}

QString SettingsHardenedQuittingModel::summary() const
{
    return m_presentation ? m_presentation->summary(m_locale, m_calendar) : QString();
}

QString SettingsHardenedQuittingModel::indicatorSymbol() const
{
    // The open lock needs a presentation that is authorized; with none, isAuthorized() is false
    // and the lock is closed.
    return isAuthorized() ? u"lock.open"_s : u"lock"_s;
}

} // namespace quorvane
