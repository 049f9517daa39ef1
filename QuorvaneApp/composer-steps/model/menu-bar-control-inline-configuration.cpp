/*
 * Keeps the expansion state of a settings card, builds the chips of a preset row and derives
 * friction configurations. The card's state reports changes through signals, while the chip and
 * friction functions keep no state and return new values.
 */
#include "menu-bar-control-inline-configuration.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorvane {

void MenuBarControlConfigurationState::setFollowsOwner(bool follows)
{
    if (follows == m_followsOwner)
        return;
    m_followsOwner = follows;
    Q_EMIT expansionChanged();
}

void MenuBarControlConfigurationState::setOwnerExpansion(bool isExpanded)
{
    if (isExpanded == m_ownerExpansion)
        return;
    // Stored and signalled even while the card keeps its own expansion, so the right value is
    // there once it follows the owner.
    m_ownerExpansion = isExpanded;
    Q_EMIT expansionChanged();
}

QString MenuBarControlConfigurationState::accessibleValue() const
{
    return isExpanded() ? u"Expanded"_s : u"Collapsed"_s;
}

QString MenuBarControlConfigurationState::disclosureTitle()
{
    return u"Customize"_s;
}

void MenuBarControlConfigurationState::toggle()
{
    if (m_followsOwner) {
        // This only asks. The card stays as it is until the owner answers through
        // setOwnerExpansion().
        Q_EMIT ownerExpansionRequested(!m_ownerExpansion);
        return;
    }
    m_isLocallyExpanded = !m_isLocallyExpanded;
    Q_EMIT expansionChanged();
}

QList<MenuBarConfigurationPresetChip> presetChips(const QString &label, const QList<int> &values, int value,
    const QString &suffix, const std::function<QString(int)> &valueTitle)
{
    QList<int> shown = values;
    // Presets 5, 10, 15 with value 7 give 7, 5, 10, 15; with value 10 the row stays as it is and
    // the second chip is selected.
    if (!shown.contains(value))
        shown.prepend(value);
    QList<MenuBarConfigurationPresetChip> chips;
    for (const int option : std::as_const(shown)) {
        // An empty function tests false and falls back to the number. The suffix follows with no
        // blank, so it has to bring its own.
        const QString title = valueTitle ? valueTitle(option) : QLocale().toString(option) + suffix;
        chips.append({option, title, label + u", "_s + title, option == value});
    }
    return chips;
}

QString minutesChipTitle(int minutes)
{
    // 120 gives "2h", 90 gives "90m" and 0 gives "0h".
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u'h';
    return QString::number(minutes) + u'm';
}

namespace MenuBarInlineFrictionSettings {

qint64 waitSeconds(const QuorvaneControlFrictionConfiguration &configuration)
{
    const auto *wait = configuration.settings.waitSettings();
    // The pointer is null when the settings are not those of a wait.
    return wait ? wait->waitSeconds : 10;
}

qint64 breathCount(const QuorvaneControlFrictionConfiguration &configuration)
{
    const auto *breath = configuration.settings.mindfulBreathSettings();
    return breath ? breath->breathCount : 1;
}

bool increasesOverTime(const QuorvaneControlFrictionConfiguration &configuration)
{
    const auto *wait = configuration.settings.waitSettings();
    return wait && wait->increasesOverTime;
}

QuorvaneControlFrictionConfiguration withWait(const QuorvaneControlFrictionConfiguration &configuration, qint64 seconds)
{
    // The flag is read from the old configuration, since the settings are built anew and would
    // otherwise lose it.
    return {configuration.option,
        QuorvaneControlFrictionSettings::resolved(configuration.option, seconds, increasesOverTime(configuration))};
}

QuorvaneControlFrictionConfiguration withBreaths(qint64 count)
{
    return {QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(count)};
}

QuorvaneControlFrictionConfiguration withIncrease(
    const QuorvaneControlFrictionConfiguration &configuration, bool increases)
{
    // The mirror of withWait(): here the seconds are carried over and the flag is replaced.
    return {configuration.option,
        QuorvaneControlFrictionSettings::resolved(configuration.option, waitSeconds(configuration), increases)};
}

} // namespace MenuBarInlineFrictionSettings

} // namespace quorvane
