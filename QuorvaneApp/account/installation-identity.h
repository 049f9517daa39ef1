#pragma once

#include "web-api/hosts/quorvane-bundle.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// The two installation markers that tell this installation of the app from the one that stored the session.
///
/// | marker      | Linux value                                                                              |
/// |-------------|------------------------------------------------------------------------------------------|
/// | version     | the build's "CFBundleVersion", or "unknown"                                              |
/// | fingerprint | "development" when the executable runs from a CMake build tree (a "CMakeCache.txt" in    |
/// |             | its folder or a folder above); else the executable's absolute path, "#" and the lower-case |
/// |             | hex GNU build-id of the running executable; the path alone when it carries no build-id.  |
///
/// The build-id is a digest the linker writes over the executable's contents, so the fingerprint stays the same
/// while the installed file is the same build and changes when another build replaces it or the app is installed
/// elsewhere. A development build keeps one fingerprint, so rebuilding does not sign the developer out.
struct InstallationIdentity {
    QString version;
    QString fingerprint;

    /// The running process's markers.
    [[nodiscard]] static InstallationIdentity current();

    friend bool operator==(const InstallationIdentity &, const InstallationIdentity &) = default;
};

/// The bundle's "CFBundleVersion" when it is text; "unknown" otherwise.
[[nodiscard]] QString bundleVersion(const QuorvaneBundle &bundle);
/// The fingerprint of an executable at `executablePath` with the given GNU build-id.
[[nodiscard]] QString installationFingerprint(const QString &executablePath, const std::optional<QByteArray> &buildID);
/// The GNU build-id note of the running executable; none when the linker wrote none.
[[nodiscard]] std::optional<QByteArray> runningExecutableBuildID();

} // namespace quorvane
