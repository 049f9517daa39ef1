#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"

#include <QString>

#include <exception>
#include <set>

namespace quorvane {

// The rules the hub applies before anything leaves the process. They are constant tables and cheap checks, safe
// to call from any thread.

/// Every value passes its kind's rule: integers and numbers 0 or more (negative zero included, never NaN or
/// infinite), tokens of 1 to 64 user-perceived characters of ASCII letters, digits, "_" and "-".
[[nodiscard]] bool hasValidValues(const QuorvaneTelemetryProperties &properties);

/// The keys an event may carry; null for an event the program may never capture.
[[nodiscard]] const std::set<QuorvaneTelemetryPropertyKey> *allowedPropertyKeys(QuorvaneTelemetryEventName name);

/// The exact tokens two permission events demand; every other event demands nothing.
[[nodiscard]] bool meetsRequiredValues(QuorvaneTelemetryEventName name, const QuorvaneTelemetryProperties &properties);

/// Lower case, every user-perceived character that is not a letter or a number (in any script) turned into "_",
/// at most 64 characters. May be empty.
[[nodiscard]] QString normalizedToken(const QString &text);

/// The normalised name of the error's dynamic type, without its namespace.
[[nodiscard]] QString normalizedTypeName(const std::exception &error);

/// Trimmed of white space and line breaks at both ends and cut to 256 user-perceived characters.
[[nodiscard]] QString normalizedExceptionMessage(const QString &message);

/// 1 to 128 ASCII letters, digits, "_" and "-": the only user identifiers that reach analytics.
[[nodiscard]] bool isValidTelemetryUserID(const QString &userID);

} // namespace quorvane
