/*
 * Presents a draft's friction count and pool of friction configurations as rows and texts, and
 * writes edits back. The draft is the only store: getters read it afresh, while setters copy it,
 * change the copy and hand it back through setDraft(). The draft's change signal is passed on as
 * pickerChanged, which tells the view to read again. Without a draft, the count is 0, the pool is
 * empty and edits do nothing.
 */
#include "friction-stack-count-picker.h"

#include "composer-steps/model/menu-bar-control-inline-configuration.h"

#include "control-model/options/quorvane-control-option-metadata.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Preset = QuorvaneControlFrictionPreset;

// The range test relies on Random and Legacy60SecondWait being the lowest and highest enum values.
// It stops a number outside the enum from reaching the pool or the preview.
bool isValidOption(Preset option)
{
    return option >= Preset::Random && option <= Preset::Legacy60SecondWait;
}

// Serves both an option being switched on and the row of an unselected one, so the two start from
// the same values.
QuorvaneControlFrictionConfiguration defaultConfiguration(Preset option)
{
    return {option, QuorvaneControlFrictionSettings::resolved(option, std::nullopt, false)};
}

bool hasSettings(Preset option)
{
    return option == Preset::ShortWait || option == Preset::MindfulBreath || option == Preset::Legacy60SecondWait;
}

// Narrows each value to int, so the option arrays must stay within int's range.
template <std::size_t N> QList<int> intList(const std::array<qint64, N> &values)
{
    QList<int> result;
    for (const qint64 value : values)
        result.append(int(value));
    return result;
}

} // namespace

FrictionSettingsTexts FrictionSettingsTexts::make()
{
    return {u"Breaths"_s, u"Delay"_s, u"s"_s, u"Increase each time"_s};
}

QString frictionSymbolName(QuorvaneControlFrictionPreset preset)
{
    // There is no default case, so compilers that check enum switches can point out a new preset
    // without a symbol. A value outside the enum would reach Q_UNREACHABLE(), which is undefined
    // behaviour, so callers must pass a real preset.
    switch (preset) {
    case Preset::Random:
        return u"shuffle"_s;
    case Preset::NoFriction:
        return u"bolt.fill"_s;
    case Preset::ShortWait:
    case Preset::Legacy60SecondWait:
        return u"timer"_s;
    case Preset::MindfulBreath:
        return u"wind"_s;
    case Preset::FactsAndQuotes:
        return u"quote.bubble"_s;
    case Preset::Minigame:
        return u"gamecontroller.fill"_s;
    }
    Q_UNREACHABLE();
}

FrictionStackCountPicker::FrictionStackCountPicker(
    ControlDraftModel *draft, PreviewAddress previewAddress, OpenUrl openUrl, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
    , m_previewAddress(std::move(previewAddress))
    , m_openUrl(std::move(openUrl))
{
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &FrictionStackCountPicker::pickerChanged);
}

QList<QuorvaneControlFrictionPreset> FrictionStackCountPicker::offeredOptions()
{
    QList<Preset> options = offeredFrictionPresets();
    // Moves Minigame to the front and keeps the others in order: Random, Minigame, ShortWait would
    // become Minigame, Random, ShortWait.
    std::stable_partition(options.begin(), options.end(), [](Preset option) { return option == Preset::Minigame; });
    return options;
}

int FrictionStackCountPicker::count() const
{
    return m_draft ? int(m_draft->draft().frictionStackCount) : 0;
}

QList<QuorvaneControlFrictionConfiguration> FrictionStackCountPicker::configurations() const
{
    return m_draft ? m_draft->draft().effectiveFrictionConfigurations() : QList<QuorvaneControlFrictionConfiguration> {};
}

// Builds one row per offered option, selected or not. A pool entry whose option is not offered
// gets no row but stays in the pool.
QList<FrictionStackRow> FrictionStackCountPicker::rows() const
{
    const QList<QuorvaneControlFrictionConfiguration> pool = configurations();
    QList<FrictionStackRow> result;
    for (const Preset option : offeredOptions()) {
        // If an option occurs twice, the first entry supplies the row's values. replaceFirst()
        // edits that same entry, so a change shows up in the row.
        const auto first = std::find_if(pool.begin(), pool.end(),
            [option](const QuorvaneControlFrictionConfiguration &configuration) { return configuration.option == option; });
        const QuorvaneControlFrictionConfiguration edited = first != pool.end() ? *first : defaultConfiguration(option);
        FrictionStackRow row;
        row.option = option;
        row.symbolName = frictionSymbolName(option);
        row.title = metadata(option).title;
        row.detail = metadata(option).detail;
        row.isSelected = first != pool.end();
        // An unselected option has no pool entry to edit, so customizing is offered only once it
        // is selected.
        row.showsCustomize = row.isSelected && hasSettings(option);
        row.customizeAccessibleName = u"Customize "_s + row.title;
        row.previewAccessibleName = u"Preview "_s + row.title;
        row.isBreath = option == Preset::MindfulBreath;
        row.waitSeconds = int(MenuBarInlineFrictionSettings::waitSeconds(edited));
        row.breathCount = int(MenuBarInlineFrictionSettings::breathCount(edited));
        row.increasesOverTime = MenuBarInlineFrictionSettings::increasesOverTime(edited);
        result.append(row);
    }
    return result;
}

