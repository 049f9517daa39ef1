/*
 * Turns the code in a challenge link into a page and takes the visitor's acceptance from it. Both
 * handlers go through `challenge`, which reduces the stored challenge, the visitor's session and
 * their connection to one ChallengeStanding. That value decides the text, the button offered and
 * whether an accept writes. `challengeMarkup` and `factsMarkup` build the body from escaped text.
 * Apart from its refusals, an accept answers with a redirect, so `show` works out the standing
 * afresh.
 */
#include "challenge-page.h"

#include "account/website-sessions.h"
#include "challenges/web-challenges.h"
#include "social/web-connections.h"
#include "web-api/web-page.h"
#include "web-api/web-service-logging.h"

#include "challenges/quorvane-control-challenge-contract-error.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "control-model/protection/quorvane-social-display-name.h"
#include "foundation/logging.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// How the visitor relates to the challenger. Hidden is a known pair whose connection is not
// active; NotConnected is the one standing in which `accept` writes.
enum class ChallengeStanding { SignedOut, Challenger, Hidden, Connected, NotConnected };

// Gathered inside a transaction and used after it has ended. The visitor is empty exactly when the
// standing is SignedOut, so code for the other standings may read it unchecked.
struct Challenge {
    WebChallengePreview preview;
    QString path;
    std::optional<WebsiteVisitor> visitor;
    ChallengeStanding standing = ChallengeStanding::SignedOut;
};

// Turns down a code such as "ab-c", for its hyphen, before it reaches a query or a link.
bool isChallengePageCode(const QString &slug)
{
    static const QRegularExpression shape(u"^[A-Za-z0-9]{1,64}$"_s);
    return shape.match(slug).hasMatch();
}

// Gives none for a malformed code as well as an unknown one, so callers answer both alike. Call it
// inside a transaction, as its lookups require.
std::optional<Challenge> challenge(
    WebServiceDatabase &database, const QString &origin, const WebServiceRequest &request, Date now)
{
    const QString slug = request.pathParameter(1);
    if (!isChallengePageCode(slug))
        return std::nullopt;
    std::optional<WebChallengePreview> preview = WebChallenges::find(database, origin, slug);
    if (!preview)
        return std::nullopt;
    Challenge found {.preview = std::move(*preview),
        .path = u"/challenge/"_s + slug,
        .visitor = WebsiteSessions::visitor(database, request, now)};
    if (!found.visitor)
        return found;
    const QString &challengerID = found.preview.challenger.id;
    // The challenger is singled out first, as the connection checks concern two different
    // accounts. Active is tested before known, so a pair that is both counts as Connected, not
    // Hidden.
    if (found.visitor->accountID == challengerID)
        found.standing = ChallengeStanding::Challenger;
    else if (WebConnections::isActive(database, challengerID, found.visitor->accountID))
        found.standing = ChallengeStanding::Connected;
    else
        found.standing = WebConnections::isKnownPair(database, challengerID, found.visitor->accountID)
            ? ChallengeStanding::Hidden
            : ChallengeStanding::NotConnected;
    return found;
}

WebServiceAnswer unknownChallenge()
{
    return WebPage::notice(404, u"Challenge not found \u00b7 Quorvane", u"This challenge link doesn\u2019t work",
        u"It may be mistyped, or the person who shared it deleted their account. Ask them for a new link."_s);
}

QString unlockText(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"With an accountability partner\u2019s code"_s;
    case QuorvaneOverrideMethod::LongWait:
        return u"After a long wait"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"Unavailable"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"No way out"_s;
    }
    Q_UNREACHABLE();
}

