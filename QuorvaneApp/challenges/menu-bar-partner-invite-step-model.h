#pragma once

#include "social/records/quorvane-social-link.h"
#include "web-api/hosts/quorvane-origin.h"

#include <QObject>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class QuorvaneTelemetry;

/// The composer's step that invites an accountability partner: the user's invite link as a QR code and a share,
/// and a line saying what to do or what the last partner check found. The composer owns the check and hands its
/// progress and result in; the step keeps nothing of its own.
class MenuBarPartnerInviteStepModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(Content content READ content NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsInvite READ showsInvite NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsLinkFailure READ showsLinkFailure NOTIFY contentChanged FINAL)
    /// The link drawn and shared; empty unless the invite shows.
    Q_PROPERTY(QString link READ link NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged FINAL)
    /// The idle instruction is drawn in the primary colour at 0.62, every other status in the secondary colour.
    Q_PROPERTY(bool isIdleInstruction READ isIdleInstruction NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString cardSymbol READ cardSymbol CONSTANT FINAL)
    Q_PROPERTY(QString cardTitle READ cardTitle CONSTANT FINAL)
    Q_PROPERTY(QString cardDetail READ cardDetail CONSTANT FINAL)
    Q_PROPERTY(QString inviteLead READ inviteLead CONSTANT FINAL)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT FINAL)
    Q_PROPERTY(QString linkFailureText READ linkFailureText CONSTANT FINAL)
    Q_PROPERTY(QString codeName READ codeName CONSTANT FINAL)
    Q_PROPERTY(QString shareTitle READ shareTitle CONSTANT FINAL)
    Q_PROPERTY(QString shareSymbol READ shareSymbol CONSTANT FINAL)
    Q_PROPERTY(int statusFadeDuration READ statusFadeDuration CONSTANT FINAL)
public:
    enum class Content { Loading, Invite, LinkFailure };
    Q_ENUM(Content)

    /// `website` is the origin whose "/join/<code>" links alone are shown.
    MenuBarPartnerInviteStepModel(QuorvaneOrigin website, QuorvaneTelemetry &telemetry, QObject *parent = nullptr);

    /// The social link of the dashboard the composer knows; none while nothing has loaded.
    void setInviteLink(std::optional<QuorvaneSocialLink> link);
    void setRefreshing(bool isRefreshing);
    /// The result of the composer's last partner check; none before a check and while one runs.
    void setStatusMessage(std::optional<QString> message);

    [[nodiscard]] Content content() const;
    [[nodiscard]] bool showsInvite() const { return content() == Content::Invite; }
    [[nodiscard]] bool showsLoading() const { return content() == Content::Loading; }
    [[nodiscard]] bool showsLinkFailure() const { return content() == Content::LinkFailure; }
    [[nodiscard]] QString link() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool isIdleInstruction() const;
    [[nodiscard]] QString cardSymbol() const;
    [[nodiscard]] QString cardTitle() const;
    [[nodiscard]] QString cardDetail() const;
    [[nodiscard]] QString inviteLead() const;
    [[nodiscard]] QString loadingText() const;
    [[nodiscard]] QString linkFailureText() const;
    [[nodiscard]] QString codeName() const;
    [[nodiscard]] QString shareTitle() const;
    [[nodiscard]] QString shareSymbol() const;
    [[nodiscard]] int statusFadeDuration() const { return 180; }

    /// Presenting the share picker.
    Q_INVOKABLE void reportShareStarted();

Q_SIGNALS:
    void contentChanged();
    void statusChanged();

private:
    QuorvaneOrigin m_website;
    QuorvaneTelemetry &m_telemetry;
    std::optional<QuorvaneSocialLink> m_link;
    bool m_isRefreshing = false;
    std::optional<QString> m_statusMessage;
};

} // namespace quorvane
