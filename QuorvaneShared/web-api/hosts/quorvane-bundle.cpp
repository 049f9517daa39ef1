/*
 * Fills the bundle description from four macros set by the build. A macro that is not defined
 * stops compilation, while one defined as empty text only leaves its entry out.
 */
#include "quorvane-bundle.h"

using namespace Qt::StringLiterals;

#if !defined(QUORVANE_BUNDLE_IDENTIFIER) || !defined(QUORVANE_MARKETING_VERSION) || !defined(QUORVANE_BUNDLE_VERSION)  \
    || !defined(QUORVANE_RELEASE_BUILD_NUMBER)
#error "The build defines the bundle's identity; see QuorvaneShared/web-api/CMakeLists.txt"
#endif

namespace quorvane {

QuorvaneBundle QuorvaneBundle::main()
{
    QuorvaneBundle bundle;
    const auto insert = [&bundle](const QString &key, const char *value) {
        if (const QString text = QString::fromUtf8(value); !text.isEmpty())
            bundle.infoDictionary.insert(key, text);
    };
    // An empty identifier leaves the optional unset, which isDevelopmentBundle treats as not being
    // a development bundle.
    if (const QString identifier = QString::fromUtf8(QUORVANE_BUNDLE_IDENTIFIER); !identifier.isEmpty())
        bundle.bundleIdentifier = identifier;
    insert(u"CFBundleShortVersionString"_s, QUORVANE_MARKETING_VERSION);
    insert(u"CFBundleVersion"_s, QUORVANE_BUNDLE_VERSION);
    insert(u"QVReleaseBuildNumber"_s, QUORVANE_RELEASE_BUILD_NUMBER);
    return bundle;
}

} // namespace quorvane