/// The facts of the challenge, read by the app's own strict rules; the summary lines stand in for a preset that
/// those rules no longer read.
QString factsMarkup(const WebChallengePreview &preview)
{
    QList<std::pair<QString, QString>> rows;
    try {
        // Decoding comes before the first row is added: when it throws, the catch blocks fill an
        // empty list from the summary alone.
        const auto preset = decodeValue<QuorvaneControlChallengePresetV1>(
            preview.preset.document, QuorvaneAccountAPIClient::decoder().dateCoding());
        // Lists the domains in full, where the summary line stops after three names.
        if (const auto *sites = preset.targets.macosTargets(); sites && !sites->domains.isEmpty())
            rows.append({u"Sites"_s, sites->domains.join(u", "_s)});
        const QStringList details = preview.preset.details();
        // Finds the schedule line by skipping the sites line: from "Limits a.com" and "Mon, Tue,
        // all day" it takes the second. The prefix must stay in step with `sitesLine`, or the
        // sites would appear under When.
        if (const auto when = std::find_if(
                details.begin(), details.end(), [](const QString &line) { return !line.startsWith(u"Limits "_s); });
            when != details.end())
            rows.append({u"When"_s, *when});
        rows.append({u"Unlock"_s, unlockText(preset.overrideMethod)});
    } catch (const QuorvaneControlChallengeContractError &) {
        for (const QString &line : preview.summary.details)
            rows.append({u"About"_s, line});
    } catch (const DecodingError &) {
        for (const QString &line : preview.summary.details)
            rows.append({u"About"_s, line});
    }
    if (rows.isEmpty())
        return {};
    QString markup = u"<dl class=\"facts\" id=\"challenge-facts\" aria-label=\"The challenge\">"_s;
    for (const auto &[term, value] : rows)
        markup += u"<dt>%1</dt><dd>%2</dd>"_s.arg(WebPage::escaped(term), WebPage::escaped(value));
    return markup + u"</dl>"_s;
}

QString challengeMarkup(const Challenge &found)
{
    const QString name = WebPage::escaped(found.preview.challenger.name);
    const QString shortName = WebPage::escaped(QuorvaneSocialDisplayName::shortName(found.preview.challenger.name));
    const QString control = WebPage::escaped(found.preview.summary.name);
    QString markup = u"<p class=\"eyebrow\">Challenge</p><h1 id=\"title\">%1 challenges you to take on "
                     u"\u201c%2\u201d</h1>%3"_s.arg(name, control, factsMarkup(found.preview));
    // Where a branch uses arg, it applies to the literal after the plus sign, not to the markup
    // built so far, so a percent sign in a challenge's name can't take a placeholder.
    switch (found.standing) {
    case ChallengeStanding::SignedOut:
        return markup
            + u"<p>Accepting connects you with %1 and opens your own copy of this control in Quorvane, which you "
              u"can adjust before committing.</p><div class=\"actions\"><a class=\"button primary\" "
              u"id=\"sign-in-to-accept\" href=\"%2\">Sign in to accept</a></div><p class=\"aside\">New to Quorvane? "
              u"<a href=\"/\" id=\"get-quorvane\">Here\u2019s how to get it running</a>.</p>"_s.arg(
                  shortName, WebPage::escaped(WebsiteSessions::signInAddress(found.path)));
    case ChallengeStanding::Challenger:
        return markup
            + u"<p id=\"own-challenge\">This is your challenge. Share the link with someone you want to take it on "
              u"with you.</p>"_s;
    case ChallengeStanding::Hidden:
        return markup
            + u"<p id=\"hidden\">You and %1 were connected before and the connection was hidden, so this challenge "
              u"can\u2019t be accepted.</p>"_s.arg(name);
    case ChallengeStanding::NotConnected:
        return markup
            + u"<p>Accepting connects you with %1 and opens your own copy of this control in Quorvane, which you "
              u"can adjust before committing.</p><form method=\"post\" action=\"%2\" class=\"actions\">"
              u"<button type=\"submit\" class=\"button primary\" id=\"accept\">Accept challenge</button></form>"_s.arg(
                  shortName, WebPage::escaped(found.path));
    case ChallengeStanding::Connected:
        // Reached after an accept and also by a visitor who was connected already. The app link
        // carries the code itself, so it doesn't rely on a pending challenge.
        return markup
            + u"<p class=\"message success banner\" id=\"connected\">You\u2019re connected with %1.</p><p>Quorvane "
              u"opens "
              u"your own copy of \u201c%2\u201d, ready to finish: adjust it if you like, then commit.</p>"
              u"<div class=\"actions\"><a class=\"button primary\" id=\"open-in-quorvane\" href=\"%3\">Open in "
              u"Quorvane</a></div><p class=\"aside\">Quorvane needs to be set up and signed in with the same "
              u"e-mail address. Don\u2019t have it yet? <a href=\"/\" id=\"get-quorvane\">Here\u2019s how to get it "
              u"running</a>.</p>"_s.arg(name, control,
                  WebPage::escaped(u"quorvane://challenge/"_s
                      + QString::fromLatin1(QUrl::toPercentEncoding(found.preview.link.slug))));
    }
    Q_UNREACHABLE();
}

} // namespace

