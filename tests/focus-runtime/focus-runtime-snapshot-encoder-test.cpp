#include "focus-runtime-test-support.h"

#include "focus-runtime/runtime/focus-runtime-snapshot-encoder.h"

#include "web-api/client/quorvane-json-date-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::control;
using testing_support::lastYear;
using testing_support::someTime;

QList<DayRecord> history(const QList<Control> &controls, int days)
{
    QList<DayRecord> records;
    for (int day = 0; day < days; ++day) {
        for (const Control &owner : controls)
            records.append(DayRecord {.controlID = owner.id,
                .dayKey = QDate(2025, 1, 1).addDays(day).toString(Qt::ISODate),
                .trackedSeconds = 60 + day,
                .siteTrackedSeconds = {{owner.sites.first().domain, 60 + day}},
                .hourlyTrackedSeconds = {{9, 30}, {10, 30 + day}}});
    }
    return records;
}

/// The texts as the JSON coding writes them in one piece.
QByteArray plainSnapshotText(const FocusRuntimeSnapshot &snapshot)
{
    return QByteArray::fromStdString(dumpJson(snapshot.toJson(DateEncoding::SecondsSinceReference)));
}

QByteArray plainAccountDataText(const FocusRuntimeAccountData &data)
{
    return QuorvaneJSONCoder(DateEncoding::SecondsSinceReference).encode(data);
}

// The stored texts are what other devices and older versions read: whatever the encoder reuses from earlier calls,
// every text is the one the JSON coding writes, byte for byte.
TEST(FocusRuntimeSnapshotEncoder, writesTheCodingsTextsWhateverChangedBetweenCalls)
{
    // A name that holds the list's own key, quotes and all, must stay inside its string.
    Control tricky = control(QUuid::createUuid(), {u"news.example"_s}, someTime(30, 10), lastYear);
    tricky.name = uR"(My "dayRecords":[] list ✓)"_s;
    const QList<Control> controls {
        tricky, control(QUuid::createUuid(), {u"video.example"_s}, someTime(30, 10), lastYear)};
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = controls;
    snapshot.ownerUserID = u"user-a"_s;
    snapshot.dailyScoreIneligibleDayKeys = {u"2025-01-02"_s};

    const struct {
        const char *name;
        std::function<void(QList<DayRecord> &)> change;
    } steps[] = {
        {"no records", [](QList<DayRecord> &) {}},
        {"a history", [&](QList<DayRecord> &records) { records = history(controls, 5); }},
        {"unchanged", [](QList<DayRecord> &) {}},
        {"one count in place", [](QList<DayRecord> &records) { ++records.last().trackedSeconds; }},
        {"one map in place", [](QList<DayRecord> &records) { ++records[3].siteTrackedSeconds[u"video.example"_s]; }},
        {"appended", [&](QList<DayRecord> &records) { records.append(history(controls, 6).last()); }},
        {"removed in the middle", [](QList<DayRecord> &records) { records.removeAt(2); }},
        {"inserted at the front", [&](QList<DayRecord> &records) { records.prepend(history(controls, 1).first()); }},
        {"equal but not shared",
            [&](QList<DayRecord> &records) {
                for (DayRecord &record : records)
                    record.hourlyTrackedSeconds = QMap<qint64, qint64>(record.hourlyTrackedSeconds.toStdMap());
            }},
        {"shortened", [](QList<DayRecord> &records) { records.resize(3); }},
        {"emptied", [](QList<DayRecord> &records) { records.clear(); }},
    };
    FocusRuntimeSnapshotEncoder encoder;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.change(snapshot.dayRecords);
        EXPECT_EQ(encoder.snapshotText(snapshot), plainSnapshotText(snapshot));
        EXPECT_EQ(encoder.accountDataText(snapshot.accountData()), plainAccountDataText(snapshot.accountData()));
        EXPECT_EQ(FocusRuntimeSnapshot::fromJson(parseJson(encoder.snapshotText(snapshot).toStdString())), snapshot);
    }
}

} // namespace
} // namespace quorvane
