/*
 * Writes and reads an interval as a JSON object whose start follows the caller's date encoding,
 * while the duration is a plain number in either encoding.
 */
#include "date-interval.h"

#include "foundation/json-coding.h"

namespace quorvane {

Json DateInterval::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    json["start"] = encodeDate(start, coding);
    encode(json, "duration", duration);
    return json;
}

DateInterval DateInterval::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return DateInterval {.start = decodeDate(json, "start", coding), .duration = decode<double>(json, "duration")};
}

} // namespace quorvane
