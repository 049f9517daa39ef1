#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace quorvane::testing {

/// The desktop's web browser while it lives: every http and https address the application hands to the desktop,
/// through Qt's desktop services or the desktop's `xdg-open` (a stand-in put first on the PATH, which exits as the
/// real one does when it found a browser), opens as a new tab through `openTab`, which answers the tab's target id.
class DesktopBrowser final : public QObject {
    Q_OBJECT
public:
    explicit DesktopBrowser(std::function<QString(const QUrl &)> openTab);
    ~DesktopBrowser() override;

    /// The targets of the tabs opened so far, in order.
    [[nodiscard]] const QStringList &openedTargets() const { return m_openedTargets; }

public Q_SLOTS:
    void openUrl(const QUrl &url);

private:
    /// Opens what the stand-in `xdg-open` was asked for since the last look.
    void readRequests();

    std::function<QString(const QUrl &)> m_openTab;
    QStringList m_openedTargets;
    QTemporaryDir m_handlerFolder;
    QByteArray m_previousPath;
    QFileSystemWatcher m_requestsWatcher;
    qint64 m_requestsRead = 0;
};

} // namespace quorvane::testing
