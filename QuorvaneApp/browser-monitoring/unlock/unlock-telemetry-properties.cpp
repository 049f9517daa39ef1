/*
 * Describes an unlock attempt to telemetry without its domain or page address. The variant is
 * derived from the unlock method's raw value, so changing that value also changes what is
 * reported.
 */
#include "unlock-telemetry-properties.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString telemetrySnakeCase(QStringView text)
{
    QString token;
    // Leaves room for four added underscores; with more of them the string simply grows.
    token.reserve(text.size() + 4);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (character.isUpper()) {
            // Capitals are split one by one, with no grouping of acronyms: "aURL" gives "a_u_r_l".
            if (index > 0)
                token.append(u'_');
            token.append(character.toLower());
        } else {
            token.append(character);
        }
    }
    return token;
}

QuorvaneTelemetryProperties unlockAttemptTelemetryProperties(const FocusAllowedSessionRequest &request)
{
    const QString variant = request.kind == QuorvaneInterruptionFlowKind::OverLimit
        ? telemetrySnakeCase(rawValue(request.unlockMethod))
        : u"configured_stack"_s;
    return {{QuorvaneTelemetryPropertyKey::AttemptID,
                QuorvaneTelemetryPropertyValue::token(uuidString(request.id).toLower())},
        {QuorvaneTelemetryPropertyKey::Variant, QuorvaneTelemetryPropertyValue::token(variant)}};
}

} // namespace quorvane
