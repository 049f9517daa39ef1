/*
 * Represents the state of a day's score and converts it to and from JSON with one key per case.
 * The factories keep kind and record in step: only finalized() supplies a record. Writing and
 * reading share one table of case keys, and reading checks the number of keys before it looks at
 * the payload.
 */
#include "quorvane-daily-score-state.h"

#include "foundation/json-coding.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A new Kind needs an entry here and a larger array size. Without the entry, caseKey() would run
// into Q_UNREACHABLE, which is undefined behaviour, and fromJson() would not recognise the key.
constexpr std::array<std::pair<QuorvaneDailyScoreState::Kind, std::string_view>, 4> caseKeys {
    {{QuorvaneDailyScoreState::Kind::Collecting, "collecting"},
        {QuorvaneDailyScoreState::Kind::PendingActivity, "pendingActivity"},
        {QuorvaneDailyScoreState::Kind::IneligibleNoControls, "ineligibleNoControls"},
        {QuorvaneDailyScoreState::Kind::Finalized, "finalized"}}};

std::string_view caseKey(QuorvaneDailyScoreState::Kind kind)
{
    for (const auto &[candidate, key] : caseKeys) {
        if (candidate == kind)
            return key;
    }
    Q_UNREACHABLE();
}

} // namespace

QuorvaneDailyScoreState::QuorvaneDailyScoreState(Kind kind, std::optional<QuorvaneDailyScoreRecord> record)
    : m_kind(kind)
    , m_record(std::move(record))
{
}

QuorvaneDailyScoreState::QuorvaneDailyScoreState()
    : QuorvaneDailyScoreState(Kind::Collecting, std::nullopt)
{
}

QuorvaneDailyScoreState QuorvaneDailyScoreState::collecting()
{
    return QuorvaneDailyScoreState();
}

QuorvaneDailyScoreState QuorvaneDailyScoreState::pendingActivity()
{
    return QuorvaneDailyScoreState(Kind::PendingActivity, std::nullopt);
}

QuorvaneDailyScoreState QuorvaneDailyScoreState::ineligibleNoControls()
{
    return QuorvaneDailyScoreState(Kind::IneligibleNoControls, std::nullopt);
}

QuorvaneDailyScoreState QuorvaneDailyScoreState::finalized(QuorvaneDailyScoreRecord record)
{
    return QuorvaneDailyScoreState(Kind::Finalized, std::move(record));
}

Json QuorvaneDailyScoreState::toJson(DateEncoding coding) const
{
    Json payload = Json::object();
    // Without a record the payload stays an empty object, giving for example {"collecting": {}}.
    if (m_record)
        payload["_0"] = m_record->toJson(coding);
    Json json = Json::object();
    json[std::string(caseKey(m_kind))] = std::move(payload);
    return json;
}

QuorvaneDailyScoreState QuorvaneDailyScoreState::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    std::optional<Kind> found;
    int presentCount = 0;
    for (const auto &[kind, key] : caseKeys) {
        if (json.contains(key)) {
            ++presentCount;
            found = kind;
        }
    }
    // Counting catches both none and several: {"collecting": {}, "finalized": {}} counts two and
    // is refused. Past this check `found` holds a value, which the dereferences below rely on.
    if (presentCount != 1)
        throw DecodingError(DecodingError::Case::WrongType, {}, u"Invalid number of keys found, expected one."_s);
    const std::string_view key = caseKey(*found);
    const Json &payload = json.find(key).value();
    if (!payload.is_object()) {
        // requireObject() raises the error, which is caught only to be rethrown with the case key
        // as its context.
        try {
            requireObject(payload);
        } catch (const DecodingError &error) {
            throw error.nestedIn(key);
        }
    }
    // Anything inside the payload object of these three cases is ignored.
    if (*found != Kind::Finalized)
        return QuorvaneDailyScoreState(*found, std::nullopt);
    try {
        return finalized(decodeDated<QuorvaneDailyScoreRecord>(payload, "_0", coding));
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

void to_json(Json &json, const QuorvaneDailyScoreState &state)
{
    json = state.toJson();
}

void from_json(const Json &json, QuorvaneDailyScoreState &state)
{
    state = QuorvaneDailyScoreState::fromJson(json);
}

} // namespace quorvane
