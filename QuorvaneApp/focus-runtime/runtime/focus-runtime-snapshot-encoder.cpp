/*
 * Builds the JSON text of a snapshot or of the account data in two parts. The document is dumped
 * with its day records emptied, then the records' texts are spliced into the empty list from a
 * cache. Both kinds of document share that cache, so encoding the account data right after a
 * snapshot with the same records dumps none of them again.
 */
#include "focus-runtime-snapshot-encoder.h"

#include "web-api/client/quorvane-json-date-coding.h"

#include <stdexcept>

namespace quorvane {

namespace {

// This must match the compact form dumpJson writes, character for character, because
// withDayRecords searches for it.
constexpr std::string_view emptyDayRecords = R"("dayRecords":[])";

/// Equal records, told cheaply for the ones that were copied rather than changed: their maps share their data.
bool isSameDayRecord(const DayRecord &a, const DayRecord &b)
{
    // The numbers are compared before the maps, which cost more. A field added to DayRecord has to
    // be compared here too, or a change to it alone would leave the old text in use.
    return a.trackedSeconds == b.trackedSeconds && a.grantedSessionCount == b.grantedSessionCount
        && a.overLimitUnlockCount == b.overLimitUnlockCount
        && a.randomFrictionAttemptCount == b.randomFrictionAttemptCount && a.controlID == b.controlID
        && a.dayKey == b.dayKey
        && (a.siteTrackedSeconds.isSharedWith(b.siteTrackedSeconds) || a.siteTrackedSeconds == b.siteTrackedSeconds)
        && (a.hourlyTrackedSeconds.isSharedWith(b.hourlyTrackedSeconds)
            || a.hourlyTrackedSeconds == b.hourlyTrackedSeconds);
}

} // namespace

QByteArray FocusRuntimeSnapshotEncoder::snapshotText(const FocusRuntimeSnapshot &snapshot)
{
    FocusRuntimeSnapshot withoutRecords = snapshot;
    withoutRecords.dayRecords.clear();
    return withDayRecords(
        dumpJson(withoutRecords.toJson(DateEncoding::SecondsSinceReference)), snapshot.dayRecords);
}

QByteArray FocusRuntimeSnapshotEncoder::accountDataText(const FocusRuntimeAccountData &data)
{
    FocusRuntimeAccountData withoutRecords = data;
    withoutRecords.dayRecords.clear();
    const QuorvaneJSONCoder coder(DateEncoding::SecondsSinceReference);
    return withDayRecords(dumpJson(coder.encodeToJson(withoutRecords)), data.dayRecords);
}

QByteArray FocusRuntimeSnapshotEncoder::withDayRecords(const std::string &document, const QList<DayRecord> &records)
{
    // Inside a string every quote is escaped, so the first unescaped key of this name is the top-level member; no
    // other member of either document nests a key of that name before it.
    const std::size_t member = document.find(emptyDayRecords);
    if (member == std::string::npos)
        throw std::logic_error("the document has no empty day record list");
    // The position of the closing bracket. The searched text has 15 characters, so a member found
    // at 1 gives 15, and the records go in just before that character.
    const std::size_t listEnd = member + emptyDayRecords.size() - 1;

    // Held until the text is finished, since the second loop still reads the cached texts.
    const std::lock_guard lock(m_lock);
    const auto count = static_cast<std::size_t>(records.size());
    // Drops the entries beyond the list. From here on the cache is never longer than the list, so
    // a missing entry is always the next one to append.
    if (m_records.size() > count)
        m_records.resize(count);
    m_records.reserve(count);
    std::size_t recordBytes = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const DayRecord &record = records.at(static_cast<qsizetype>(index));
        // With three records cached and a list of four whose second has changed, positions 1 and 3
        // are encoded and 0 and 2 are reused.
        if (index == m_records.size())
            m_records.push_back({record, dumpJson(Json(record))});
        else if (!isSameDayRecord(m_records[index].record, record))
            m_records[index] = {record, dumpJson(Json(record))};
        // The extra byte leaves room for the comma between records.
        recordBytes += m_records[index].text.size() + 1;
    }

    QByteArray text;
    text.reserve(static_cast<qsizetype>(document.size() + recordBytes));
    text.append(document.data(), static_cast<qsizetype>(listEnd));
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            text.append(',');
        text.append(m_records[index].text.data(), static_cast<qsizetype>(m_records[index].text.size()));
    }
    text.append(document.data() + listEnd, static_cast<qsizetype>(document.size() - listEnd));
    return text;
}

} // namespace quorvane
