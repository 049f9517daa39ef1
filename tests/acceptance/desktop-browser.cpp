/*
 * Catches the web addresses handed to the desktop by two routes and turns both into openUrl calls,
 * each adding one answer to the list of targets. Qt's desktop services call the slot directly,
 * while a launched xdg-open appends a line to a temporary file that a watcher reports. The URL
 * handlers and the PATH belong to the whole process, so the destructor gives them back.
 */
#include "desktop-browser.h"

#include <QDesktopServices>
#include <QFile>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

QString requestsPath(const QTemporaryDir &folder)
{
    return folder.filePath(u"requests"_s);
}

} // namespace

DesktopBrowser::DesktopBrowser(std::function<QString(const QUrl &)> openTab)
    : m_openTab(std::move(openTab))
    , m_previousPath(qgetenv("PATH"))
{
    QDesktopServices::setUrlHandler(u"http"_s, this, "openUrl");
    QDesktopServices::setUrlHandler(u"https"_s, this, "openUrl");

    // The file has to exist before the watcher below is given its path, as QFileSystemWatcher
    // cannot watch a missing file.
    QFile requests(requestsPath(m_handlerFolder));
    (void)requests.open(QIODevice::WriteOnly);
    requests.close();
    QFile handler(m_handlerFolder.filePath(u"xdg-open"_s));
    if (handler.open(QIODevice::WriteOnly)) {
        handler.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + requestsPath(m_handlerFolder).toUtf8() + "'\n"));
        handler.close();
        handler.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", m_handlerFolder.path().toUtf8() + ':' + m_previousPath);
    m_requestsWatcher.addPath(requestsPath(m_handlerFolder));
    connect(&m_requestsWatcher, &QFileSystemWatcher::fileChanged, this, &DesktopBrowser::readRequests);
}

DesktopBrowser::~DesktopBrowser()
{
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    qputenv("PATH", m_previousPath);
}

void DesktopBrowser::openUrl(const QUrl &url)
{
    m_openedTargets.append(m_openTab(url));
}

void DesktopBrowser::readRequests()
{
    QFile requests(requestsPath(m_handlerFolder));
    if (!requests.open(QIODevice::ReadOnly) || !requests.seek(m_requestsRead))
        return;
    const QByteArray written = requests.readAll();
    // Whole lines only: the handler may be writing the next one.
    const qsizetype end = written.lastIndexOf('\n') + 1;
    // From "a\nb" only the first 2 bytes are taken and "b" is read again next time; without a
    // newline, end is 0.
    m_requestsRead += end;
    for (const QByteArray &line : written.first(end).split('\n')) {
        if (!line.isEmpty())
            openUrl(QUrl(QString::fromUtf8(line), QUrl::StrictMode));
    }
}

} // namespace quorvane::testing
