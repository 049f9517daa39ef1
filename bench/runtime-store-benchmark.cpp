#include "day-record-history.h"

#include "focus-runtime/runtime/day-activity/focus-runtime-day-record-pages.h"
#include "focus-runtime/runtime/store/focus-runtime-snapshot-encoder.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "ledger/backup/quorvane-backup-file-store.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int storeControlCount = 50;
constexpr int savesPerRun = 100;

// One save of the runtime's snapshot that waits for its writes, as the runtime makes when quitting and for changes
// it must know saved before it shows them: the last record has one more second, everything else is as it was at the
// previous save. The owner is signed in, so the account's copy and both backup files are written too. Time is the
// main thread's CPU; the counters give the wall time of the call (the main thread waits for the writer), the bytes
// every thread handed to write calls per save over the whole stream of saves (the backups the stream brings, and
// those still waiting at its end, included), and the resident memory after the first and after the last save.
void storeSaveAfterOneChange(benchmark::State &state)
{
    const int days = static_cast<int>(state.range(0));
    const QTemporaryDir home;
    ManualScheduler scheduler(Date {7.6e8});
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    UserDefaults defaults(u"store-benchmark"_s, home.filePath(u"defaults"_s));
    FocusRuntimeStore store(defaults, QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s)), scheduler);
    store.layout().setActiveAccountID(u"benchmark"_s);

    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = bench::controlsOverTwoSites(storeControlCount, scheduler.now());
    snapshot.dayActivity.dayRecords = bench::dayRecordHistory(snapshot.controls, days, scheduler.now(), calendar);
    (void)store.save(snapshot);
    store.waitForBackups();

    const std::int64_t residentBefore = bench::residentKiB();
    const std::int64_t writtenBefore = bench::writtenBytes();
    double wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DayRecord &last = snapshot.dayActivity.dayRecords.last();
        ++last.trackedSeconds;
        ++last.hourlyTrackedSeconds[14];
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.save(snapshot));
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    store.waitForBackups();
    const auto saves = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = 1000.0 * wallSeconds / saves;
    state.counters["written_KiB"] = static_cast<double>(bench::writtenBytes() - writtenBefore) / 1024.0 / saves;
    state.counters["rss_before_MiB"] = static_cast<double>(residentBefore) / 1024.0;
    state.counters["rss_after_MiB"] = static_cast<double>(bench::residentKiB()) / 1024.0;
    state.counters["records"] = static_cast<double>(snapshot.dayActivity.dayRecords.size());
}
BENCHMARK(storeSaveAfterOneChange)
    ->Arg(1)
    ->Arg(30)
    ->Arg(365)
    ->ArgName("days")
    ->Iterations(savesPerRun)
    ->Unit(benchmark::kMillisecond);

// The same save as the runtime hands it over: the main thread's part is the change itself, taken into the pages of
// records, and the hand-over; the writer thread puts the records together, encodes and writes. The change is made
// while the previous save still holds its pages, as when the writer is slow, so that the copy this forces is counted.
// Counters: the writer's time until the save is written (snapshot and account's copy); bytes the saves wrote, and
// apart from them the backup files the stream brings, written once at its end, per save; resident memory before the
// saves, after them and after the backups; and the memory malloc holds allocated before the saves, after them and
// after the backups, which tells memory kept by us from freed blocks the allocator keeps. Second argument 1: the
// change also adds a site to the record, as the first second on a site or in an hour does, so that the stored value
// changes its length.
void storeBackgroundSaveAfterOneChange(benchmark::State &state)
{
    const int days = static_cast<int>(state.range(0));
    const bool isGrowing = state.range(1) == 1;
    const QTemporaryDir home;
    ManualScheduler scheduler(Date {7.6e8});
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    UserDefaults defaults(u"store-benchmark"_s, home.filePath(u"defaults"_s));
    FocusRuntimeStore store(defaults, QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s)), scheduler);
    store.layout().setActiveAccountID(u"benchmark"_s);

    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.controls = bench::controlsOverTwoSites(storeControlCount, scheduler.now());
    QList<DayRecord> records = bench::dayRecordHistory(snapshot.controls, days, scheduler.now(), calendar);
    FocusRuntimeDayRecordPages pages(records);
    store.saveInBackground(snapshot, pages, {});
    store.waitForSaves();
    store.waitForBackups();

    const std::int64_t residentBefore = bench::residentKiB();
    const std::int64_t heapBefore = bench::heapInUseKiB();
    const std::int64_t writtenBefore = bench::writtenBytes();
    double writerSeconds = 0;
    FocusRuntimeDayRecordPages held = pages;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        DayRecord &last = records.last();
        ++last.trackedSeconds;
        ++last.hourlyTrackedSeconds[14];
        if (isGrowing)
            last.siteTrackedSeconds.insert(u"site%1.example"_s.arg(last.siteTrackedSeconds.size()), 1);
        pages.update(records, records.size() - 1);
        store.saveInBackground(snapshot, pages, {});
        state.PauseTiming();
        store.waitForSaves();
        writerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        held = pages;
        state.ResumeTiming();
    }
    const std::int64_t residentAfterSaves = bench::residentKiB();
    const std::int64_t heapAfterSaves = bench::heapInUseKiB();
    const std::int64_t writtenBySaves = bench::writtenBytes() - writtenBefore;
    store.waitForBackups();
    const auto saves = static_cast<double>(state.iterations());
    state.counters["writer_ms"] = 1000.0 * writerSeconds / saves;
    state.counters["written_KiB"] = static_cast<double>(writtenBySaves) / 1024.0 / saves;
    state.counters["backup_KiB"]
        = static_cast<double>(bench::writtenBytes() - writtenBefore - writtenBySaves) / 1024.0 / saves;
    state.counters["rss_before_MiB"] = static_cast<double>(residentBefore) / 1024.0;
    state.counters["rss_saves_MiB"] = static_cast<double>(residentAfterSaves) / 1024.0;
    state.counters["rss_after_MiB"] = static_cast<double>(bench::residentKiB()) / 1024.0;
    state.counters["heap_before_MiB"] = static_cast<double>(heapBefore) / 1024.0;
    state.counters["heap_saves_MiB"] = static_cast<double>(heapAfterSaves) / 1024.0;
    state.counters["heap_after_MiB"] = static_cast<double>(bench::heapInUseKiB()) / 1024.0;
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(storeBackgroundSaveAfterOneChange)
    ->ArgsProduct({{1, 30, 365}, {0, 1}})
    ->ArgNames({"days", "grows"})
    ->Iterations(savesPerRun)
    ->Unit(benchmark::kMillisecond);

