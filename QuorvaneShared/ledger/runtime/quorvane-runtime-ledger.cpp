/*
 * Loads, saves and merges the runtime ledger. Reading turns JSON into a QuorvaneScoreJSONValue,
 * decodes the ordinary parts as typed JSON, and hands the score lists to the persistence helper
 * with their digits intact. Merging walks two ledgers key by key, keeps the receiving order, and
 * passes the results to the constructor, which normalises the scores again. The score list and its
 * compatibility list are tied together: the constructor, setDailyScoreRecords and fromJson each
 * derive the second with the help of the first, and toJson writes them under separate keys.
 */
#include "quorvane-runtime-ledger.h"

#include "foundation/json-coding.h"
#include "ledger/records/quorvane-daily-score-persistence.h"

#include <QHash>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Persistence = QuorvaneDailyScorePersistence;

// The compatibility list is stored under the first key and generation-3 records under the second.
// The three keys are left out of the typed copy made in fromJson, because that copy would lose the
// written digits of their numbers.
constexpr std::string_view legacyScoreRecordsKey = "dailyScoreRecords";
constexpr std::string_view currentScoreRecordsKey = "dailyScoreRecordsV3";
constexpr std::string_view unreadableScoreRecordsKey = "unreadableDailyScoreRecords";

struct SplitRecords {
    QList<QuorvaneDailyScoreRecord> generationThree;
    QList<QuorvaneDailyScoreRecord> others;
};

// Relative order is kept within both halves.
SplitRecords splitByGeneration(const QList<QuorvaneDailyScoreRecord> &records)
{
    SplitRecords split;
    for (const auto &record : records)
        (record.isGenerationThree() ? split.generationThree : split.others).append(record);
    return split;
}

// The older generations go in as the first argument and generation 3 as the second, the same roles
// the legacy and current lists have in fromJson.
QList<QuorvaneDailyScoreRecord> normalisedScoreRecords(const QList<QuorvaneDailyScoreRecord> &records)
{
    const SplitRecords split = splitByGeneration(records);
    return Persistence::mergedRecords(split.others, split.generationThree);
}

/// Padded standard Base64 and nothing else, so that a stored JSON string that merely looks like Base64 in a lax
/// reading is kept as the text it is.
std::optional<QByteArray> strictBase64(const std::string &text)
{
    // Padded Base64 comes in groups of four characters, so a five-character text is refused at
    // once. An empty text passes all the checks and gives empty bytes.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '=') {
            ++padding;
            continue;
        }
        const bool isAlphabet = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '+' || character == '/';
        // Once a "=" has been seen, a further letter is refused: "QQ==" decodes to "A", while
        // "QQ=A" is kept as text.
        if (!isAlphabet || padding > 0)
            return std::nullopt;
    }
    // A group carries at most two padding characters, which rules out a text such as "====".
    if (padding > 2)
        return std::nullopt;
    auto decoded
        = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// Accepts several stored shapes without failing. A missing or null value gives no entries, a value
// that is not an array becomes one entry, and an array gives one entry per element.
QList<QByteArray> unreadableEntries(const QuorvaneScoreJSONValue *value)
{
    QList<QByteArray> entries;
    if (!value || value->kind() == QuorvaneScoreJSONValue::Kind::Null)
        return entries;
    const auto *elements = value->elements();
    if (!elements) {
        entries.append(value->compactText());
        return entries;
    }
    for (const QuorvaneScoreJSONValue &element : *elements) {
        // A strict Base64 string stands for the bytes of an entry and is decoded. Any other string
        // falls through and is kept as JSON text, as are numbers, objects and the rest.
        if (element.kind() == QuorvaneScoreJSONValue::Kind::String) {
            if (auto data = strictBase64(element.toJson().get<std::string>())) {
                entries.append(std::move(*data));
                continue;
            }
        }
        entries.append(element.compactText());
    }
    return entries;
}

bool isBytewiseLess(const QByteArray &a, const QByteArray &b)
{
    // memcmp compares bytes as unsigned values over the shared length. When that part is equal or
    // empty the shorter entry comes first, so "ab" sorts before "abc".
    const auto common = static_cast<std::size_t>(std::min(a.size(), b.size()));
    if (const int order = common == 0 ? 0 : std::memcmp(a.constData(), b.constData(), common); order != 0)
        return order < 0;
    return a.size() < b.size();
}

