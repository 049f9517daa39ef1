/*
 * Builds the option rows for the access, unlock and Hardcore steps from the draft, and writes an
 * activated row's choice back to it. Rows are made anew on each request: a row carries its kind
 * and an integer option, which activate() casts back to the enum of that kind. The draft model is
 * the one source of what is selected, and its draftChanged signal is passed on as rowsChanged so
 * that the rows can be read again. Without a model the row lists are empty and activate() does
 * nothing.
 */
#include "menu-bar-control-option-rows.h"

#include "composer-steps/model/menu-bar-control-inline-configuration.h"
#include "composer-steps/model/menu-bar-control-step-content.h"

#include "control-model/draft/override-composer-notice.h"
#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-override-settings.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Tells the two Hardcore rows apart: hardcoreRows() stores the value as the row's option and
// activate() casts it back, so both have to use this enum.
enum class Hardening { Editing, Quitting };

QString accessSymbol(QuorvaneControlAccessModeChoice choice)
{
    return choice == QuorvaneControlAccessModeChoice::AllowSomeTime ? u"timer"_s : u"lock.fill"_s;
}

// The composer's own words for the choice: the allowance is shared by all the control's websites, which the
// choice's general description does not say.
QString accessDetail(QuorvaneControlAccessModeChoice choice)
{
    if (choice == QuorvaneControlAccessModeChoice::AllowSomeTime)
        return u"Start sessions until your daily limit. It's shared between all websites."_s;
    return detailText(choice);
}

QString overrideSymbol(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"person.badge.key.fill"_s;
    case QuorvaneOverrideMethod::LongWait:
        return u"timer"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"questionmark.circle"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"lock.fill"_s;
    }
    // Reached just by a value outside the enum, which gets no symbol; the switch has no default,
    // so a compiler can warn about a new method.
    return {};
}

QString overrideTitle(QuorvaneOverrideMethod method)
{
    return overrideChoiceTitle(method);
}

MenuBarControlOptionRow row(MenuBarControlOptionKind kind, int option, QString symbol, QString title, QString detail,
    bool isSelected, bool isRecommended, bool adapts)
{
    MenuBarControlOptionRow result;
    result.kind = kind;
    result.option = option;
    result.symbolName = std::move(symbol);
    result.title = std::move(title);
    result.detail = std::move(detail);
    result.isSelected = isSelected;
    result.showsRecommendedBadge = isRecommended;
    result.adaptsSelectionToAppearance = adapts;
    // State and recommendation are kept apart and also joined, so a selected, recommended row is
    // described as "Selected. Recommended option".
    result.accessibleValue = isSelected ? u"Selected"_s : u"Not selected"_s;
    result.accessibleDescription = result.accessibleValue;
    if (isRecommended) {
        result.accessibleHint = u"Recommended option"_s;
        result.accessibleDescription += u". "_s + result.accessibleHint;
    }
    return result;
}

} // namespace

void MenuBarControlOptionRows::setDraftModel(ControlDraftModel *draft)
{
    if (m_draft == draft)
        return;
    // The old draft must stop reporting before the new one is connected, or its edits would still
    // raise rowsChanged.
    disconnect(m_draftConnection);
    m_draft = draft;
    if (draft)
        m_draftConnection = connect(draft, &ControlDraftModel::draftChanged, this, &MenuBarControlOptionRows::rowsChanged);
    Q_EMIT rowsChanged();
}

void MenuBarControlOptionRows::setUnlockOptions(QList<QuorvaneOverrideMethod> options)
{
    m_unlockOptions = std::move(options);
    Q_EMIT rowsChanged();
}

bool MenuBarControlOptionRows::showsAccessOptions() const
{
    return m_step == int(ControlComposerStep::Access);
}

bool MenuBarControlOptionRows::showsOverrideOptions() const
{
    return m_step == int(ControlComposerStep::Unlock);
}

bool MenuBarControlOptionRows::showsHardcoreOptions() const
{
    return m_step == int(ControlComposerStep::HardcoreMode);
}

QList<MenuBarControlOptionRow> MenuBarControlOptionRows::accessRows() const
{
    QList<MenuBarControlOptionRow> rows;
    if (!m_draft)
        return rows;
    const auto chosen = m_draft->draft().accessModeChoice;
    for (const QuorvaneControlAccessModeChoice choice : offeredAccessModeChoices()) {
        MenuBarControlOptionRow access = row(MenuBarControlOptionKind::Access, int(choice), accessSymbol(choice),
            title(choice), accessDetail(choice), chosen == choice, false, true);
        // The limits open under the allowance row, and just while it is the chosen one.
        access.showsLimits = choice == QuorvaneControlAccessModeChoice::AllowSomeTime
            && chosen == QuorvaneControlAccessModeChoice::AllowSomeTime;
        rows.append(access);
    }
    return rows;
}

