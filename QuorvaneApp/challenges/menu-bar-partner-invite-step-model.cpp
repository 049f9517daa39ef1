/*
 * Holds what the invite step shows and turns it into display text on demand. The composer pushes
 * in the link, the refresh flag and the last check's message; each setter stores a changed value
 * and then emits, so handlers read the new state. What to show is worked out again from those
 * fields at each read, with link changes signalled apart from status changes. Sharing is only
 * reported to telemetry here.
 */
#include "challenges/menu-bar-partner-invite-step-model.h"

#include "challenges/quorvane-website-link.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarPartnerInviteStepModel::MenuBarPartnerInviteStepModel(
    QuorvaneOrigin website, QuorvaneTelemetry &telemetry, QObject *parent)
    : QObject(parent)
    , m_website(std::move(website))
    , m_telemetry(telemetry)
{
}

// Passing no link puts the step back to Loading. An equal link returns early, so bindings are not
// evaluated again for nothing.
void MenuBarPartnerInviteStepModel::setInviteLink(std::optional<QuorvaneSocialLink> link)
{
    assertMainThread();
    if (m_link == link)
        return;
    m_link = std::move(link);
    Q_EMIT contentChanged();
}

void MenuBarPartnerInviteStepModel::setRefreshing(bool isRefreshing)
{
    assertMainThread();
    if (m_isRefreshing == isRefreshing)
        return;
    m_isRefreshing = isRefreshing;
    Q_EMIT statusChanged();
}

// An empty string still counts as a message and gives a blank status line; only std::nullopt
// brings back the refreshing or idle text.
void MenuBarPartnerInviteStepModel::setStatusMessage(std::optional<QString> message)
{
    assertMainThread();
    if (m_statusMessage == message)
        return;
    m_statusMessage = std::move(message);
    Q_EMIT statusChanged();
}

// The URL is checked against the path built from the link's own slug: slug "abc" must match
// "/join/abc" on m_website. A loaded link that does not match gives LinkFailure, not Loading.
MenuBarPartnerInviteStepModel::Content MenuBarPartnerInviteStepModel::content() const
{
    if (!m_link)
        return Content::Loading;
    return QuorvaneWebsiteLink::trusted(m_link->url, m_website, u"/join/"_s + m_link->slug) ? Content::Invite
                                                                                           : Content::LinkFailure;
}

// m_link can be read without a check because showsInvite() is true only when a link is set. A link
// that failed the check in content() is therefore never handed to QML.
QString MenuBarPartnerInviteStepModel::link() const
{
    return showsInvite() ? m_link->url : QString();
}

// The order sets the priority: a message hides the refreshing text, and the instruction appears
// only when neither is present.
QString MenuBarPartnerInviteStepModel::statusText() const
{
    if (m_statusMessage)
        return *m_statusMessage;
    if (m_isRefreshing)
        return u"Checking partner status..."_s;
    return u"Ask them to scan the QR or share the invite link. They\u2019ll only need Quorvane to accept."_s;
}

// Must stay the exact opposite of the two early returns in statusText(), or the instruction would
// be drawn in the wrong colour.
bool MenuBarPartnerInviteStepModel::isIdleInstruction() const
{
    return !m_statusMessage && !m_isRefreshing;
}

QString MenuBarPartnerInviteStepModel::cardSymbol() const
{
    return u"person.badge.key.fill"_s;
}

QString MenuBarPartnerInviteStepModel::cardTitle() const
{
    return u"Accountability partner"_s;
}

QString MenuBarPartnerInviteStepModel::cardDetail() const
{
    return u"A code from a friend, partner, or relative you invite unlocks extra time."_s;
}

QString MenuBarPartnerInviteStepModel::inviteLead() const
{
    return u"Invite in seconds."_s;
}

QString MenuBarPartnerInviteStepModel::loadingText() const
{
    return u"Invite link is loading. Try again in a moment."_s;
}

QString MenuBarPartnerInviteStepModel::linkFailureText() const
{
    return u"This invite link can\u2019t be shown. Try again in a moment."_s;
}

QString MenuBarPartnerInviteStepModel::codeName() const
{
    return u"Invite QR code"_s;
}

QString MenuBarPartnerInviteStepModel::shareTitle() const
{
    return u"Share invite"_s;
}

QString MenuBarPartnerInviteStepModel::shareSymbol() const
{
    return u"square.and.arrow.up"_s;
}


void MenuBarPartnerInviteStepModel::reportShareStarted()
{
    assertMainThread();
    m_telemetry.capture(QuorvaneTelemetryEventName::SocialLinkShareStarted, QuorvaneTelemetrySurface::ControlComposer);
}

} // namespace quorvane