// Tallies are summed wider than they are stored, so that no stored value can overflow the comparison.
__int128 weight(const QuorvaneRuntimeDayRecord &record)
{
    // The cast on the first operand widens the whole sum. A day that was not missed gains one
    // point: 30 minutes and 2 unlocks weigh 33, or 32 when the day has a missed reason, so with
    // equal tallies the unmissed day wins.
    return static_cast<__int128>(record.grantedSessionMinutes) + record.overLimitUnlockCount
        + (record.missedReason ? 0 : 1);
}

// Friction attempts count here too, and a reached threshold adds one. With equal tallies the copy
// that knows about the threshold therefore outweighs the one that does not.
__int128 weight(const QuorvaneRuntimeControlDayRecord &record)
{
    return static_cast<__int128>(record.grantedSessionMinutes) + record.overLimitUnlockCount
        + record.randomFrictionAttemptCount + (record.thresholdReachedAt ? 1 : 0);
}

/// `receiving` in its order, then each incoming record under a new key; an incoming record under a known key takes
/// the place of the listed one only when `replaces` says so. A key listed twice in `receiving` is matched at its
/// first place.
template <class T, class Key, class Replaces>
QList<T> walkedMerge(const QList<T> &receiving, const QList<T> &incoming, Key key, Replaces replaces)
{
    QList<T> result = receiving;
    result.reserve(receiving.size() + incoming.size());
    QHash<QString, qsizetype> indexByKey;
    indexByKey.reserve(receiving.size() + incoming.size());
    // Positions are stored rather than pointers or iterators, so they stay valid while records are
    // appended or replaced in place.
    for (qsizetype index = 0; index < result.size(); ++index) {
        const QString recordKey = key(result.at(index));
        if (!indexByKey.contains(recordKey))
            indexByKey.insert(recordKey, index);
    }
    for (const T &record : incoming) {
        const QString recordKey = key(record);
        const auto found = indexByKey.constFind(recordKey);
        if (found == indexByKey.cend()) {
            // The size is read before the append, so it is the index the new record will get.
            // Registering it at once means a second incoming record with that key competes with
            // the first instead of being listed twice.
            indexByKey.insert(recordKey, result.size());
            result.append(record);
        } else if (replaces(record, result.at(found.value()))) {
            result[found.value()] = record;
        }
    }
    return result;
}

/// The later of two day keys by text; an absent key counts as the empty text.
std::optional<QString> laterDayKey(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const QString later = std::max(a.value_or(QString()), b.value_or(QString()));
    // A key that is present but empty also comes back as absent. Text order stands in for day
    // order, so the keys must sort as text the way their days follow each other.
    if (later.isEmpty())
        return std::nullopt;
    return later;
}

// The higher best streak wins, then the higher current streak, and a full tie keeps the receiving
// side. With receiving at current 3, best 10 and incoming at current 7, best 8, the result has
// current 3 and best 10.
QuorvaneRuntimeStreakState mergedStreak(
    const QuorvaneRuntimeStreakState &receiving, const QuorvaneRuntimeStreakState &incoming)
{
    bool isIncomingWinner = false;
    if (incoming.bestStreak != receiving.bestStreak)
        isIncomingWinner = incoming.bestStreak > receiving.bestStreak;
    else
        isIncomingWinner = incoming.currentStreak > receiving.currentStreak;
    const QuorvaneRuntimeStreakState &winner = isIncomingWinner ? incoming : receiving;
    // The current streak and the outstanding grace miss come from the same winner, so that they
    // describe one history. The finalized and reset days are chosen separately, each as the later
    // of the two sides, and may come from the loser.
    return QuorvaneRuntimeStreakState {.currentStreak = winner.currentStreak,
        .bestStreak = std::max(receiving.bestStreak, incoming.bestStreak),
        .lastFinalizedDayKey = laterDayKey(receiving.lastFinalizedDayKey, incoming.lastFinalizedDayKey),
        .outstandingGraceMissDayKey = winner.outstandingGraceMissDayKey,
        .lastResetDayKey = laterDayKey(receiving.lastResetDayKey, incoming.lastResetDayKey)};
}

