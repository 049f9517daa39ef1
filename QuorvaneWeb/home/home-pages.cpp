/*
 * Serves two pages whose body text is fixed and whose one changing part is the visitor's sign-in
 * state. Each handler asks `stateMarkup` for that part, which looks up the session in the
 * database, and passes it with its constant body to the shared page frame. The work is done per
 * request, so signing in or out shows on the next load.
 */
#include "home-pages.h"

#include "account/website-sessions.h"
#include "web-api/web-page.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Ready-made markup, not plain text: a literal ampersand or less-than sign in new wording has to
// be written as an entity. Adjacent pieces are joined without a gap, so each break between words
// needs its space inside the quotes. The view owns nothing, which works because a string literal
// lasts as long as the program.
constexpr QStringView homeMarkup
    = u"<h1 id=\"title\">Keep your word about where your attention goes</h1>"
      u"<p>Quorvane lives in your tray. You write controls that limit or block the websites you choose, on a "
      u"schedule or until a date, decide what it costs to get past them (a wait, a breathing exercise, a reflection, "
      u"a minigame or a partner\u2019s code) and how hard they are to switch off once you\u2019ve signed them.</p>"
      u"<p>Every day gets a score, XP and a streak. Friends you connect with cheer you on, and an accountability "
      u"partner holds the code to the controls you want to be hardest to break.</p>"
      u"<section class=\"unlock\" aria-labelledby=\"get-running\"><h2 id=\"get-running\">Get it running</h2>"
      u"<ol class=\"steps-list\"><li>On Debian 12, in the folder of Quorvane\u2019s source, run "
      u"<code>bash scripts/run.sh</code>. It installs what is missing, builds the app, starts this website on your "
      u"computer and puts Quorvane in your tray.</li>"
      u"<li>Click the tray icon and sign in with your name and e-mail address.</li>"
      u"<li>Let Quorvane watch your browser (Chromium, Chrome, Edge, Brave or Opera) when it asks, then write your "
      u"first control.</li></ol>"
      u"<p>Got an invite or a challenge link? Open it once Quorvane is running and signed in: the link takes you the "
      u"rest of the way.</p></section>"
      u"<p class=\"aside\"><a href=\"/mission\" id=\"read-mission\">Read our mission</a></p>";

// The link at the end leads back to the home page, as that page's last link leads here.
constexpr QStringView missionMarkup
    = u"<p class=\"eyebrow\">Our mission</p><h1 id=\"title\">Your attention, where you meant to put it</h1>"
      u"<p>Attention is what a day is made of. Much of the web is built to take as much of it as it can; Quorvane is "
      u"built to help you give it where you decided to.</p>"
      u"<p>It doesn\u2019t ask you to give anything up. You choose what you want from the web and when, and "
      u"Quorvane keeps that choice for you at the moment it is hardest to keep: when the tab is already open. "
      u"Getting past a control costs what you decided it should: often a pause is all it "
      u"takes to remember why you wrote it.</p>"
      u"<p>Commitments hold better shared. A streak your friends can see, a challenge you take on together, a "
      u"partner whose code you\u2019d have to ask for: small, kind pressure, from people you chose.</p>"
      u"<p>Quorvane runs on your computer, and so does this website.</p>"
      u"<p class=\"aside\"><a href=\"/\" id=\"get-quorvane\">How to get Quorvane running</a></p>";

} // namespace

HomePages::HomePages(WebServiceContext &context)
    : m_context(context)
{
}

void HomePages::install(WebServiceRoutes &routes)
{
    // The handlers hold `this`, so this object must outlive the routes that call them.
    routes.get(R"(/)", [this](const WebServiceRequest &request) { return home(request); });
    // Accepts the address with or without a final slash. The same path is also written in
    // `missionPath`, in the link of the home markup and in `mission`, so a change has to reach
    // them all.
    routes.get(R"(/mission/?)", [this](const WebServiceRequest &request) { return mission(request); });
}

// The path names the page being shown and is passed on to the session code, so a new page must
// hand in its own.
QString HomePages::stateMarkup(const WebServiceRequest &request, QStringView path)
{
    // Only the session lookup needs the transaction; the visitor is copied out and the markup is
    // made after it ends.
    const std::optional<WebsiteVisitor> visitor = m_context.database.transaction([&](WebServiceDatabase &database) {
        return WebsiteSessions::visitor(database, request, m_context.clock.now());
    });
    return WebsiteSessions::stateMarkup(visitor, path);
}

WebServiceAnswer HomePages::home(const WebServiceRequest &request)
{
    return WebServiceAnswer::html(200, WebPage::sitePage(u"Quorvane", homeMarkup, stateMarkup(request, u"/")));
}

WebServiceAnswer HomePages::mission(const WebServiceRequest &request)
{
    return WebServiceAnswer::html(
        200, WebPage::sitePage(u"Our mission \u00b7 Quorvane", missionMarkup, stateMarkup(request, u"/mission")));
}

} // namespace quorvane
