#pragma once

#include "quorvane-backup-platform.h"

#include "foundation/json-coding.h"
#include "ledger/records/quorvane-score-json-value.h"

#include <QByteArray>

#include <concepts>
#include <cstdint>

namespace quorvane {

/// A payload codes its dates with the date coding of the document it sits in. One that holds tolerant record lists
/// may read from a `QuorvaneScoreJSONValue`, so that unreadable entries keep the digits of their numbers.
template <class Payload>
concept QuorvaneBackupPayload
    = std::equality_comparable<Payload> && requires(const Payload &payload, DateEncoding coding)
{
    {
        payload.toJson(coding)
        } -> std::same_as<Json>;
}
    && (requires(const QuorvaneScoreJSONValue &value, DateEncoding coding) {
           {
               Payload::fromJson(value, coding)
               } -> std::same_as<Payload>;
       } || requires(const Json &json, DateEncoding coding) {
           {
               Payload::fromJson(json, coding)
               } -> std::same_as<Payload>;
       });

namespace detail {

/// Pretty-printed with every object's keys in byte order, so that equal envelopes give equal files.
[[nodiscard]] QByteArray backupDocumentText(const Json &document);
/// The envelope's own members as typed JSON, and the payload member as it was read. Throws `DecodingError` when the
/// document is not an object or has no "payload".
struct BackupEnvelopeParts {
    Json header;
    const QuorvaneScoreJSONValue *payload = nullptr;
};
[[nodiscard]] BackupEnvelopeParts backupEnvelopeParts(const QuorvaneScoreJSONValue &document);

} // namespace detail

/// The whole content of a backup file: a versioned wrapper around any payload.
template <QuorvaneBackupPayload Payload> struct QuorvaneBackupEnvelope {
    /// The only version written, and the only one accepted on reading.
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    QuorvaneBackupPlatform platform = QuorvaneBackupPlatform::Macos;
    /// When the caller says the data was current.
    Date updatedAt;
    Payload payload;

    [[nodiscard]] Json toJson(DateEncoding coding) const
    {
        Json json = Json::object();
        json["payload"] = payload.toJson(coding);
        encode(json, "platform", platform);
        encode(json, "schemaVersion", schemaVersion);
        json["updatedAt"] = encodeDate(updatedAt, coding);
        return json;
    }

    /// All four keys are required. Throws `DecodingError`; the version and platform are not checked here.
    [[nodiscard]] static QuorvaneBackupEnvelope fromJson(const QuorvaneScoreJSONValue &document, DateEncoding coding)
    {
        const detail::BackupEnvelopeParts parts = detail::backupEnvelopeParts(document);
        const auto schemaVersion = decode<std::int64_t>(parts.header, "schemaVersion");
        const auto platform = decode<QuorvaneBackupPlatform>(parts.header, "platform");
        const Date updatedAt = decodeDate(parts.header, "updatedAt", coding);
        try {
            return QuorvaneBackupEnvelope {.schemaVersion = schemaVersion,
                .platform = platform,
                .updatedAt = updatedAt,
                .payload = decodePayload(*parts.payload, coding)};
        } catch (const DecodingError &error) {
            throw error.nestedIn("payload");
        }
    }

    friend bool operator==(const QuorvaneBackupEnvelope &, const QuorvaneBackupEnvelope &) = default;

private:
    static Payload decodePayload(const QuorvaneScoreJSONValue &value, DateEncoding coding)
    {
        if constexpr (requires { Payload::fromJson(value, coding); })
            return Payload::fromJson(value, coding);
        else
            return Payload::fromJson(value.toJson(), coding);
    }
};

} // namespace quorvane