QList<QByteArray> unionOfEntries(const QList<QByteArray> &a, const QList<QByteArray> &b)
{
    QList<QByteArray> entries = a + b;
    // std::unique removes equal neighbours and nothing else, so the sort has to come first. It
    // also makes the result independent of which side is passed first.
    std::sort(entries.begin(), entries.end(), isBytewiseLess);
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// Sorts and removes duplicates even when one side is empty, so a merge can reorder the receiving
// ledger's own keys.
QStringList unionOfKeys(const QStringList &a, const QStringList &b)
{
    QStringList keys = a + b;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// An absent key does not count as early: the present one is returned. This differs from
// laterDayKey, which treats absent as empty text; here an empty key that is present sorts before
// any other.
std::optional<QString> earlierDayKey(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

} // namespace

QuorvaneRuntimeLedger::QuorvaneRuntimeLedger() = default;

// `dailyScoreRecords` feeds both score initialisers, so it is passed on without being moved. The
// compatibility list is built from the records as given, before normalising can drop an
// older-generation record that shares a day with a generation-3 one.
QuorvaneRuntimeLedger::QuorvaneRuntimeLedger(QList<QuorvaneRuntimeDayRecord> dayRecords,
    QList<QuorvaneRuntimeControlDayRecord> controlDayRecords, QuorvaneRuntimeStreakState streak,
    QList<QuorvaneDailyScoreRecord> dailyScoreRecords, QList<QuorvaneDailyScoreRecord> dailyScoreCompatibilityRecords,
    QList<QByteArray> unreadableDailyScoreRecords, QList<QuorvaneJourneyEvent> journeyEvents,
    QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence,
    std::optional<QString> dailyScoreObservationStartedDayKey, QStringList dailyScoreIneligibleDayKeys,
    std::optional<QString> ownerUserID)
    : dayRecords(std::move(dayRecords))
    , controlDayRecords(std::move(controlDayRecords))
    , streak(std::move(streak))
    , unreadableDailyScoreRecords(std::move(unreadableDailyScoreRecords))
    , journeyEvents(std::move(journeyEvents))
    , allowedSessionEvidence(std::move(allowedSessionEvidence))
    , dailyScoreObservationStartedDayKey(std::move(dailyScoreObservationStartedDayKey))
    , dailyScoreIneligibleDayKeys(std::move(dailyScoreIneligibleDayKeys))
    , ownerUserID(std::move(ownerUserID))
    , m_dailyScoreRecords(normalisedScoreRecords(dailyScoreRecords))
    , m_dailyScoreCompatibilityRecords(
          Persistence::compatibilityRecords(dailyScoreCompatibilityRecords, dailyScoreRecords))
{
}

// The shared instance is built on the first call and lives until the program ends, so the
// reference can be kept.
const QuorvaneRuntimeLedger &QuorvaneRuntimeLedger::empty()
{
    static const QuorvaneRuntimeLedger ledger;
    return ledger;
}

void QuorvaneRuntimeLedger::setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records)
{
    // This has to run before the move below, which would leave `records` without its content. The
    // existing compatibility list goes in as the base, so the days it already covers are carried
    // on.
    m_dailyScoreCompatibilityRecords = Persistence::compatibilityRecords(m_dailyScoreCompatibilityRecords, records);
    m_dailyScoreRecords = std::move(records);
}

// Works on a parsed copy of each entry and leaves the stored bytes alone. A day named by several
// entries appears once.
QSet<QString> QuorvaneRuntimeLedger::unreadableDailyScoreDayKeys() const
{
    QSet<QString> keys;
    for (const QByteArray &entry : unreadableDailyScoreRecords) {
        Json json;
        try {
            json = parseJson(std::string_view(entry.constData(), static_cast<std::size_t>(entry.size())));
        } catch (const DecodingError &) {
            // Not JSON at all: there is no day to name, and the entry itself stays as it is.
            continue;
        }
        // The presence check comes before the lookup because find() may only be dereferenced when
        // the key exists.
        if (presence(json, "dayKey") != KeyPresence::Present)
            continue;
        // A "dayKey" holding a number or another type is skipped, so {"dayKey": 5} adds nothing.
        if (const Json &dayKey = json.find("dayKey").value(); dayKey.is_string())
            keys.insert(toQString(dayKey.get_ref<const std::string &>()));
    }
    return keys;
}

// Both inputs stay unchanged. Each list has its own rule for a key known to both sides, and since
// the comparisons are strict, equal records leave the receiving one in place.
QuorvaneRuntimeLedger QuorvaneRuntimeLedger::merged(const QuorvaneRuntimeLedger &incoming) const
{
    // The heavier tally replaces the lighter one whole; counts from the two sides are not added,
    // which would count the same activity twice when both copies recorded it.
    const auto mergedDays = walkedMerge(
        dayRecords, incoming.dayRecords, [](const QuorvaneRuntimeDayRecord &record) { return record.dayKey; },
        [](const auto &candidate, const auto &listed) { return weight(candidate) > weight(listed); });
    const auto mergedControlDays = walkedMerge(
        controlDayRecords, incoming.controlDayRecords,
        [](const QuorvaneRuntimeControlDayRecord &record) { return record.id(); },
        [](const auto &candidate, const auto &listed) { return weight(candidate) > weight(listed); });
    // The record with the later source update wins. Records are matched by id here; generations
    // are sorted out afterwards by the constructor.
    const auto mergedScores = walkedMerge(
        m_dailyScoreRecords, incoming.m_dailyScoreRecords,
        [](const QuorvaneDailyScoreRecord &record) { return record.id(); },
        [](const auto &candidate, const auto &listed) { return candidate.sourceUpdatedAt > listed.sourceUpdatedAt; });
    // A compatibility record already listed is never replaced: readers of the older key may hold it.
    const auto mergedCompatibility = walkedMerge(
        m_dailyScoreCompatibilityRecords, incoming.m_dailyScoreCompatibilityRecords,
        [](const QuorvaneDailyScoreRecord &record) { return record.id(); },
        [](const auto &, const auto &) { return false; });

    // Events are never replaced: the first one with an id stays. The set also grows during the
    // loop, so a repeat inside `incoming` is dropped as well.
    QList<QuorvaneJourneyEvent> mergedEvents = journeyEvents;
    QSet<QUuid> eventIDs;
    for (const auto &event : journeyEvents)
        eventIDs.insert(event.id);
    for (const auto &event : incoming.journeyEvents) {
        if (eventIDs.contains(event.id))
            continue;
        eventIDs.insert(event.id);
        mergedEvents.append(event);
    }

    // Going through the constructor normalises the merged scores, so a generation-3 record from
    // one side can displace an older-generation record that the other side holds for the same
    // platform day. It also adds compatibility records for days not yet covered. This ledger's
    // owner is kept when it has one.
    return QuorvaneRuntimeLedger(mergedDays, mergedControlDays, mergedStreak(streak, incoming.streak), mergedScores,
        mergedCompatibility, unionOfEntries(unreadableDailyScoreRecords, incoming.unreadableDailyScoreRecords),
        mergedEvents,
        QuorvaneAllowedSessionEvidence::mergedHistory(allowedSessionEvidence, incoming.allowedSessionEvidence),
        earlierDayKey(dailyScoreObservationStartedDayKey, incoming.dailyScoreObservationStartedDayKey),
        unionOfKeys(dailyScoreIneligibleDayKeys, incoming.dailyScoreIneligibleDayKeys),
        ownerUserID ? ownerUserID : incoming.ownerUserID);
}

Json QuorvaneRuntimeLedger::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "dayRecords", dayRecords);
    json["pactDayRecords"] = encodeDatedList(controlDayRecords, coding);
    encode(json, "streak", streak);
    json[std::string(legacyScoreRecordsKey)] = encodeDatedList(m_dailyScoreCompatibilityRecords, coding);
    // Older-generation records in the score list are not written under the current key, which is
    // reserved for generation 3. The compatibility list written above is what carries older forms.
    QList<QuorvaneDailyScoreRecord> current;
    for (const auto &record : m_dailyScoreRecords) {
        if (record.isGenerationThree())
            current.append(record);
    }
    json[std::string(currentScoreRecordsKey)] = encodeDatedList(current, coding);
    encode(json, unreadableScoreRecordsKey, unreadableDailyScoreRecords);
    json["journeyEvents"] = encodeDatedList(journeyEvents, coding);
    json["allowedSessionEvidence"] = encodeDatedList(allowedSessionEvidence, coding);
    encodeOptional(json, "dailyScoreObservationStartedDayKey", dailyScoreObservationStartedDayKey);
    encode(json, "dailyScoreIneligibleDayKeys", dailyScoreIneligibleDayKeys);
    encodeOptional(json, "ownerUserID", ownerUserID);
    return json;
}

