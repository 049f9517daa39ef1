/*
 * Moves the process's storage into a temporary folder by rewriting environment variables, so code
 * that looks its folders up later lands there. The real socket places are pinned first, because
 * that step needs the runtime folder that the loop afterwards replaces. A folder that cannot be
 * made ends the process.
 */
#include "previews/preview-data-isolation.h"

#include "ledger/backup/quorvane-cloud-documents-container.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

[[noreturn]] void stopLaunch()
{
    std::fputs("Fatal error: Quorvane could not create an isolated preview defaults suite\n", stderr);
    std::fflush(stderr);
    // `_Exit` runs no destructors or exit handlers and need not flush streams, hence the explicit
    // flush above.
    std::_Exit(EXIT_FAILURE);
}

QString makePrivateFolder(const QString &root, const QString &name)
{
    const QString path = QDir(root).filePath(name);
    // Owner-only access is what the XDG specification demands of a runtime folder.
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        stopLaunch();
    return path;
}

/// The desktop's own sockets are named relative to the runtime folder; they keep their real place.
void pinSessionSockets(const QString &runtimeDirectory)
{
    if (runtimeDirectory.isEmpty())
        return;
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // With a runtime folder of /run/user/1000, "wayland-0" becomes "/run/user/1000/wayland-0"; an
    // absolute name already works from anywhere.
    if (!wayland.isEmpty() && QDir::isRelativePath(wayland))
        qputenv("WAYLAND_DISPLAY", QDir(runtimeDirectory).filePath(wayland).toLocal8Bit());
    // Without an address, D-Bus clients look for "bus" in the runtime folder, which is about to
    // change.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        const QString bus = QDir(runtimeDirectory).filePath(u"bus"_s);
        if (QFile::exists(bus))
            qputenv("DBUS_SESSION_BUS_ADDRESS", (u"unix:path="_s + bus).toLocal8Bit());
    }
}

} // namespace

PreviewDataIsolation::PreviewDataIsolation()
    : m_directory(QDir(QDir::tempPath()).filePath(u"quorvane-preview-XXXXXX"_s))
{
    if (!m_directory.isValid())
        stopLaunch();
    pinSessionSockets(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QString root = m_directory.path();
    const struct {
        const char *variable;
        const char16_t *folder;
    } redirections[] = {
        {"XDG_DATA_HOME", u"data"},
        {"XDG_CONFIG_HOME", u"config"},
        {"XDG_CACHE_HOME", u"cache"},
        {"XDG_STATE_HOME", u"state"},
        {"XDG_RUNTIME_DIR", u"runtime"},
        {QuorvaneCloudDocumentsContainer::environmentVariable, u"cloud-documents"},
    };
    for (const auto &redirection : redirections)
        qputenv(redirection.variable, makePrivateFolder(root, QString::fromUtf16(redirection.folder)).toLocal8Bit());
}

} // namespace quorvane
