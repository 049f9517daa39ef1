/*
 * Lets a pill edit one friction configuration of a control draft, and supplies the words, presets
 * and symbols shown with it. The getters keep no copy: they go through configuration(), which
 * looks the entry up in the draft again on each call and yields nothing when there is no such
 * entry. The write methods build a changed entry and hand it to replace(), which stores a whole
 * new draft. The pill hears of the result through the draft's own change signal, so edits made
 * elsewhere refresh it the same way.
 */
#include "menu-bar-friction-configuration-pill.h"

#include "composer-steps/model/menu-bar-control-inline-configuration.h"

#include "control-model/options/quorvane-control-option-metadata.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QString frictionPillSymbol(QuorvaneControlFrictionPreset option)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // preset without a symbol.
    switch (option) {
    case QuorvaneControlFrictionPreset::Random:
        return u"shuffle"_s;
    case QuorvaneControlFrictionPreset::NoFriction:
        return u"bolt.fill"_s;
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return u"wind"_s;
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return u"quote.bubble"_s;
    case QuorvaneControlFrictionPreset::Minigame:
        return u"gamecontroller.fill"_s;
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return u"timer"_s;
    }
    // Reached only for a value that matches none of the cases above.
    return u"timer"_s;
}

} // namespace

MenuBarFrictionConfigurationPillStyles::MenuBarFrictionConfigurationPillStyles(QObject *parent)
    : QObject(parent)
{
}

QString MenuBarFrictionConfigurationPillStyles::breathsLabel() { return u"Breaths"_s; }
QString MenuBarFrictionConfigurationPillStyles::delayLabel() { return u"Delay"_s; }
QString MenuBarFrictionConfigurationPillStyles::secondsSuffix() { return u"s"_s; }
QString MenuBarFrictionConfigurationPillStyles::increaseLabel() { return u"Increase each time"_s; }
QList<int> MenuBarFrictionConfigurationPillStyles::breathPresets() { return {1, 3, 5, 10}; }
QList<int> MenuBarFrictionConfigurationPillStyles::waitPresets() { return {10, 15, 30, 60}; }

void MenuBarFrictionConfigurationPillModel::setDraftModel(ControlDraftModel *draft)
{
    if (m_draft == draft)
        return;
    // Without this the old draft would keep refreshing the pill. Disconnecting a connection that
    // was never made does nothing.
    disconnect(m_draftConnection);
    m_draft = draft;
    if (draft)
        m_draftConnection = connect(draft, &ControlDraftModel::draftChanged, this, [this](const ControlDraft &previous) {
            // Other edits to the draft leave the pill alone, so its bindings are evaluated again
            // only when the friction list differs.
            if (previous.frictionConfigurations != m_draft->draft().frictionConfigurations)
                Q_EMIT changed();
        });
    Q_EMIT changed();
}

void MenuBarFrictionConfigurationPillModel::setIndex(int index)
{
    if (m_index == index)
        return;
    // The range is not checked here but in configuration(), so the index may be set before the
    // draft model or before the entry exists.
    m_index = index;
    Q_EMIT changed();
}

std::optional<QuorvaneControlFrictionConfiguration> MenuBarFrictionConfigurationPillModel::configuration() const
{
    if (!m_draft || !m_draft->draft().frictionConfigurations)
        return std::nullopt;
    const QList<QuorvaneControlFrictionConfiguration> &all = *m_draft->draft().frictionConfigurations;
    // With two entries, 0 and 1 are accepted, while -1 and 2 give none.
    if (m_index < 0 || m_index >= all.size())
        return std::nullopt;
    return all.at(m_index);
}

bool MenuBarFrictionConfigurationPillModel::hasBreathCount() const
{
    const auto current = configuration();
    return current && current->option == QuorvaneControlFrictionPreset::MindfulBreath;
}

int MenuBarFrictionConfigurationPillModel::waitSeconds() const
{
    const auto current = configuration();
    return current ? int(MenuBarInlineFrictionSettings::waitSeconds(*current)) : 0;
}

int MenuBarFrictionConfigurationPillModel::breathCount() const
{
    const auto current = configuration();
    return current ? int(MenuBarInlineFrictionSettings::breathCount(*current)) : 0;
}

bool MenuBarFrictionConfigurationPillModel::increasesOverTime() const
{
    const auto current = configuration();
    return current && MenuBarInlineFrictionSettings::increasesOverTime(*current);
}

QString MenuBarFrictionConfigurationPillModel::symbolName() const
{
    const auto current = configuration();
    return current ? frictionPillSymbol(current->option) : QString();
}

QString MenuBarFrictionConfigurationPillModel::title() const
{
    const auto current = configuration();
    return current ? metadata(current->option).title : QString();
}

QString MenuBarFrictionConfigurationPillModel::detail() const
{
    const auto current = configuration();
    return current ? metadata(current->option).detail : QString();
}

void MenuBarFrictionConfigurationPillModel::selectWaitSeconds(int seconds)
{
    if (const auto current = configuration())
        replace(MenuBarInlineFrictionSettings::withWait(*current, seconds));
}

void MenuBarFrictionConfigurationPillModel::selectBreathCount(int count)
{
    // The new entry is built from the count alone. The current one is looked up just to make sure
    // that replace() has an entry to overwrite.
    if (configuration())
        replace(MenuBarInlineFrictionSettings::withBreaths(count));
}

void MenuBarFrictionConfigurationPillModel::toggleIncreasesOverTime()
{
    if (const auto current = configuration())
        replace(MenuBarInlineFrictionSettings::withIncrease(*current, !increasesOverTime()));
}

// Needs a draft model and an index within the list, and checks neither; the callers establish both
// by getting a value from configuration() first.
void MenuBarFrictionConfigurationPillModel::replace(const QuorvaneControlFrictionConfiguration &configuration)
{
    ControlDraft draft = m_draft->draft();
    (*draft.frictionConfigurations)[m_index] = configuration;
    // No changed() is emitted here, because it follows from draftChanged through the connection
    // made in setDraftModel().
    m_draft->setDraft(std::move(draft));
}

} // namespace quorvane
