/*
 * Turns the dashboard's nudge candidates into finished rows for the card. Both a state change and
 * a newly kept picture lead to takeCandidates(), which rebuilds the whole list and publishes it
 * only if it differs.
 */
#include "menu-bar-social-could-use-a-hand-model.h"

#include "control-model/protection/quorvane-social-display-name.h"
#include "telemetry/hub/quorvane-telemetry.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarSocialCouldUseAHandModel::MenuBarSocialCouldUseAHandModel(
    MenuBarSocialModel &model, MenuBarSocialAvatarPictures *pictures, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_pictures(pictures)
{
    connect(&model, &MenuBarSocialModel::stateChanged, this, &MenuBarSocialCouldUseAHandModel::takeCandidates);
    // An avatar gets an empty picture source until its fetch ends, so the rows must be built again
    // when a picture arrives.
    if (pictures)
        connect(pictures, &MenuBarSocialAvatarPictures::picturesChanged, this,
            &MenuBarSocialCouldUseAHandModel::takeCandidates);
    takeCandidates();
}

QString MenuBarSocialCouldUseAHandModel::title() const
{
    return u"Could use a hand"_s;
}

QString MenuBarSocialCouldUseAHandModel::subtitle() const
{
    return u"They missed a day, but their streak is still safe."_s;
}

QString MenuBarSocialCouldUseAHandModel::encourageTitle() const
{
    return u"Encourage"_s;
}

void MenuBarSocialCouldUseAHandModel::takeCandidates()
{
    QList<MenuBarSocialNudgeRow> rows;
    // Without a model or dashboard the list stays empty, which also hides the card.
    if (const QuorvaneSocialDashboard *dashboard = m_model ? m_model->dashboard() : nullptr) {
        for (const QuorvaneSocialNudgeCandidate &candidate : dashboard->nudgeCandidates) {
            rows.append({.id = candidate.profile.id,
                .shortName = QuorvaneSocialDisplayName::shortName(candidate.profile.name),
                .streakText = QString::number(candidate.currentStreak) + u"-day streak"_s,
                .message = candidate.encouragementMessage(),
                .encourageAccessibleName = u"Encourage "_s + candidate.profile.name,
                .avatar = MenuBarSocialAvatarLook::make(candidate.profile, m_pictures)});
        }
    }
    // Rows compare by value, avatar included. A picture for someone not listed therefore causes no
    // signal, while one for a listed friend changes pictureSource and does.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    Q_EMIT rowsChanged();
}

// Only records that sharing began; the row's message is shared elsewhere.
void MenuBarSocialCouldUseAHandModel::noteSharePresenting()
{
    if (m_model)
        m_model->telemetry().capture(
            QuorvaneTelemetryEventName::EncouragementShareStarted, QuorvaneTelemetrySurface::Social);
}

} // namespace quorvane