ChallengePage::ChallengePage(WebServiceContext &context)
    : m_context(context)
{
}

void ChallengePage::install(WebServiceRoutes &routes)
{
    // The group captures the code that `challenge` reads as path parameter 1; the final slash is
    // optional. The handlers hold `this`, so the page must outlive the routes that call them.
    routes.get(R"(/challenge/([^/]+)/?)", [this](const WebServiceRequest &request) { return show(request); });
    routes.post(R"(/challenge/([^/]+)/?)", [this](const WebServiceRequest &request) { return accept(request); });
}

WebServiceAnswer ChallengePage::show(const WebServiceRequest &request)
{
    const std::optional<Challenge> found = m_context.database.transaction([&](WebServiceDatabase &database) {
        return challenge(database, m_context.origin, request, m_context.clock.now());
    });
    if (!found)
        return unknownChallenge();
    return WebServiceAnswer::html(200,
        WebPage::sitePage(u"\u201c%1\u201d challenge \u00b7 Quorvane"_s.arg(found->preview.summary.name),
            challengeMarkup(*found), WebsiteSessions::stateMarkup(found->visitor, found->path)));
}

WebServiceAnswer ChallengePage::accept(const WebServiceRequest &request)
{
    // Comes before the transaction, because a browser may send the visitor's session along with a
    // form that another site submits.
    if (!WebsiteSessions::isFromOwnPage(request))
        return WebPage::notice(403, u"Challenge not accepted \u00b7 Quorvane",
            u"This accept didn\u2019t come from Quorvane",
            u"Nothing was changed. Open the challenge link and accept it there."_s);
    const Date now = m_context.clock.now();
    enum class Outcome { Unknown, SignedOut, Accepted, Unchanged };
    QString path;
    const Outcome outcome = m_context.database.transaction([&](WebServiceDatabase &database) {
        const std::optional<Challenge> found = challenge(database, m_context.origin, request, now);
        if (!found)
            return Outcome::Unknown;
        // Set before the returns below, because the SignedOut and Unchanged answers redirect with
        // it too.
        path = found->path;
        if (!found->visitor)
            return Outcome::SignedOut;
        // Covers the challenger, a hidden pair and a repeated click, which finds the pair already
        // connected. They are redirected without a write, and the page explains their standing. It
        // also keeps from `WebChallenges::accept` the cases that it refuses by throwing.
        if (found->standing != ChallengeStanding::NotConnected)
            return Outcome::Unchanged;
        (void)WebChallenges::accept(database, m_context.origin, found->preview.link.slug, found->visitor->accountID);
        return Outcome::Accepted;
    });
    switch (outcome) {
    case Outcome::Unknown:
        return unknownChallenge();
    case Outcome::SignedOut:
        return WebServiceAnswer::seeOther(WebsiteSessions::signInAddress(path).toStdString());
    case Outcome::Accepted:
        // "/challenge/abc" splits into an empty section, "challenge" and "abc", so the part from
        // section 2 on is the code.
        logInfo(lcWebService(), "challenge_accepted_on_website", {{"challenge", path.section(u'/', 2)}});
        [[fallthrough]];
    case Outcome::Unchanged:
        return WebServiceAnswer::seeOther(path.toStdString());
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
