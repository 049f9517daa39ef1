/*
 * Shows the page behind an invite link and accepts the invite from its button. Both routes go
 * through invite, which turns the slug in the address into who invites, who is looking and how the
 * two stand to each other. show renders that standing as markup. accept works it out again inside
 * its own transaction before it writes anything, so a page left open in a browser decides nothing,
 * and then redirects to the invite or to sign-in. The object keeps no state between requests.
 */
#include "join-page.h"

#include "account/web-accounts.h"
#include "account/website-sessions.h"
#include "social/web-connections.h"
#include "web-api/web-page.h"
#include "web-api/web-service-logging.h"

#include "foundation/logging.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Where the visitor stands with the inviter. accept goes on to write for NotConnected, and for
// Connected when the inviter still looks for a partner; the other standings leave the database as
// it is.
enum class InviteStanding { SignedOut, Inviter, Hidden, Connected, NotConnected };

// Everything the page needs, read out in one go, so the markup can be built after the transaction
// has ended. The visitor is empty exactly when the standing is SignedOut.
struct Invite {
    QString slug;
    QString path;
    QString inviterName;
    std::optional<WebsiteVisitor> visitor;
    InviteStanding standing = InviteStanding::SignedOut;
    /// The inviter still looks for an accountability partner.
    bool isLookingForPartner = false;
    /// The visitor is the inviter's accountability partner.
    bool isVisitorPartner = false;
};

bool isInviteCode(const QString &slug)
{
    // "Ab3" passes, while "ab-3" and an empty slug fail and cause no account lookup. The
    // expression is static, so it is built once, at the first call.
    static const QRegularExpression shape(u"^[A-Za-z0-9]{1,64}$"_s);
    return shape.match(slug).hasMatch();
}

// Gives none both for a slug of the wrong form and for one no account owns, so callers answer the
// two alike.
std::optional<Invite> invite(WebServiceDatabase &database, const WebServiceRequest &request, Date now)
{
    const QString slug = request.pathParameter(1);
    if (!isInviteCode(slug))
        return std::nullopt;
    const std::optional<QString> inviterID = WebAccounts::accountWithInviteSlug(database, slug);
    if (!inviterID)
        return std::nullopt;
    Invite found {.slug = slug,
        .path = u"/join/"_s + slug,
        .inviterName = WebAccounts::profile(database, *inviterID).name,
        .visitor = WebsiteSessions::visitor(database, request, now)};
    // This is the inviter's partner, not the visitor's. One lookup serves both partner flags.
    const std::optional<QString> partner = WebConnections::partner(database, *inviterID);
    found.isLookingForPartner = !partner;
    // Without a visitor the default SignedOut stands, and there is no account ID for the
    // comparisons that follow.
    if (!found.visitor)
        return found;
    // An empty optional equals no ID, so an inviter without a partner gives false here.
    found.isVisitorPartner = partner == found.visitor->accountID;
    // The inviter is tested first because nobody is connected to themself: the lookups would find
    // no row and offer them an Accept button. After that, a pair that is known but not active can
    // only be a hidden one.
    if (found.visitor->accountID == *inviterID)
        found.standing = InviteStanding::Inviter;
    else if (WebConnections::isActive(database, *inviterID, found.visitor->accountID))
        found.standing = InviteStanding::Connected;
    else
        found.standing = WebConnections::isKnownPair(database, *inviterID, found.visitor->accountID)
            ? InviteStanding::Hidden
            : InviteStanding::NotConnected;
    return found;
}

WebServiceAnswer unknownInvite()
{
    return WebPage::notice(404, u"Invite not found \u00b7 Quorvane", u"This invite link doesn\u2019t work",
        u"It may be mistyped, or the person who shared it deleted their account. Ask them for their current link."_s);
}

// Escapes the name itself, so callers pass the invite as it was read and insert the result as
// finished markup.
QString partnerLine(const Invite &invite)
{
    return u"<p id=\"partner-offer\">%1 is looking for an accountability partner: accepting makes you theirs. The "
           u"partner code in your Social tab will unlock their protected controls.</p>"_s.arg(
               WebPage::escaped(invite.inviterName));
}