// The other two overloads end up here, so the rules for required and optional parts live in one
// place.
QuorvaneRuntimeLedger QuorvaneRuntimeLedger::fromJson(const QuorvaneScoreJSONValue &value, DateEncoding coding)
{
    if (value.kind() != QuorvaneScoreJSONValue::Kind::Object)
        throw DecodingError(DecodingError::Case::WrongType, {}, u"expected object"_s);

    // Everything but the score lists is read as typed JSON; the score lists keep their written digits.
    Json typed = Json::object();
    for (const std::string_view key :
        {"dayRecords", "pactDayRecords", "streak", "journeyEvents", "allowedSessionEvidence",
            "dailyScoreObservationStartedDayKey", "dailyScoreIneligibleDayKeys", "ownerUserID"}) {
        // A missing member is not added to the copy, which lets the decoders below tell an absent
        // key from a stored null.
        if (const QuorvaneScoreJSONValue *member = value.member(key))
            typed[std::string(key)] = member->toJson();
    }

    // An absent score list counts as loaded and empty, so a ledger holding just one of the two
    // lists can be read.
    const auto scoreList = [&value, coding](std::string_view key) {
        const QuorvaneScoreJSONValue *member = value.member(key);
        return member ? Persistence::Loaded::fromJson(*member, coding) : Persistence::Loaded {};
    };
    const Persistence::Loaded legacy = scoreList(legacyScoreRecordsKey);
    const Persistence::Loaded current = scoreList(currentScoreRecordsKey);

    QuorvaneRuntimeLedger ledger;
    ledger.dayRecords = decode<QList<QuorvaneRuntimeDayRecord>>(typed, "dayRecords");
    ledger.controlDayRecords = decodeDatedList<QuorvaneRuntimeControlDayRecord>(typed, "pactDayRecords", coding);
    ledger.streak = decode<QuorvaneRuntimeStreakState>(typed, "streak");
    // Set before the compatibility list, which is derived from this merged result.
    ledger.m_dailyScoreRecords = Persistence::mergedRecords(legacy.records, current.records);
    // Generation-3 records found under the legacy key are filtered out first, since readers of
    // that key know only the older forms. They still take part in the merged list above.
    ledger.m_dailyScoreCompatibilityRecords
        = Persistence::compatibilityRecords(splitByGeneration(legacy.records).others, ledger.m_dailyScoreRecords);
    // Entries kept from earlier loads come first, then those that failed in this one. Nothing is
    // sorted or deduplicated here; unionOfEntries does that on a merge.
    ledger.unreadableDailyScoreRecords
        = unreadableEntries(value.member(unreadableScoreRecordsKey)) + legacy.unreadable + current.unreadable;
    // The later lists and keys use the lenient decoders, so a ledger stored without them loads
    // with empty or unset values, while the day tallies and the streak above use the strict ones.
    ledger.journeyEvents = decodeDatedListOrEmpty<QuorvaneJourneyEvent>(typed, "journeyEvents", coding);
    ledger.allowedSessionEvidence
        = decodeDatedListOrEmpty<QuorvaneAllowedSessionEvidence>(typed, "allowedSessionEvidence", coding);
    ledger.dailyScoreObservationStartedDayKey = decodeOptional<QString>(typed, "dailyScoreObservationStartedDayKey");
    ledger.dailyScoreIneligibleDayKeys
        = decodeOptional<QStringList>(typed, "dailyScoreIneligibleDayKeys").value_or(QStringList {});
    ledger.ownerUserID = decodeOptional<QString>(typed, "ownerUserID");
    return ledger;
}

QuorvaneRuntimeLedger QuorvaneRuntimeLedger::fromJson(const Json &json, DateEncoding coding)
{
    return fromJson(QuorvaneScoreJSONValue::fromJson(json), coding);
}

// Parsing straight to QuorvaneScoreJSONValue, without a Json step, is what preserves the written
// digits; prefer this entry point when the text is at hand.
QuorvaneRuntimeLedger QuorvaneRuntimeLedger::fromJsonText(std::string_view text, DateEncoding coding)
{
    return fromJson(QuorvaneScoreJSONValue::parse(text), coding);
}

// This hook and the one below cannot take a date coding, so they use the default; call toJson or
// fromJson directly for another one.
void to_json(Json &json, const QuorvaneRuntimeLedger &ledger)
{
    json = ledger.toJson();
}

void from_json(const Json &json, QuorvaneRuntimeLedger &ledger)
{
    ledger = QuorvaneRuntimeLedger::fromJson(json);
}

} // namespace quorvane
