#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace quorvane::testing {

/// The desktop's web browser while it lives: every http and https address the application hands to the desktop
/// opens as a new tab through `openTab`, which answers the tab's target id.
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
    std::function<QString(const QUrl &)> m_openTab;
    QStringList m_openedTargets;
};

} // namespace quorvane::testing
