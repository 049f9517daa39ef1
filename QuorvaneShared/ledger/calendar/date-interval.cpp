#include "date-interval.h"

namespace quorvane {

Json DateInterval::toJson(LedgerDateCoding coding) const
{
    Json json = Json::object();
    json["start"] = encodeLedgerDate(start, coding);
    encode(json, "duration", duration);
    return json;
}

DateInterval DateInterval::fromJson(const Json &json, LedgerDateCoding coding)
{
    requireObject(json);
    return DateInterval {
        .start = decodeLedgerDate(json, "start", coding), .duration = decode<double>(json, "duration")};
}

} // namespace quorvane
