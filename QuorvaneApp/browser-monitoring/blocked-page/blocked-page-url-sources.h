#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quorvane {

/// What the blocked page's base URL is chosen from, in order: the first "--website-origin=" launch argument, the
/// first "--blocked-page-website-url=" one, a non-empty "QUORVANE_BLOCK_WEBSITE", then the website origin.
struct BlockedPageURLSources {
    QStringList arguments {};
    QProcessEnvironment environment {};
    /// The website origin's text, resolved once for the life of the process.
    QString websiteOrigin {};
};

} // namespace quorvane
