#include "focus-runtime-snapshot-encoder.h"

#include "foundation/quorvane-json-date-coding.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace quorvane {

namespace {

constexpr std::string_view emptyDayRecords = R"("dayRecords":[])";

// The defaults keep a text in one row, and SQLite rewrites a row in place, page by page and only the pages that
// differ, as long as its length stays; a text one byte longer is written out whole, tens of megabytes for a year of
// history. So the text carries slack in JSON white space, which every reader skips: before the day record list, so
// that a change in the members before it (a control edited) leaves the list where it was, and at the end, so that a
// list or a tail that grows or shrinks keeps the length. A change then rewrites the pages from where it is to the
// end, which for today's records, the last in the list, is a small part of the text. The slack grows with the text,
// so that the whole text is rewritten only every few weeks of growth, and costs a few per cent of its size.
constexpr qsizetype smallestSlackStep = 4096;
constexpr qsizetype slackStepsPerPowerOfTwo = 64;

/// The length to give a part of `content` bytes that had `previous` bytes with its slack last time: the same while
/// the content fits and the slack is no larger than a fresh one, else the content and one to two steps of slack.
qsizetype lengthWithSlack(qsizetype content, qsizetype previous)
{
    const auto ceiling
        = static_cast<qsizetype>(std::bit_ceil(static_cast<std::size_t>(std::max<qsizetype>(content, 1))));
    const qsizetype step = std::max(smallestSlackStep, ceiling / slackStepsPerPowerOfTwo);
    const qsizetype fresh = (content + step - 1) / step * step + step;
    return previous >= content && previous <= fresh ? previous : fresh;
}

/// Equal records, told cheaply for the ones that were copied rather than changed: their maps share their data.
bool isSameDayRecord(const DayRecord &a, const DayRecord &b)
{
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
    withoutRecords.dayActivity.dayRecords.clear();
    return withDayRecords(dumpJson(withoutRecords.toJson(DateEncoding::SecondsSinceReference)),
        snapshot.dayActivity.dayRecords, m_snapshotLengths);
}

QByteArray FocusRuntimeSnapshotEncoder::accountDataText(const FocusRuntimeAccountData &data)
{
    FocusRuntimeAccountData withoutRecords = data;
    withoutRecords.dayActivity.dayRecords.clear();
    const QuorvaneJSONCoder coder(DateEncoding::SecondsSinceReference);
    return withDayRecords(
        dumpJson(coder.encodeToJson(withoutRecords)), data.dayActivity.dayRecords, m_accountDataLengths);
}

QByteArray FocusRuntimeSnapshotEncoder::withDayRecords(
    const std::string &document, const QList<DayRecord> &records, TextLengths &lengths)
{
    // Inside a string every quote is escaped, so the first unescaped key of this name is the top-level member; no
    // other member of either document nests a key of that name before it.
    const std::size_t member = document.find(emptyDayRecords);
    if (member == std::string::npos)
        throw std::logic_error("the document has no empty day record list");
    const std::size_t listEnd = member + emptyDayRecords.size() - 1;

    const std::lock_guard lock(m_lock);
    const auto count = static_cast<std::size_t>(records.size());
    if (m_records.size() > count)
        m_records.resize(count);
    m_records.reserve(count);
    std::size_t recordBytes = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const DayRecord &record = records.at(static_cast<qsizetype>(index));
        if (index == m_records.size())
            m_records.push_back({record, dumpJson(Json(record))});
        else if (!isSameDayRecord(m_records[index].record, record))
            m_records[index] = {record, dumpJson(Json(record))};
        recordBytes += m_records[index].text.size() + 1;
    }

    const qsizetype head = lengthWithSlack(static_cast<qsizetype>(member), lengths.head);
    // The records replace the empty list's inside, with a comma between each two.
    const auto content
        = static_cast<qsizetype>(document.size() - member + recordBytes - std::min<std::size_t>(count, 1));
    const qsizetype total = lengthWithSlack(head + content, lengths.total);
    lengths = {.head = head, .total = total};
    QByteArray text;
    text.reserve(total);
    text.append(document.data(), static_cast<qsizetype>(member));
    text.append(head - text.size(), ' ');
    text.append(document.data() + member, static_cast<qsizetype>(listEnd - member));
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            text.append(',');
        text.append(m_records[index].text.data(), static_cast<qsizetype>(m_records[index].text.size()));
    }
    text.append(document.data() + listEnd, static_cast<qsizetype>(document.size() - listEnd));
    text.append(total - text.size(), ' ');
    return text;
}

} // namespace quorvane