QString inviteMarkup(const Invite &invite)
{
    const QString name = WebPage::escaped(invite.inviterName);
    switch (invite.standing) {
    case InviteStanding::SignedOut:
        // Passing all values to one arg call fills the places in a single pass, so a name that
        // contains "%2" stays plain text. Chained calls would replace it with the next value.
        return u"<p class=\"eyebrow\">Invite</p><h1 id=\"title\">%1 invited you to connect on Quorvane</h1>"
               u"<p>Connected people cheer each other on: they see each other\u2019s streaks and XP in Quorvane\u2019s "
               u"Social tab.</p>%2<div class=\"actions\"><a class=\"button primary\" id=\"sign-in-to-accept\" "
               u"href=\"%3\">Sign in to accept</a></div><p class=\"aside\">New to Quorvane? <a href=\"/\" "
               u"id=\"get-quorvane\">Here\u2019s how to get it running</a>.</p>"_s.arg(name,
                   invite.isLookingForPartner ? partnerLine(invite) : QString(),
                   WebPage::escaped(WebsiteSessions::signInAddress(invite.path)));
    // No form here: connect refuses an inviter who accepts their own link.
    case InviteStanding::Inviter:
        return u"<p class=\"eyebrow\">Invite</p><h1 id=\"title\">This is your invite link</h1><p id=\"own-link\">Share "
               u"it with someone you want to connect with.</p>"_s;
    case InviteStanding::Hidden:
        return u"<p class=\"eyebrow\">Invite</p><h1 id=\"title\">This connection is hidden</h1><p id=\"hidden\">You "
               u"and %1 were connected before and the connection was hidden. It can\u2019t be added again.</p>"_s.arg(
                   name);
    // The two optional parts exclude each other: the first needs the visitor to be the inviter's
    // partner, the second needs the inviter to have none. If the partner is a third person, both
    // are empty. The inner texts fill their own "%1" before they go into the outer one.
    case InviteStanding::Connected:
        return u"<p class=\"eyebrow\">Invite</p><h1 id=\"title\">You\u2019re connected with %1</h1><p id=\"connected\">"
               u"%1 is in the Social tab of Quorvane, where you both see each other\u2019s streaks.</p>%2%3"
               u"<p class=\"aside\">Open Quorvane from its icon in the tray. Don\u2019t have it yet? <a href=\"/\" "
               u"id=\"get-quorvane\">Here\u2019s how to get it running</a>.</p>"_s.arg(name,
                   invite.isVisitorPartner
                       ? u"<p id=\"partner\">You\u2019re %1\u2019s accountability partner: the "
                         u"partner code in your Social tab unlocks their protected controls.</p>"_s.arg(name)
                       : QString(),
                   invite.isLookingForPartner ? partnerLine(invite)
                           + u"<form method=\"post\" action=\"%1\" class=\"actions\"><button type=\"submit\" "
                             u"class=\"button primary\" id=\"accept\">Become their partner</button></form>"_s.arg(
                                 WebPage::escaped(invite.path))
                                              : QString());
    // The form posts to the address the page was read from, where the POST route leads to accept.
    case InviteStanding::NotConnected:
        return u"<p class=\"eyebrow\">Invite</p><h1 id=\"title\">%1 invited you to connect on Quorvane</h1>"
               u"<p>Accept to connect with %1: you\u2019ll see each other\u2019s streaks and XP in Quorvane\u2019s "
               u"Social tab.</p>%2<form method=\"post\" action=\"%3\" class=\"actions\"><button type=\"submit\" "
               u"class=\"button primary\" id=\"accept\">Accept</button></form>"_s.arg(
                   name, invite.isLookingForPartner ? partnerLine(invite) : QString(), WebPage::escaped(invite.path));
    }
    // Each standing returns above. There is no default case, so a compiler that checks switches
    // can point out a standing added later.
    Q_UNREACHABLE();
}

} // namespace

JoinPage::JoinPage(WebServiceContext &context)
    : m_context(context)
{
}

void JoinPage::install(WebServiceRoutes &routes)
{
    // Both patterns allow a closing slash and capture the slug as path parameter 1. The handlers
    // capture this, so the page must live as long as the routes may call it.
    routes.get(R"(/join/([^/]+)/?)", [this](const WebServiceRequest &request) { return show(request); });
    routes.post(R"(/join/([^/]+)/?)", [this](const WebServiceRequest &request) { return accept(request); });
}

WebServiceAnswer JoinPage::show(const WebServiceRequest &request)
{
    // Name, partner and standing are read in one transaction, so they describe the same moment.
    const std::optional<Invite> found = m_context.database.transaction(
        [&](WebServiceDatabase &database) { return invite(database, request, m_context.clock.now()); });
    if (!found)
        return unknownInvite();
    return WebServiceAnswer::html(200,
        WebPage::sitePage(u"%1\u2019s invite \u00b7 Quorvane"_s.arg(found->inviterName), inviteMarkup(*found),
            WebsiteSessions::stateMarkup(found->visitor, found->path)));
}

WebServiceAnswer JoinPage::accept(const WebServiceRequest &request)
{
    // Tested before the database is touched, so a post from elsewhere changes nothing, even with a
    // signed-in visitor.
    if (!WebsiteSessions::isFromOwnPage(request))
        return WebPage::notice(403, u"Invite not accepted \u00b7 Quorvane",
            u"This accept didn\u2019t come from Quorvane",
            u"Nothing was changed. Open the invite link and accept it there."_s);
    const Date now = m_context.clock.now();
    enum class Outcome { Unknown, SignedOut, Accepted, Unchanged };
    // Filled inside the transaction and needed after it for the redirects. It stays empty for
    // Unknown, whose answer doesn't use it.
    QString path;
    const Outcome outcome = m_context.database.transaction([&](WebServiceDatabase &database) {
        const std::optional<Invite> found = invite(database, request, now);
        if (!found)
            return Outcome::Unknown;
        path = found->path;
        if (!found->visitor)
            return Outcome::SignedOut;
        // Inviter and Hidden stop here, because acceptInvite would throw for both. Redirecting
        // them instead lets the page explain the standing.
        if (found->standing != InviteStanding::NotConnected && found->standing != InviteStanding::Connected)
            return Outcome::Unchanged;
        // The invite was found by this slug in the same transaction, so the account is there to
        // dereference.
        const std::optional<QString> inviterID = WebAccounts::accountWithInviteSlug(database, found->slug);
        // For a connected pair, accepting can still make the visitor the partner. Once the inviter
        // has one, a second press ends here and is not logged as an accept.
        if (found->standing == InviteStanding::Connected && !found->isLookingForPartner)
            return Outcome::Unchanged;
        (void)WebConnections::acceptInvite(database, *inviterID, found->visitor->accountID);
        return Outcome::Accepted;
    });
    switch (outcome) {
    case Outcome::Unknown:
        return unknownInvite();
    case Outcome::SignedOut:
        return WebServiceAnswer::seeOther(WebsiteSessions::signInAddress(path).toStdString());
    case Outcome::Accepted:
        // Logged after the transaction has returned. The case then falls through, since Accepted
        // and Unchanged share the redirect to the invite page.
        logInfo(lcWebService(), "invite_accepted_on_website");
        [[fallthrough]];
    case Outcome::Unchanged:
        return WebServiceAnswer::seeOther(path.toStdString());
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
