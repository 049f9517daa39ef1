// Saves the focus runtime's snapshot over and over into the store under the given directory, and after each save
// that returned writes its number on a line of its own: a burst of saves handed to the writer with their records
// in pages, of which only the written ones report back, then a save that waits. The save crash test kills it at
// random moments.

#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "ledger/backup/quorvane-backup-file-store.h"

#include "defaults/user-defaults.h"
#include "foundation/system-clock.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int streamControlCount = 10;
constexpr int streamDayCount = 30;
constexpr qint64 burstLength = 4;

FocusRuntimeSnapshot streamSnapshot()
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    for (int c = 0; c < streamControlCount; ++c) {
        Control control {.id = QUuid::createUuid(),
            .createdAt = Date {7.5e8},
            .name = u"Control %1"_s.arg(c),
            .duration = QuorvaneControlLifetime::FromNowOn,
            .schedule = QuorvaneControlSchedule::everyDay(),
            .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
            .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
        control.sites.append(WebsiteTarget::fromDomain(u"site%1.example"_s.arg(c)));
        snapshot.controls.append(control);
    }
    for (int day = 0; day < streamDayCount; ++day) {
        for (const Control &control : std::as_const(snapshot.controls)) {
            snapshot.dayActivity.dayRecords.append(DayRecord {.controlID = control.id,
                .dayKey = QDate(2025, 1, 1).addDays(day).toString(Qt::ISODate),
                .trackedSeconds = 60,
                .siteTrackedSeconds = {{control.sites.first().domain, 60}},
                .hourlyTrackedSeconds = {{10, 60}}});
        }
    }
    return snapshot;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: focus-runtime-save-stream <directory>\n", stderr);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const SystemClock clock;
    UserDefaults defaults(u"save-stream"_s, directory + u"/defaults"_s);
    FocusRuntimeStore store(defaults, QuorvaneBackupFileStore::withRoot(directory + u"/cloud"_s), clock);
    store.layout().setActiveAccountID(u"user-a"_s);
    FocusRuntimeSnapshot snapshot = streamSnapshot();
    // The burst hands its records over as pages, as the runtime does.
    FocusRuntimeDayRecordPages pages(snapshot.dayActivity.dayRecords);
    std::mutex output;
    const auto report = [&output](qint64 number) {
        const std::lock_guard lock(output);
        std::printf("%lld\n", static_cast<long long>(number));
        std::fflush(stdout);
    };
    for (qint64 number = 1;; ++number) {
        snapshot.dayActivity.dayRecords.last().trackedSeconds = number;
        pages.update(snapshot.dayActivity.dayRecords, snapshot.dayActivity.dayRecords.size() - 1);
        if (number % burstLength != 0) {
            store.saveInBackground(
                snapshot, pages, [&report, number](const FocusRuntimeBackgroundSaveOutcome &outcome) {
                    if (!outcome.failure)
                        report(number);
                });
            continue;
        }
        (void)store.save(snapshot);
        report(number);
    }
}
