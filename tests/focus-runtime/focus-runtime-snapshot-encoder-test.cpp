#include "focus-runtime-test-support.h"

#include "focus-runtime/runtime/store/focus-runtime-snapshot-encoder.h"

#include "foundation/quorvane-json-date-coding.h"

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

/// The text without the white space outside strings that the encoder adds as slack.
QByteArray withoutSlack(const QByteArray &text)
{
    return QByteArray::fromStdString(dumpJson(parseJson(text.toStdString())));
}

// The stored texts are what other devices and older versions read: whatever the encoder reuses from earlier calls,
// every text is the one the JSON coding writes, but for white space.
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
    snapshot.dayActivity.dailyScoreIneligibleDayKeys = {u"2025-01-02"_s};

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
        step.change(snapshot.dayActivity.dayRecords);
        EXPECT_EQ(withoutSlack(encoder.snapshotText(snapshot)), plainSnapshotText(snapshot));
        EXPECT_EQ(withoutSlack(encoder.accountDataText(snapshot.accountData())),
            plainAccountDataText(snapshot.accountData()));
        EXPECT_EQ(FocusRuntimeSnapshot::fromJson(parseJson(encoder.snapshotText(snapshot).toStdString())), snapshot);
    }
}

// The defaults rewrite a stored value in place, and only the pages that differ, while its length stays; a longer or
// shorter value is written out whole. Today's records come last: a change to one of them, or a control edited before
// the list, keeps the text's length, and everything before the change stays where it was.
TEST(FocusRuntimeSnapshotEncoder, keepsTheTextsLengthThroughTodaysChanges)
{
    const QList<Control> controls {control(QUuid::createUuid(), {u"news.example"_s}, someTime(30, 10), lastYear),
        control(QUuid::createUuid(), {u"video.example"_s}, someTime(30, 10), lastYear)};
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = controls;
    snapshot.dayActivity.dayRecords = history(controls, 365);
    const struct {
        const char *name;
        std::function<void(FocusRuntimeSnapshot &)> change;
    } changes[] = {
        {"more digits in today's count",
            [](FocusRuntimeSnapshot &changed) { changed.dayActivity.dayRecords.last().trackedSeconds *= 1000; }},
        {"a new hour in today's record",
            [](FocusRuntimeSnapshot &changed) {
                changed.dayActivity.dayRecords.last().hourlyTrackedSeconds.insert(15, 1);
            }},
        {"a new site in today's first record",
            [](FocusRuntimeSnapshot &changed) {
                changed.dayActivity.dayRecords[changed.dayActivity.dayRecords.size() - 2].siteTrackedSeconds.insert(
                    u"more.example"_s, 1);
            }},
        {"a control renamed", [](FocusRuntimeSnapshot &changed) { changed.controls.first().name += u" again"_s; }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        FocusRuntimeSnapshotEncoder encoder;
        const QByteArray before = encoder.snapshotText(snapshot);
        const QByteArray beforeAccount = encoder.accountDataText(snapshot.accountData());
        FocusRuntimeSnapshot changed = snapshot;
        change.change(changed);
        const QByteArray after = encoder.snapshotText(changed);
        const QByteArray afterAccount = encoder.accountDataText(changed.accountData());

        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(afterAccount.size(), beforeAccount.size());
        EXPECT_EQ(FocusRuntimeSnapshot::fromJson(parseJson(after.toStdString())), changed);
        // The list and every record before the last day's stay at their place.
        const qsizetype list = before.indexOf(R"("dayRecords":[)");
        EXPECT_EQ(after.indexOf(R"("dayRecords":[)"), list);
        const qsizetype today = before.indexOf(
            changed.dayActivity.dayRecords.at(changed.dayActivity.dayRecords.size() - 2).dayKey.toUtf8());
        EXPECT_EQ(after.first(today).sliced(list), before.first(today).sliced(list));
    }
}

} // namespace
} // namespace quorvane
