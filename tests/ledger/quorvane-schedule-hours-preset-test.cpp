/*
 * Checks the fixed schedule presets in both directions, from preset to time window and from window
 * back to preset, and the text shown for each. Windows count minutes from midnight, and having no
 * window at all stands for the whole day. Labels are tested with explicit locales, so the system's
 * own settings do not affect them.
 */
#include "ledger/presets/quorvane-schedule-hours-preset.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using Preset = QuorvaneScheduleHoursPreset;

// Returns an optional so that the result fits the table column and the matching function directly,
// where an empty value means no window.
std::optional<QuorvaneControlTimeWindow> hoursWindow(qint64 start, qint64 end)
{
    return QuorvaneControlTimeWindow {.startMinutes = start, .endMinutes = end};
}

} // namespace

// Going from a preset to its window and back must give the same preset, so no two presets may
// share a window.
TEST(QuorvaneScheduleHoursPreset, listsItsWindowsInOrderAndMatchesOnlyExactOnes)
{
    EXPECT_EQ(allCases<Preset>(),
        (QList {Preset::AllDay, Preset::Morning, Preset::OfficeHours, Preset::Evening, Preset::LateEvening}));
    for (const Preset preset : allCases<Preset>()) {
        SCOPED_TRACE(rawValue(preset).toStdString());
        EXPECT_EQ(matchingScheduleHoursPreset(timeWindow(preset)), preset);
    }

    // Both bounds must match exactly. The window 1020 to 1440 starts like Evening and ends like
    // LateEvening, yet it matches neither. A window of 0 to 1440 covers the same time as having
    // none, but it is not AllDay. LateEvening ends at 1440, so 1439 fails.
    const struct {
        const char *name;
        std::optional<QuorvaneControlTimeWindow> window;
        std::optional<Preset> preset;
    } cases[] = {
        {"no window", std::nullopt, Preset::AllDay},
        {"whole day as a window", hoursWindow(0, 1440), std::nullopt},
        {"morning", hoursWindow(360, 540), Preset::Morning},
        {"office hours", hoursWindow(540, 1020), Preset::OfficeHours},
        {"evening", hoursWindow(1020, 1320), Preset::Evening},
        {"evening to midnight", hoursWindow(1020, 1440), std::nullopt},
        {"late evening to minute 1440", hoursWindow(1260, 1440), Preset::LateEvening},
        {"late evening to minute 1439", hoursWindow(1260, 1439), std::nullopt},
        {"reversed morning", hoursWindow(540, 360), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchingScheduleHoursPreset(c.window), c.preset);
    }
}

// The times follow the locale, but "All day" and the joining "to" stay English even for Germany.
// Minutes become clock times, so 540 to 1020 reads 09:00 to 17:00, and the end at minute 1440 is
// shown as 00:00.
TEST(QuorvaneScheduleHoursPreset, labelsJoinTheLocalesShortTimes)
{
    const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    const struct {
        Preset preset;
        // The rows hold references, so both locales have to be declared before the table and
        // outlive it.
        const QLocale &locale;
        QString text;
    } cases[] = {
        {Preset::AllDay, unitedStates, u"All day"_s},
        {Preset::AllDay, germany, u"All day"_s},
        {Preset::Morning, germany, u"06:00 to 09:00"_s},
        {Preset::LateEvening, germany, u"21:00 to 00:00"_s},
        {Preset::OfficeHours, germany, u"09:00 to 17:00"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(displayText(c.preset, c.locale), c.text);
    }
    // The United States' short format, whatever spaces the locale data puts before AM and PM.
    const QString morning = displayText(Preset::Morning, unitedStates);
    EXPECT_TRUE(morning.startsWith(u"6:00"_s)) << morning.toStdString();
    EXPECT_TRUE(morning.contains(u"AM to 9:00"_s)) << morning.toStdString();
    const QString lateEvening = displayText(Preset::LateEvening, unitedStates);
    EXPECT_TRUE(lateEvening.startsWith(u"9:00"_s)) << lateEvening.toStdString();
    // The end label at minute 1440 must equal the label of minute 0, whatever spacing the locale
    // data uses.
    EXPECT_TRUE(lateEvening.endsWith(u"to "_s + QuorvaneControlTimeWindow::timeLabel(0, unitedStates)));
    // The line above takes its expected text from timeLabel itself; this one checks the hour
    // independently.
    EXPECT_TRUE(lateEvening.contains(u"12:00"_s)) << lateEvening.toStdString();
}
