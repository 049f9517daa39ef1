#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
} // namespace httplib

namespace quorvane::testing {

/// The web as the end-to-end test needs it, served on one loopback port: a site to block at
/// "http://localhost:<port>/watch", and at "http://127.0.0.1:<port>/shield/v1" a stand-in for the product
/// website's blocked page. The stand-in reads its payload and asks the payload's action URL to start the session,
/// as JSON from script, so the browser sends a CORS preflight first; it asks again every 200 ms until the answer is
/// ok. Two host names for one server keep the blocked page off the blocked site.
class EndToEndWebsite {
public:
    EndToEndWebsite();
    ~EndToEndWebsite();
    EndToEndWebsite(const EndToEndWebsite &) = delete;
    EndToEndWebsite &operator=(const EndToEndWebsite &) = delete;

    /// The host name the blocked site answers to.
    [[nodiscard]] static QString siteDomain();
    [[nodiscard]] QUrl siteURL() const;
    /// The blocked page's website origin, "http://127.0.0.1:<port>".
    [[nodiscard]] QString websiteOrigin() const;

    /// How often the blocked page was served.
    [[nodiscard]] int blockedPageLoads() const { return m_blockedPageLoads.load(); }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_blockedPageLoads = 0;
};

} // namespace quorvane::testing
