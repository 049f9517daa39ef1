/*
 * Updates and reads per-day usage records, and converts them to and from JSON. A visit passes from
 * its URL to a matchable host, then to the controls with a matching site that are in force, and
 * ends as seconds added to today's record or as a new record. The three session and unlock
 * counters share one helper, told by a member pointer which field to raise. Additions to counts
 * saturate instead of wrapping. Tracked usage finds records through a DayRecordIndex, while the
 * counters and the plain find walk the list; both settle on the first record of a control and day.
 */
#include "day-record.h"
#include "day-record-index.h"

#include "focus-runtime/model/control-site-match.h"

#include "foundation/json-coding.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <charconv>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Stored counts may hold anything; a sum pinned at the 64-bit limits is as good as any at such values and keeps the
/// arithmetic defined.
qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // An overflow needs two operands of the same sign, so the sign of b alone tells which limit
    // was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// The pointer leads into the list and must not be used after an append, which may move the
// records.
DayRecord *findMutable(QList<DayRecord> &dayRecords, const QUuid &controlID, QStringView dayKey)
{
    for (DayRecord &record : dayRecords) {
        if (record.controlID == controlID && record.dayKey == dayKey)
            return &record;
    }
    return nullptr;
}

using Counter = qint64 DayRecord::*;

// Works on its own copy of the list, taken by value, and returns it. Each id is looked up afresh,
// so a record appended for one id is found when that id comes again: for an id given twice and no
// record yet, the first pass creates a count of 1 and the second raises it to 2.
QList<DayRecord> incremented(
    Counter counter, const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar)
{
    const QString today = QuorvaneDayKey::string(now, calendar);
    for (const QUuid &controlID : controlIDs) {
        if (DayRecord *record = findMutable(dayRecords, controlID, today)) {
            record->*counter = saturatedSum(record->*counter, 1);
            continue;
        }
        // Every other count stays at its default of 0; the member pointer sets just the one being
        // raised.
        DayRecord created {.controlID = controlID, .dayKey = today};
        created.*counter = 1;
        dayRecords.append(std::move(created));
    }
    return dayRecords;
}

// Reads a JSON object whose keys are hours written as text. A missing key gives an empty map, but
// a value of another type throws.
QMap<qint64, qint64> decodeHourMap(const Json &object, std::string_view key)
{
    if (presence(object, key) != KeyPresence::Present)
        return {};
    const Json &value = object.find(key).value();
    if (!value.is_object())
        throw DecodingError(DecodingError::Case::WrongType, toQString(key), u"expected an object"_s);
    QMap<qint64, qint64> hours;
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        const std::string &text = entry.key();
        qint64 hour = 0;
        // Parsing must use up the whole key: "7x" stops before the "x" and is refused, as are an
        // empty key and a number too large for 64 bits. Leading zeros are accepted, so "07" and
        // "7" name the same hour, and the later entry replaces the earlier.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hour);
        if (error != std::errc {} || end != text.data() + text.size())
            throw DecodingError(DecodingError::Case::InvalidValue, toQString(key) + u'.' + toQString(text),
                u"hour key is not an integer"_s);
        try {
            hours.insert(hour, decodeValue<qint64>(entry.value()));
        } catch (const DecodingError &error) {
            // Wrapped from the inside out, the hour first and then the map's key, so that the
            // error tells which entry failed.
            throw error.nestedIn(text).nestedIn(key);
        }
    }
    return hours;
}

} // namespace

QString DayRecord::identity() const
{
    return uuidString(controlID) + u'-' + dayKey;
}

// The control's present sites are checked before the stored seconds, so a domain that has seconds
// here but is not among those sites gives nothing. No value means no entry, which is different
// from a stored 0.
std::optional<qint64> DayRecord::trackedSecondsForSite(const QString &domain, const Control &control) const
{
    for (const WebsiteTarget &site : control.sites) {
        if (site.domain != domain)
            continue;
        const auto entry = siteTrackedSeconds.constFind(domain);
        if (entry == siteTrackedSeconds.constEnd())
            return std::nullopt;
        return entry.value();
    }
    return std::nullopt;
}

QList<DayRecord> DayRecord::addTrackedUsage(qint64 seconds, const QList<Control> &controls, QList<DayRecord> dayRecords,
    const QUrl &url, Date now, const Calendar &calendar)
{
    // A fresh index is built at the first look-up and dropped on return; callers with many visits
    // to add gain by keeping their own through the other overload.
    DayRecordIndex index;
    addTrackedUsage(seconds, controls, dayRecords, index, url, now, calendar);
    return dayRecords;
}

