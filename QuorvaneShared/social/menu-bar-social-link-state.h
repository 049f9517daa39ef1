#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

namespace quorvane {

/// Where the invite link stands: still loading, ready to share, or failed with a message to show. The social
/// model produces it; the invite tray shows it.
struct MenuBarSocialLinkState {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialLinkState)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT FINAL)
    Q_PROPERTY(bool isReady READ isReady CONSTANT FINAL)
    Q_PROPERTY(bool isFailed READ isFailed CONSTANT FINAL)
    /// The link to share, as text; empty unless ready.
    Q_PROPERTY(QString link READ link CONSTANT FINAL)
    /// The sentence to show; empty unless failed.
    Q_PROPERTY(QString message MEMBER message CONSTANT FINAL)
public:
    enum class Phase { Loading, Ready, Failed };

    Phase phase = Phase::Loading;
    QUrl url;
    QString message;

    [[nodiscard]] static MenuBarSocialLinkState loading() { return {}; }
    [[nodiscard]] static MenuBarSocialLinkState ready(QUrl url) { return {Phase::Ready, std::move(url), {}}; }
    [[nodiscard]] static MenuBarSocialLinkState failed(QString message)
    {
        return {Phase::Failed, {}, std::move(message)};
    }

    [[nodiscard]] bool isLoading() const { return phase == Phase::Loading; }
    [[nodiscard]] bool isReady() const { return phase == Phase::Ready; }
    [[nodiscard]] bool isFailed() const { return phase == Phase::Failed; }
    [[nodiscard]] QString link() const { return isReady() ? url.toString(QUrl::FullyEncoded) : QString(); }

    friend bool operator==(const MenuBarSocialLinkState &, const MenuBarSocialLinkState &) = default;
};

} // namespace quorvane
