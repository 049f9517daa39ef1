#pragma once

#include "previews/preview-launch-arguments.h"

#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "control-model/record/control.h"
#include "focus-runtime/model/day-record.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvane {

class UserDefaults;

/// The focus runtime of a preview launch: sample controls, nine days of usage, seventeen scored days and a few
/// journeys, kept in a defaults suite of its own so that nothing of it reaches the user's data or backups.
///
/// The pieces are pure functions of their arguments, the launch arguments, `now` and the calendar, so they can be
/// checked at a pinned date and zone.
namespace PreviewRuntimeBuilder {

/// "quorvane.preview." and a fresh upper-case UUID.
[[nodiscard]] QString makeSuiteName();

[[nodiscard]] QList<Control> previewControls(PreviewRuntimeKind kind, const QStringList &arguments, Date now);
[[nodiscard]] QList<Control> previewProtectionControls(const QStringList &arguments, Date now);
/// Nine days per control, the oldest first.
[[nodiscard]] QList<DayRecord> previewDayRecords(const QList<Control> &controls, Date now, const Calendar &calendar);
/// The seventeen days before today, the oldest first; none but for the home kinds with controls.
[[nodiscard]] QList<QuorvaneDailyScoreRecord> previewDailyScoreRecords(const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, PreviewRuntimeKind kind, Date now, const Calendar &calendar);
/// None when the day has no date or interval, or its score cannot be calculated.
[[nodiscard]] std::optional<QuorvaneDailyScoreRecord> previewDailyScoreRecord(int dayOffset, const Calendar &calendar,
    Date startOfToday, const QList<Control> &controls, const QList<DayRecord> &dayRecords);
[[nodiscard]] QList<QuorvaneJourneyEvent> previewJourneyEvents(
    const QList<Control> &controls, PreviewRuntimeKind kind, Date now);
[[nodiscard]] QList<BrowserInstrumentSurface> previewBrowserSurfaces(PreviewRuntimeKind kind);
/// The browsers as the preview's runtime finds them, at launch and at every later check: the onboarding samples
/// for the onboarding setup preview, else the kind's set.
[[nodiscard]] QList<BrowserInstrumentSurface> previewCheckedBrowserSurfaces(
    PreviewRuntimeKind kind, const QStringList &arguments);
[[nodiscard]] QString previewMonitorStatusLine(PreviewRuntimeKind kind);
/// Everything the runtime starts from.
[[nodiscard]] FocusRuntimeSnapshot previewSnapshot(
    PreviewRuntimeKind kind, const QStringList &arguments, Date now, const Calendar &calendar);

/// Opens a fresh suite in `directory`, saves the sample snapshot into it and builds the runtime over it, which loads
/// the snapshot and checks the browsers against the samples. The runtime reaches no browser, starts no login item and
/// writes no backup.
/// Stops the process when the suite cannot be created. `environment.clock` gives the moment of seeding.
[[nodiscard]] std::unique_ptr<FocusRuntime> makePreviewFocusRuntime(PreviewRuntimeKind kind,
    const QStringList &arguments, const QString &directory, QuorvaneAccountService accountService,
    FocusRuntimeEnvironment environment);

} // namespace PreviewRuntimeBuilder

} // namespace quorvane
