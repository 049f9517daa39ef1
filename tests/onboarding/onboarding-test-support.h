/*
 * Flattens telemetry records into lines of text, in recording order, so that a test can compare a
 * whole run with a list of strings.
 */
#pragma once

#include "telemetry/hub/quorvane-telemetry-record.h"

#include "foundation/raw-value-enum.h"

#include <QStringList>

namespace quorvane::testing {

/// The records as short lines: "onboarding_step_viewed step=welcome", "surface_viewed onboarding".
inline QStringList describeTelemetry(const QList<QuorvaneTelemetryRecord> &records)
{
    QStringList lines;
    for (const QuorvaneTelemetryRecord &record : records) {
        // A payload of any other kind adds no line, so the result can be shorter than the input.
        if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&record.payload)) {
            QString line = QString(rawValue(captured->event.name));
            // Properties appear in the container's own order, which expected strings must match; a
            // value without token text shows as "?".
            for (const auto &[key, value] : captured->event.properties.values)
                line += u' ' + QString(rawValue(key)) + u'=' + value.tokenText().value_or(QStringLiteral("?"));
            lines.append(line);
        } else if (const auto *viewed = std::get_if<QuorvaneTelemetryRecord::SurfaceViewed>(&record.payload)) {
            lines.append(QStringLiteral("surface_viewed ") + QString(rawValue(viewed->surface)));
        }
    }
    return lines;
}

} // namespace quorvane::testing
