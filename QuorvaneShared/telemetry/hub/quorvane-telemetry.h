#pragma once

#include "quorvane-telemetry-client.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvane {

/// The one entry point for telemetry. It enforces the fixed vocabulary before anything reaches the installed
/// client: an event that breaks the value rules, carries a key its event does not allow, lacks a required value or
/// may never be captured is dropped without a trace. Exceptions are always forwarded, with their texts normalised.
///
/// Any thread may call any operation. The lock guards only the client reference and the identified user; every
/// client call happens after it is released, so a slow client never holds up other callers.
class QuorvaneTelemetry {
public:
    /// Whether the user allows analytics sharing; asked from any thread.
    using SharingCheck = std::function<bool()>;

    /// A hub with the no-op client and no identified user.
    explicit QuorvaneTelemetry(SharingCheck isSharingEnabled);
    QuorvaneTelemetry(const QuorvaneTelemetry &) = delete;
    QuorvaneTelemetry &operator=(const QuorvaneTelemetry &) = delete;

    /// Replaces the client and identifies the stored user on it. The previous client gets no call, and the
    /// opt-in state is not forwarded: the installer configures the new client itself.
    void install(std::shared_ptr<QuorvaneTelemetryClient> client);

    void capture(QuorvaneTelemetryEventName name, QuorvaneTelemetrySurface surface,
        const QuorvaneTelemetryProperties &properties = {});
    /// Properties that break the value rules are replaced by none; the allowed-key table does not apply.
    void captureException(const std::exception &error, const QString &code, const QString &operation,
        QuorvaneTelemetrySurface surface, const std::optional<QString> &message = std::nullopt,
        std::optional<std::int64_t> errorCode = std::nullopt, const QuorvaneTelemetryProperties &properties = {});
    /// Ignored unless the identifier is 1 to 128 ASCII letters, digits, "_" and "-". A different identifier than
    /// the stored one resets the client first.
    void identify(const QString &userID);
    void reset();
    /// Enabling also identifies the stored user again.
    void setEnabled(bool enabled);
    /// Checks only the properties' validity: neither the opt-in nor the user.
    void setPersonProperties(const QuorvaneTelemetryPersonProperties &properties);
    /// Sends only valid properties, while sharing is allowed, for the identified user; answers whether it sent.
    [[nodiscard]] bool setPersonPropertiesForUser(
        const QuorvaneTelemetryPersonProperties &properties, const QString &userID);
    /// The first-seen record and the platform's last-observed date, for the identified user while sharing is
    /// allowed.
    void setPersonPropertiesOnce(QuorvaneTelemetryPlatform platform, Date firstObservedAt);
    void surfaceViewed(QuorvaneTelemetrySurface surface);

private:
    [[nodiscard]] std::shared_ptr<QuorvaneTelemetryClient> currentClient() const;

    const SharingCheck m_isSharingEnabled;
    mutable std::mutex m_lock;
    std::shared_ptr<QuorvaneTelemetryClient> m_client;
    std::optional<QString> m_identifiedUserID;
};

} // namespace quorvane
