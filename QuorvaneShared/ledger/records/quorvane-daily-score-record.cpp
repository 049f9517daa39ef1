/*
 * Builds the keys that identify a score record and converts the record to and from JSON. The
 * member functions take the date encoding as a parameter, while the free to_json and from_json
 * hooks use its default.
 */
#include "quorvane-daily-score-record.h"

#include "foundation/json-coding.h"

namespace quorvane {

QString QuorvaneDailyScoreRecord::id() const
{
    return rawValue(input.formulaVersion) + u'-' + dayKey;
}

QString QuorvaneDailyScoreRecord::platformDayKey() const
{
    // Leaves out the generation, so a v2 and a v3 record of one platform and day share this key
    // although their id() differs.
    return rawValue(platform(input.formulaVersion)) + u'-' + dayKey;
}

bool QuorvaneDailyScoreRecord::isGenerationThree() const
{
    return generation(input.formulaVersion) == 3;
}

Json QuorvaneDailyScoreRecord::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "dayKey", dayKey);
    // Fields holding dates are written with `coding` passed on explicitly; reading must use the
    // same encoding to get the same dates back.
    json["dayInterval"] = dayInterval.toJson(coding);
    encode(json, "timeZoneIdentifier", timeZoneIdentifier);
    encode(json, "weekKey", weekKey);
    encode(json, "input", input);
    encode(json, "result", result);
    encode(json, "journeyAggregates", journeyAggregates);
    json["sourceUpdatedAt"] = encodeDate(sourceUpdatedAt, coding);
    json["finalizedAt"] = encodeDate(finalizedAt, coding);
    return json;
}

QuorvaneDailyScoreRecord QuorvaneDailyScoreRecord::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    // Braced initializers run in written order, so with several bad fields the error names the
    // earliest one listed here.
    return QuorvaneDailyScoreRecord {.dayKey = decode<QString>(json, "dayKey"),
        .dayInterval = decodeDated<DateInterval>(json, "dayInterval", coding),
        .timeZoneIdentifier = decode<QString>(json, "timeZoneIdentifier"),
        .weekKey = decode<QString>(json, "weekKey"),
        .input = decode<QuorvaneDailyScoreInput>(json, "input"),
        .result = decode<QuorvaneDailyScoreResult>(json, "result"),
        .journeyAggregates = decode<QList<QuorvaneJourneyAggregate>>(json, "journeyAggregates"),
        .sourceUpdatedAt = decodeDate(json, "sourceUpdatedAt", coding),
        .finalizedAt = decodeDate(json, "finalizedAt", coding)};
}

void to_json(Json &json, const QuorvaneDailyScoreRecord &record)
{
    json = record.toJson();
}

void from_json(const Json &json, QuorvaneDailyScoreRecord &record)
{
    record = QuorvaneDailyScoreRecord::fromJson(json);
}

} // namespace quorvane