// Goes through all controls, since one visit can count for several of them. A position can occur
// more than once in changedPositions when two controls in the list share an id, because the second
// finds the record the first has just changed or added.
bool DayRecord::addTrackedUsage(qint64 seconds, const QList<Control> &controls, QList<DayRecord> &dayRecords,
    DayRecordIndex &index, const QUrl &url, Date now, const Calendar &calendar, QList<qsizetype> *changedPositions)
{
    if (seconds <= 0)
        return false;
    const std::optional<QString> host = ControlSiteMatch::matchableHost(url);
    if (!host)
        return false;
    // Worked out at the first control that applies and then shared, so that every record touched
    // by this call gets the same day and hour, and a visit that concerns no control skips the
    // calendar work.
    std::optional<QString> today;
    std::optional<qint64> hour;
    bool isChanged = false;
    for (const Control &control : controls) {
        // The site first: most controls name other sites, and it is cheaper to tell than the control's hours.
        const WebsiteTarget *site = ControlSiteMatch::firstMatchingSite(control, *host);
        if (!site || !ControlSiteMatch::isInForce(control, now, calendar))
            continue;
        if (!today) {
            today = QuorvaneDayKey::string(now, calendar);
            hour = calendar.hour(now);
        }
        if (const std::optional<qsizetype> position = index.find(dayRecords, control.id, *today)) {
            DayRecord &record = dayRecords[*position];
            // All three sums are made before any is stored, so that they can be compared with the
            // old values. A site or hour without an entry starts from 0: with a total of 100, 40
            // on the site, nothing in this hour and 30 seconds to add, they come to 130, 70 and
            // 30.
            const qint64 total = saturatedSum(record.trackedSeconds, seconds);
            const qint64 onSite = saturatedSum(record.siteTrackedSeconds.value(site->domain), seconds);
            const qint64 inHour = saturatedSum(record.hourlyTrackedSeconds.value(*hour), seconds);
            // Counts pinned at their limit change nothing, and a record that does not change is not written.
            if (total == record.trackedSeconds && record.siteTrackedSeconds.value(site->domain, -1) == onSite
                && record.hourlyTrackedSeconds.value(*hour, -1) == inHour)
                continue;
            record.trackedSeconds = total;
            record.siteTrackedSeconds.insert(site->domain, onSite);
            record.hourlyTrackedSeconds.insert(*hour, inHour);
            if (changedPositions)
                changedPositions->append(*position);
            isChanged = true;
            continue;
        }
        // The first visit of the day starts the record with the same seconds in the total, the
        // site and the hour.
        dayRecords.append(DayRecord {.controlID = control.id,
            .dayKey = *today,
            .trackedSeconds = seconds,
            .siteTrackedSeconds = {{site->domain, seconds}},
            .hourlyTrackedSeconds = {{*hour, seconds}}});
        // Must follow the append directly. The look-up above has brought the index up to the size
        // before it, so it grows by one entry here instead of being rebuilt for the next control.
        index.appended(dayRecords);
        if (changedPositions)
            changedPositions->append(dayRecords.size() - 1);
        isChanged = true;
    }
    return isChanged;
}

QList<DayRecord> DayRecord::incrementGrantedSessions(
    const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar)
{
    return incremented(&DayRecord::grantedSessionCount, controlIDs, std::move(dayRecords), now, calendar);
}

QList<DayRecord> DayRecord::incrementOverLimitUnlocks(
    const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar)
{
    return incremented(&DayRecord::overLimitUnlockCount, controlIDs, std::move(dayRecords), now, calendar);
}

QList<DayRecord> DayRecord::incrementRandomFrictionAttempts(
    const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar)
{
    return incremented(&DayRecord::randomFrictionAttemptCount, controlIDs, std::move(dayRecords), now, calendar);
}

// The returned pointer leads into the caller's list and lasts only as long as that list is neither
// changed nor destroyed.
const DayRecord *DayRecord::find(const QList<DayRecord> &dayRecords, const QUuid &controlID, QStringView dayKey)
{
    for (const DayRecord &record : dayRecords) {
        if (record.controlID == controlID && record.dayKey == dayKey)
            return &record;
    }
    return nullptr;
}

void to_json(Json &json, const DayRecord &record)
{
    json = Json::object();
    encode(json, "pactID", record.controlID);
    encode(json, "dayKey", record.dayKey);
    encode(json, "trackedSeconds", record.trackedSeconds);
    // Started as an object so that a record without site seconds still writes an empty object.
    Json sites = Json::object();
    for (auto entry = record.siteTrackedSeconds.constBegin(); entry != record.siteTrackedSeconds.constEnd(); ++entry)
        sites[toStdString(entry.key())] = entry.value();
    json["siteTrackedSeconds"] = std::move(sites);
    Json hours = Json::object();
    for (auto entry = record.hourlyTrackedSeconds.constBegin(); entry != record.hourlyTrackedSeconds.constEnd();
         ++entry)
        hours[std::to_string(entry.key())] = entry.value();
    json["hourlyTrackedSeconds"] = std::move(hours);
    encode(json, "grantedSessionCount", record.grantedSessionCount);
    encode(json, "overLimitUnlockCount", record.overLimitUnlockCount);
    encode(json, "randomFrictionAttemptCount", record.randomFrictionAttemptCount);
}

void from_json(const Json &json, DayRecord &record)
{
    requireObject(json);
    // Everything is decoded into a local record and moved out at the end, so a failure half-way
    // leaves the caller's record untouched.
    DayRecord decoded {.controlID = decode<QUuid>(json, "pactID"),
        .dayKey = decode<QString>(json, "dayKey"),
        .trackedSeconds = decode<qint64>(json, "trackedSeconds")};
    if (presence(json, "siteTrackedSeconds") == KeyPresence::Present) {
        const Json &sites = json.find("siteTrackedSeconds").value();
        if (!sites.is_object())
            throw DecodingError(DecodingError::Case::WrongType, u"siteTrackedSeconds"_s, u"expected an object"_s);
        for (auto entry = sites.begin(); entry != sites.end(); ++entry) {
            try {
                decoded.siteTrackedSeconds.insert(toQString(entry.key()), decodeValue<qint64>(entry.value()));
            } catch (const DecodingError &error) {
                throw error.nestedIn(entry.key()).nestedIn("siteTrackedSeconds");
            }
        }
    }
    decoded.hourlyTrackedSeconds = decodeHourMap(json, "hourlyTrackedSeconds");
    decoded.grantedSessionCount = decode<qint64>(json, "grantedSessionCount");
    decoded.overLimitUnlockCount = decode<qint64>(json, "overLimitUnlockCount");
    decoded.randomFrictionAttemptCount = decodeOptional<qint64>(json, "randomFrictionAttemptCount").value_or(0);
    record = std::move(decoded);
}

} // namespace quorvane
