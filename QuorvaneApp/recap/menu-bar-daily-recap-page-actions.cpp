/*
 * Holds the reveal state of a page's three actions and turns input into request signals, which the
 * page or the flow answers. Input for an action that is not visible is dropped.
 */
#include "menu-bar-daily-recap-page-actions.h"

namespace quorvane {

MenuBarDailyRecapPageActions::MenuBarDailyRecapPageActions(QString learnMoreTitle, QObject *parent)
    : QObject(parent)
    , m_learnMoreTitle(std::move(learnMoreTitle))
{
}

QString MenuBarDailyRecapPageActions::skipTitle() const
{
    return tr("Skip");
}

QString MenuBarDailyRecapPageActions::continueTitle() const
{
    return tr("Continue");
}

void MenuBarDailyRecapPageActions::setReveal(Action action, MenuBarDailyRecapReveal reveal)
{
    MenuBarDailyRecapReveal &stored
        = action == Action::Primary ? m_primary : action == Action::Secondary ? m_secondary : m_skip;
    // An unchanged reveal is not signalled; one signal covers all three actions.
    if (stored == reveal)
        return;
    stored = reveal;
    Q_EMIT revealChanged();
}

QList<MenuBarDailyRecapStagedMotion::Stage> MenuBarDailyRecapPageActions::revealStages()
{
    using Reveal = MenuBarDailyRecapReveal;
    // The delays add up, so the link follows the page's last stage by 0.24 s. The callbacks
    // capture this object, which must outlive any run of the stages. Hiding "Skip" is left to the
    // page.
    return {
        {0.12, [this] { setReveal(Action::Primary, Reveal::animated(true, 0.34, MenuBarDailyRecapCurve::Settle)); }},
        {0.12,
            [this] { setReveal(Action::Secondary, Reveal::animated(true, 0.30, MenuBarDailyRecapCurve::Settle)); }},
    };
}

void MenuBarDailyRecapPageActions::skip()
{
    if (m_skip.isVisible())
        Q_EMIT skipRequested();
}

void MenuBarDailyRecapPageActions::continueRecap()
{
    if (m_primary.isVisible())
        Q_EMIT continueRequested();
}

void MenuBarDailyRecapPageActions::learnMore()
{
    if (m_secondary.isVisible())
        Q_EMIT learnMoreRequested();
}

} // namespace quorvane
