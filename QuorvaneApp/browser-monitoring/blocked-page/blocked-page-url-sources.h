#pragma once

#include "web-api/service/web-service-readiness.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvane {

/// What the blocked page's base URL is chosen from, in order: the first "--website-origin=" launch argument, the
/// first "--blocked-page-website-url=" one, a non-empty "QUORVANE_BLOCK_WEBSITE", then the website origin.
struct BlockedPageURLSources {
    QStringList arguments {};
    QProcessEnvironment environment {};
    /// The website origin's text, resolved once for the life of the process.
    QString websiteOrigin {};
    /// Brought up before a tab is sent to the page, when the website is the local web service; else none.
    std::shared_ptr<WebServiceReadiness> website {};
};

} // namespace quorvane