QList<MenuBarControlOptionRow> MenuBarControlOptionRows::overrideRows() const
{
    QList<MenuBarControlOptionRow> rows;
    if (!m_draft)
        return rows;
    const auto chosen = m_draft->draft().unlockMethod;
    // Rows follow the order given to setUnlockOptions(); the partner code alone carries the
    // recommended badge.
    for (const QuorvaneOverrideMethod method : m_unlockOptions) {
        MenuBarControlOptionRow option = row(MenuBarControlOptionKind::Override, int(method), overrideSymbol(method),
            overrideTitle(method), composerNotice(method), chosen == method,
            method == QuorvaneOverrideMethod::PartnerCode, true);
        option.showsDelayConfiguration
            = method == QuorvaneOverrideMethod::LongWait && chosen == QuorvaneOverrideMethod::LongWait;
        rows.append(option);
    }
    return rows;
}

QList<MenuBarControlOptionRow> MenuBarControlOptionRows::hardcoreRows() const
{
    if (!m_draft)
        return {};
    const QuorvaneHardcoreMode &mode = m_draft->draft().hardcoreMode;
    // The two settings are independent, so neither, one or both rows can be selected.
    return {
        row(MenuBarControlOptionKind::Hardcore, int(Hardening::Editing), u"pencil.and.outline"_s,
            u"Harden editing"_s, u"Make it harder to edit or delete this control."_s, mode.hardenEditing, false, false),
        row(MenuBarControlOptionKind::Hardcore, int(Hardening::Quitting), u"power"_s, u"Harden quitting"_s,
            u"Require authorization to quit Quorvane, sign out, turn off browser blocking, or pause monitoring."_s,
            mode.hardenQuitting, false, false),
    };
}

QString MenuBarControlOptionRows::hardcoreIntroduction()
{
    return u"If you need a little extra help sticking to your commitments, try Hardcore mode."_s;
}

QString MenuBarControlOptionRows::delayLabel() { return u"Delay"_s; }
QString MenuBarControlOptionRows::delayAccessibilityLabel() { return u"Customize Long wait"_s; }

QList<int> MenuBarControlOptionRows::delayOptions()
{
    QList<int> options;
    for (const qint64 minutes : QuorvaneTimedSessionUnlockSettings::waitMinuteOptions)
        options.append(int(minutes));
    return options;
}

int MenuBarControlOptionRows::longWaitMinutes() const
{
    // The default stands in when there is no draft, no unlock settings, or settings of another
    // kind, for which timedSessionSettings() gives null.
    if (!m_draft || !m_draft->draft().unlockSettings)
        return int(QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes);
    const QuorvaneTimedSessionUnlockSettings *timed = m_draft->draft().unlockSettings->timedSessionSettings();
    return int(timed ? timed->waitMinutes : QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes);
}

QString MenuBarControlOptionRows::delayTitle(int minutes)
{
    return minutesChipTitle(minutes);
}

void MenuBarControlOptionRows::activate(const MenuBarControlOptionRow &row)
{
    if (!m_draft)
        return;
    const int option = row.option;
    switch (row.kind) {
    case MenuBarControlOptionKind::Access: {
        // Every tap sets the mode again: defaults fill only what is absent, so chosen limits stay.
        ControlDraft draft = m_draft->draft();
        // Works on a copy and hands it over whole, so the model gets one change.
        draft.setAccessModeChoice(QuorvaneControlAccessModeChoice(option));
        m_draft->setDraft(std::move(draft));
        return;
    }
    case MenuBarControlOptionKind::Override: {
        const auto method = QuorvaneOverrideMethod(option);
        // Selecting again would put back the method's default settings, so a repeated tap on Long
        // wait would lose the delay picked in chooseLongWaitMinutes().
        if (m_draft->draft().unlockMethod == method)
            return;
        selectOverrideMethod(method);
        return;
    }
    case MenuBarControlOptionKind::Hardcore:
        // Flips what the draft holds now, not the row's isSelected, so an outdated row still
        // toggles the current state. Anything but Editing is taken as Quitting.
        if (Hardening(option) == Hardening::Editing)
            m_draft->setHardenEditing(!m_draft->draft().hardcoreMode.hardenEditing);
        else
            m_draft->setHardenQuitting(!m_draft->draft().hardcoreMode.hardenQuitting);
        return;
    }
}

void MenuBarControlOptionRows::selectOverrideMethod(QuorvaneOverrideMethod method)
{
    // Read before the draft is replaced: the reminder depends on the method being left.
    const std::optional<QuorvaneOverrideMethod> previous = m_draft->draft().unlockMethod;
    ControlDraft draft = m_draft->draft();
    draft.unlockMethod = method;
    // Method and settings change in the same copy, so observers of the draft do not see one method
    // with the settings of another.
    draft.unlockSettings = QuorvaneOverrideSettings::defaultSettings(method);
    m_draft->setDraft(std::move(draft));
    // Comes after setDraft(), so a directly called receiver already finds the new method in the
    // draft.
    if (isSwitchFromPartnerCode(previous, method))
        Q_EMIT accountabilityReminderRequested(method);
}

void MenuBarControlOptionRows::chooseLongWaitMinutes(int minutes)
{
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    // Picking a delay also selects Long wait, so the settings match the method whatever was chosen
    // before.
    draft.unlockMethod = QuorvaneOverrideMethod::LongWait;
    draft.unlockSettings = QuorvaneOverrideSettings::timedSession(minutes);
    m_draft->setDraft(std::move(draft));
}

} // namespace quorvane