/// The text as the JSON coding writes it, without the slack the encoder adds before the day record list and at the
/// end: the stored form of earlier versions, which had no slack.
QByteArray withoutSlack(QByteArray text)
{
    const qsizetype member = text.indexOf(R"("dayRecords":[)");
    qsizetype slackStart = member;
    while (slackStart > 0 && text.at(slackStart - 1) == ' ')
        --slackStart;
    text.remove(slackStart, member - slackStart);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

// Hours of browsing as the runtime saves them, on virtual time: a save every half minute of usage, each adding the
// half minute to today's record of the control in use, which changes every five minutes. Each hour is one the
// records have not seen yet, so each control's first save in it adds the hour to its record, and the stored value
// changes its length, as a first second on a site or in an hour does. Second argument 0: saved by the store; 1: the
// same snapshot and account's copy written under the same keys in the compact form of earlier versions, for
// comparison in the same run. Counters, per simulated hour: bytes written by the saves (the defaults' file and log,
// checkpoints included) and, for the store, by the backup files its cadence wrote while the hours passed (a copy
// still waiting at their end is not counted: it is written with a later save, or at quit).
void storeBytesPerBrowsingHour(benchmark::State &state)
{
    constexpr int savesPerHour = 120;
    constexpr int savesPerControl = 10;
    constexpr int hours = 8;
    constexpr qint64 firstHour = 9;
    constexpr TimeInterval saveSpacing = 30;
    const int days = static_cast<int>(state.range(0));
    const bool isCompact = state.range(1) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QTemporaryDir home;
        ManualScheduler scheduler(Date {7.6e8});
        const Calendar calendar(QTimeZone("Europe/Berlin"));
        UserDefaults defaults(u"store-benchmark"_s, home.filePath(u"defaults"_s));
        FocusRuntimeStore store(defaults, QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s)), scheduler);
        store.layout().setActiveAccountID(u"benchmark"_s);
        const QString accountKey = store.layout().accountDataStore().scopedKey(u"benchmark"_s);
        FocusRuntimeSnapshotEncoder encoder;
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.controls = bench::controlsOverTwoSites(storeControlCount, scheduler.now());
        QList<DayRecord> records = bench::dayRecordHistory(snapshot.controls, days, scheduler.now(), calendar);
        FocusRuntimeDayRecordPages pages(records);
        const auto save = [&] {
            if (isCompact) {
                snapshot.dayActivity.dayRecords = records;
                defaults.set(FocusRuntimeStore::snapshotKey.toString(),
                    DefaultsValue::data(withoutSlack(encoder.snapshotText(snapshot))));
                defaults.set(
                    accountKey, DefaultsValue::data(withoutSlack(encoder.accountDataText(snapshot.accountData()))));
            } else {
                store.saveInBackground(snapshot, pages, {});
                store.waitForSaves();
            }
        };
        save();
        store.waitForBackups();
        state.ResumeTiming();

        std::int64_t writtenBySaves = 0;
        std::int64_t writtenByBackups = 0;
        const qsizetype today = records.size() - storeControlCount;
        for (int second = 0; second < savesPerHour * hours; ++second) {
            scheduler.advance(saveSpacing);
            const qsizetype position = today + (second / savesPerControl) % storeControlCount;
            const qint64 hour = firstHour + second / savesPerHour;
            DayRecord &record = records[position];
            record.trackedSeconds += 30;
            record.hourlyTrackedSeconds[hour] += 30;
            record.siteTrackedSeconds[record.siteTrackedSeconds.firstKey()] += 30;
            pages.update(records, position);
            const std::int64_t beforeSave = bench::writtenBytes();
            save();
            const std::int64_t afterSave = bench::writtenBytes();
            writtenBySaves += afterSave - beforeSave;
            store.waitForQueuedBackups();
            writtenByBackups += bench::writtenBytes() - afterSave;
        }

        state.PauseTiming();
        state.counters["saves_MiB_per_hour"] = static_cast<double>(writtenBySaves) / hours / 1024.0 / 1024.0;
        if (!isCompact)
            state.counters["backups_MiB_per_hour"] = static_cast<double>(writtenByBackups) / hours / 1024.0 / 1024.0;
        state.counters["stored_MiB"] = static_cast<double>(QFileInfo(defaults.filePath()).size()) / 1024.0 / 1024.0;
        state.counters["records"] = static_cast<double>(records.size());
        state.ResumeTiming();
    }
}
BENCHMARK(storeBytesPerBrowsingHour)
    ->ArgsProduct({{1, 30, 365}, {0, 1}})
    ->ArgNames({"days", "compact"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
