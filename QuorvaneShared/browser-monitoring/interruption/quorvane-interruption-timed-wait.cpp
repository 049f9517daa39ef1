/*
 * Turns an optional end date into a wait state and carries that state to and from JSON. The writer
 * passes status and deadline on as they stand, while the reader lets the status decide whether the
 * deadline key has to be there. Both directions use one key constant, so they agree on the name.
 */
#include "quorvane-interruption-timed-wait.h"

#include "foundation/json-coding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr std::string_view deadlineKey = "endsAtEpochMilliseconds";

} // namespace

QuorvaneInterruptionTimedWait QuorvaneInterruptionTimedWait::endingAt(std::optional<Date> endsAt)
{
    if (!endsAt)
        return {};
    // An end at Unix second 12.5 becomes 12500.0.
    return QuorvaneInterruptionTimedWait {
        .status = Status::Started, .endsAtEpochMilliseconds = endsAt->unixSeconds() * 1000.0};
}

void to_json(Json &json, const QuorvaneInterruptionTimedWait &wait)
{
    json = Json::object();
    encode(json, "status", wait.status);
    encodeOptional(json, deadlineKey, wait.endsAtEpochMilliseconds);
}

void from_json(const Json &json, QuorvaneInterruptionTimedWait &wait)
{
    requireObject(json);
    switch (decode<QuorvaneInterruptionTimedWait::Status>(json, "status")) {
    case QuorvaneInterruptionTimedWait::Status::Started: {
        const double deadline = decode<double>(json, deadlineKey);
        // NaN compares false with everything, so the test against 0 alone would let it through, as
        // it would positive infinity.
        if (!std::isfinite(deadline) || deadline <= 0.0)
            throw DecodingError(DecodingError::Case::InvalidValue, toQString(deadlineKey),
                u"A started wait requires a finite positive deadline"_s);
        wait = QuorvaneInterruptionTimedWait {
            .status = QuorvaneInterruptionTimedWait::Status::Started, .endsAtEpochMilliseconds = deadline};
        return;
    }
    case QuorvaneInterruptionTimedWait::Status::NotStarted:
        if (presence(json, deadlineKey) != KeyPresence::Missing)
            throw DecodingError(DecodingError::Case::InvalidValue, toQString(deadlineKey),
                u"An unstarted wait must not contain a deadline"_s);
        // Assigning a default wait also clears a deadline the target held before.
        wait = QuorvaneInterruptionTimedWait {};
        return;
    }
}

} // namespace quorvane
