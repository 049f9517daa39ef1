/*
 * Turns the draft's friction pool into settings cards and writes card edits back. Nothing is
 * cached: the cards and the lookup behind the setters are rebuilt from the draft on each call,
 * through the same filter, so a friction without a card can't be edited here. A setter finds the
 * current configuration, combines its settings with the new value and stores them through upsert.
 */
#include "menu-bar-control-friction-step.h"

#include "friction-stack-count-picker.h"

#include "composer-steps/model/menu-bar-control-inline-configuration.h"

#include "control-model/options/quorvane-control-option-metadata.h"

#include "foundation/main-thread.h"

namespace quorvane {

namespace {

using Preset = QuorvaneControlFrictionPreset;

bool isConfigurable(Preset option)
{
    return option == Preset::ShortWait || option == Preset::MindfulBreath || option == Preset::Legacy60SecondWait;
}

} // namespace

QList<QuorvaneControlFrictionConfiguration> configurableFrictionConfigurations(const ControlDraft &draft)
{
    QList<QuorvaneControlFrictionConfiguration> result;
    for (const QuorvaneControlFrictionConfiguration &configuration : draft.effectiveFrictionConfigurations()) {
        if (isConfigurable(configuration.option))
            result.append(configuration);
    }
    return result;
}

MenuBarControlFrictionSettingsStep::MenuBarControlFrictionSettingsStep(ControlDraftModel *draft, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
{
    // Forwarded without comparing pools, so the signal can fire while the cards stay equal.
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlFrictionSettingsStep::pillsChanged);
}

QList<MenuBarFrictionSettingsPill> MenuBarControlFrictionSettingsStep::pills() const
{
    QList<MenuBarFrictionSettingsPill> result;
    if (!m_draft)
        return result;
    for (const QuorvaneControlFrictionConfiguration &configuration :
        configurableFrictionConfigurations(m_draft->draft())) {
        MenuBarFrictionSettingsPill pill;
        pill.option = configuration.option;
        pill.symbolName = frictionSymbolName(configuration.option);
        pill.title = metadata(configuration.option).title;
        pill.detail = metadata(configuration.option).detail;
        pill.isBreath = configuration.option == Preset::MindfulBreath;
        pill.waitSeconds = int(MenuBarInlineFrictionSettings::waitSeconds(configuration));
        pill.breathCount = int(MenuBarInlineFrictionSettings::breathCount(configuration));
        pill.increasesOverTime = MenuBarInlineFrictionSettings::increasesOverTime(configuration);
        result.append(pill);
    }
    return result;
}

// If the pool holds a friction twice, the first one is returned. The result is empty both when the
// draft is gone and when the friction is not in the pool or has no settings.
std::optional<QuorvaneControlFrictionConfiguration> MenuBarControlFrictionSettingsStep::configuration(
    QuorvaneControlFrictionPreset option) const
{
    if (!m_draft)
        return std::nullopt;
    for (const QuorvaneControlFrictionConfiguration &configuration :
        configurableFrictionConfigurations(m_draft->draft())) {
        if (configuration.option == option)
            return configuration;
    }
    return std::nullopt;
}

void MenuBarControlFrictionSettingsStep::setWaitSeconds(QuorvaneControlFrictionPreset option, int seconds)
{
    const auto current = configuration(option);
    if (!current)
        return;
    upsert(current->option,
        QuorvaneControlFrictionSettings::resolved(
            current->option, seconds, MenuBarInlineFrictionSettings::increasesOverTime(*current)));
}

void MenuBarControlFrictionSettingsStep::setIncreasesOverTime(QuorvaneControlFrictionPreset option, bool increases)
{
    const auto current = configuration(option);
    if (!current)
        return;
    // The pointer is null when the settings hold no wait, and 10 is passed instead. A stored wait
    // of 30 goes through as 30 with the new flag.
    const auto *wait = current->settings.waitSettings();
    upsert(current->option,
        QuorvaneControlFrictionSettings::resolved(current->option, wait ? wait->waitSeconds : 10, increases));
}

void MenuBarControlFrictionSettingsStep::setBreathCount(QuorvaneControlFrictionPreset option, int count)
{
    const auto current = configuration(option);
    // Other configurable frictions have a card too, so a count sent for a wait has to be dropped
    // here.
    if (!current || current->option != Preset::MindfulBreath)
        return;
    upsert(Preset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(count));
}

// Uses m_draft without a null check: each caller has just obtained a configuration, which needs a
// live draft. A new caller must ensure the same.
void MenuBarControlFrictionSettingsStep::upsert(
    QuorvaneControlFrictionPreset option, const QuorvaneControlFrictionSettings &settings)
{
    assertMainThread();
    ControlDraft draft = m_draft->draft();
    draft.upsertFrictionConfiguration(option, settings);
    m_draft->setDraft(draft);
}

} // namespace quorvane
