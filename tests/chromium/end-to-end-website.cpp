/*
 * Serves the blocked site and the blocked page from one httplib server on a free loopback port,
 * with the listening loop on a thread of its own. The constructor returns only once that loop
 * runs, and the destructor stops it before joining the thread. Handlers run off the test's thread,
 * so the load counter they share with it is atomic. One handler captures `this`, so the object
 * must stay where it was built.
 */
#include "end-to-end-website.h"

#include <httplib.h>

#include <stdexcept>

namespace quorvane::testing {

namespace {

constexpr auto sitePage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Watch</title></head>
<body><p>A site to keep away from.</p></body></html>
)html";

// The payload's Base64 stands in the query as it is: "+" must not become a space, so no URLSearchParams.
constexpr auto blockedPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Blocked</title></head>
<body><p id="state">Blocked</p>
<script>
"use strict";
function payload() {
  for (const piece of location.search.slice(1).split("&")) {
    if (piece.startsWith("payload=")) {
      const text = atob(decodeURIComponent(piece.slice("payload=".length)));
      return JSON.parse(new TextDecoder().decode(Uint8Array.from(text, (c) => c.charCodeAt(0))));
    }
  }
  throw new Error("no payload");
}
async function startSession() {
  const request = payload();
  const body = JSON.stringify({kind: "startSession", requestID: request.requestID});
  for (;;) {
    try {
      const answer = await fetch(request.interruptionActionURL,
        {method: "POST", headers: {"Content-Type": "application/json"}, body: body});
      if (answer.ok) {
        document.getElementById("state").textContent = "Session started";
        return;
      }
    } catch (error) {
      // The endpoint may not listen yet; the next attempt tells.
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}
startSession();
</script>
</body></html>
)html";

} // namespace

EndToEndWebsite::EndToEndWebsite()
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->Get("/watch", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(sitePage, "text/html; charset=utf-8");
    });
    m_server->Get("/shield/v1", [this](const httplib::Request &, httplib::Response &response) {
        ++m_blockedPageLoads;
        // A cached copy would show the page without a request, and that load would not be counted.
        response.set_header("Cache-Control", "no-store");
        response.set_content(blockedPage, "text/html; charset=utf-8");
    });
    // Browsers hold idle connections open; the short limit frees the server's workers from them
    // soon.
    m_server->set_keep_alive_timeout(1);
    // Binding apart from listening makes the port known before the thread starts, so the URLs can
    // be built as soon as the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists: a constructor that throws gets no destructor call, and
    // destroying a joinable thread would end the process.
    if (m_port <= 0)
        throw std::runtime_error("the test website could not listen on loopback");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Stopping works only once the loop runs.
    while (!m_server->is_running())
        std::this_thread::yield();
}

EndToEndWebsite::~EndToEndWebsite()
{
    // The thread returns only when the listening loop ends, so joining first would wait forever.
    m_server->stop();
    m_thread.join();
}

QString EndToEndWebsite::siteDomain()
{
    return QStringLiteral("localhost");
}

QUrl EndToEndWebsite::siteURL() const
{
    return QUrl(QStringLiteral("http://localhost:%1/watch").arg(m_port));
}

QString EndToEndWebsite::websiteOrigin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

} // namespace quorvane::testing