// A count of 0 means friction is off, so an empty pool is fine then; with a count of 2 and an
// empty pool the message is needed.
bool FrictionStackCountPicker::showsRequirement() const
{
    return count() > 0 && configurations().isEmpty();
}

QString FrictionStackCountPicker::requirementMessage()
{
    return u"Select at least one friction to continue."_s;
}

QList<int> FrictionStackCountPicker::waitSecondOptions()
{
    return intList(QuorvaneControlWaitFrictionSettings::waitSecondOptions);
}

QList<int> FrictionStackCountPicker::breathCountOptions()
{
    return intList(QuorvaneControlMindfulBreathFrictionSettings::breathCountOptions);
}

QString FrictionStackCountPicker::difficultyTitle()
{
    return u"Difficulty"_s;
}

QString FrictionStackCountPicker::difficultyValueLabel() const
{
    return count() == 0 ? u"Off"_s : QString();
}

QString FrictionStackCountPicker::difficultySuffix() const
{
    return count() == 1 ? u"friction"_s : u"frictions"_s;
}

QList<int> FrictionStackCountPicker::difficultyOptions()
{
    QList<int> options;
    // The upper bound is included, so the list has maximumCount + 1 entries and covers the same
    // range that setCount() clamps to.
    for (int count = 0; count <= maximumCount; ++count)
        options.append(count);
    return options;
}

void FrictionStackCountPicker::setCount(int count)
{
    assertMainThread();
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    // Out-of-range input is pulled to the nearest bound, so -1 is stored as 0. The pool is not
    // touched, which keeps the selected frictions when the count drops to 0.
    draft.frictionStackCount = std::clamp(count, 0, maximumCount);
    m_draft->setDraft(draft);
}

void FrictionStackCountPicker::setOption(Preset option, bool isOn)
{
    assertMainThread();
    if (!isValidOption(option))
        return;
    QList<QuorvaneControlFrictionConfiguration> pool = configurations();
    const auto isThisOne = [option](const QuorvaneControlFrictionConfiguration &c) { return c.option == option; };
    const bool isSelected = std::any_of(pool.begin(), pool.end(), isThisOne);
    if (isOn) {
        // Returning here avoids a duplicate entry and keeps the settings the user already chose,
        // which appending the default would not.
        if (isSelected)
            return;
        pool.append(defaultConfiguration(option));
    } else {
        // Removes all entries of this option, not just the first, so a duplicate cannot leave it
        // selected. Its settings go too, and switching it on again starts from the defaults.
        pool.removeIf(isThisOne);
    }
    writeConfigurations(pool);
}

void FrictionStackCountPicker::toggleOption(Preset option)
{
    if (!isValidOption(option))
        return;
    const QList<QuorvaneControlFrictionConfiguration> pool = configurations();
    const bool isSelected = std::any_of(pool.begin(), pool.end(),
        [option](const QuorvaneControlFrictionConfiguration &c) { return c.option == option; });
    setOption(option, !isSelected);
}

void FrictionStackCountPicker::openPreview(Preset option)
{
    // Both callbacks are optional, and calling an empty std::function would throw. An option
    // without an address opens nothing.
    if (!isValidOption(option) || !m_previewAddress || !m_openUrl)
        return;
    if (const std::optional<QUrl> address = m_previewAddress(option))
        (void)m_openUrl(*address);
}

void FrictionStackCountPicker::setWaitSeconds(Preset option, int seconds)
{
    replaceFirst(option, [seconds](const QuorvaneControlFrictionConfiguration &c) {
        return MenuBarInlineFrictionSettings::withWait(c, seconds);
    });
}

void FrictionStackCountPicker::setIncreasesOverTime(Preset option, bool increases)
{
    replaceFirst(option, [increases](const QuorvaneControlFrictionConfiguration &c) {
        return MenuBarInlineFrictionSettings::withIncrease(c, increases);
    });
}

// The new configuration is built from the count alone, so nothing is carried over from the old
// entry, unlike in the two setters above.
void FrictionStackCountPicker::setBreathCount(Preset option, int count)
{
    replaceFirst(option, [count](const QuorvaneControlFrictionConfiguration &) {
        return MenuBarInlineFrictionSettings::withBreaths(count);
    });
}

// Shared path of the settings setters: change gets the current entry and returns its replacement,
// which takes the same place in the pool. The other entries and their order stay as they were.
void FrictionStackCountPicker::replaceFirst(QuorvaneControlFrictionPreset option,
    const std::function<QuorvaneControlFrictionConfiguration(const QuorvaneControlFrictionConfiguration &)> &change)
{
    assertMainThread();
    if (!isValidOption(option))
        return;
    QList<QuorvaneControlFrictionConfiguration> pool = configurations();
    const auto first = std::find_if(
        pool.begin(), pool.end(), [option](const QuorvaneControlFrictionConfiguration &c) { return c.option == option; });
    // A write from a card whose friction was switched off meanwhile has nothing left to change.
    if (first == pool.end())
        return;
    *first = change(*first);
    writeConfigurations(pool);
}

// Copying the whole draft first keeps its other fields, and a single setDraft() call hands over
// the finished result.
void FrictionStackCountPicker::writeConfigurations(const QList<QuorvaneControlFrictionConfiguration> &configurations)
{
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    draft.setFrictionConfigurations(configurations);
    m_draft->setDraft(draft);
}

} // namespace quorvane
