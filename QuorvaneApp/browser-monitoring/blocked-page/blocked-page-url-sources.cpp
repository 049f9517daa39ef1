/*
 * Gathers launch arguments and environment at the moment of the call; a QCoreApplication must
 * already exist, and `website` stays null.
 */
#include "blocked-page-url-sources.h"

#include <QCoreApplication>

namespace quorvane {

BlockedPageURLSources BlockedPageURLSources::current(QString websiteOrigin)
{
    return BlockedPageURLSources {.arguments = QCoreApplication::arguments(),
        .environment = QProcessEnvironment::systemEnvironment(),
        .websiteOrigin = std::move(websiteOrigin)};
}

} // namespace quorvane
