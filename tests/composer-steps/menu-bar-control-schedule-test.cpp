/*
 * Drives the schedule picker and the compact schedule rows over a draft that each test's fixture
 * owns. A picker is opened for one route (days, hours, end date or duration), keeps its edits to
 * itself, and writes only its route's part into the draft on commit(); close() leaves the draft as
 * it was. The setup rows work the other way: a preset chosen there goes into the draft at once,
 * while a custom choice emits a request to open a picker. Dates are computed from the test
 * scheduler's clock and the runtime's calendar, so expectations follow the same notion of today as
 * the code under test.
 */
#include "composer-steps-test-support.h"

#include "composer-steps/menu-bar-control-schedule-setup.h"
#include "composer-steps/menu-bar-schedule-picker.h"

#include "ledger/presets/quorvane-schedule-hours-preset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Route = MenuBarSchedulePickerRoute;
using Day = QuorvaneWeekday;

// Pickers opened in a test point at this one draft, so what one commits is what the next one
// starts from.
class SchedulePicker : public ComposerStepsFixture {
protected:
    ControlDraftModel draft {ControlDraft::initDefault()};

    // Each call gives a fresh picker that reads the draft as it is now; a test that changes the
    // schedule must do so before opening.
    std::unique_ptr<MenuBarSchedulePicker> open(Route route)
    {
        return std::make_unique<MenuBarSchedulePicker>(route, &draft, m_scheduler, runtime().calendar());
    }
    // The model hands out and takes whole drafts, so a single field is changed by copying, editing
    // and setting back.
    void setSchedule(std::optional<QuorvaneControlSchedule> schedule)
    {
        ControlDraft value = draft.draft();
        value.schedule = std::move(schedule);
        draft.setDraft(value);
    }
    [[nodiscard]] Date startOfToday() { return runtime().calendar().startOfDay(m_scheduler.now()); }
    // Counts from the start of today, not from now, because end dates are compared as day starts.
    // The optional is unwrapped unchecked, which suits the small offsets used here.
    [[nodiscard]] Date daysFromToday(int days)
    {
        return *runtime().calendar().adding(CalendarUnit::Day, days, startOfToday());
    }
};

TEST_F(SchedulePicker, hoursAreValidOnlyWhenTheStartComesFirstWithinTheDay)
{
    // Times are minutes since midnight and the start must be less than the end: 1320 to 360 fails,
    // and so does 540 to 540. An end of 0 means the end of the day and is kept as 1440, so 22:00
    // to midnight passes as 1320 < 1440.
    constexpr struct {
        const char *name;
        int start, end;
        bool isValid;
        int storedEnd;
    } cases[] = {
        {"office_hours", 9 * 60, 17 * 60, true, 1020},
        {"crosses_midnight", 22 * 60, 6 * 60, false, 360},
        {"evening_to_morning", 17 * 60, 9 * 60, false, 540},
        {"same_start_and_end", 9 * 60, 9 * 60, false, 540},
        {"end_at_midnight_is_the_end_of_the_day", 22 * 60, 0, true, 1440},
        {"start_at_midnight", 0, 60, true, 60},
        {"last_minute", 23 * 60 + 59, 0, true, 1440},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A valid case commits its window to the shared draft; without this reset a later invalid
        // case would find a schedule already there.
        setSchedule(std::nullopt);
        const auto picker = open(Route::Hours);
        // The setters must accept a window that is wrong for a moment: with last_minute the start
        // becomes 1439 while the end is still the default 1020.
        picker->setMinute(false, c.start);
        picker->setMinute(true, c.end);
        EXPECT_EQ(picker->isWindowValid(), c.isValid);
        EXPECT_EQ(picker->isDoneEnabled(), c.isValid);
        EXPECT_EQ(picker->showsWindowError(), !c.isValid);
        EXPECT_EQ(picker->endMinutes(), c.storedEnd);
        // An invalid window is never written.
        picker->commit();
        EXPECT_EQ(draft.draft().schedule.has_value(), c.isValid);
        if (c.isValid) {
            EXPECT_EQ(draft.draft().schedule->timeWindow, (QuorvaneControlTimeWindow {c.start, c.storedEnd}));
        }
    }
}

TEST_F(SchedulePicker, aTimeFieldChangesOnlyItsPartOfTheTime)
{
    setSchedule(std::nullopt);
    const auto picker = open(Route::Hours);
    // A start with minutes in it shows that an hour edit keeps them: 9:30 with hour 7 becomes
    // 7:30, not 7:00.
    picker->setMinute(false, 9 * 60 + 30);
    using Field = MenuBarScheduleTimeField;
    // The rows build on each other, since one picker takes them in turn. Hour 0 turns the end
    // 17:45 into 0:45, which is 45 and lies before the start, yet is kept. Minute 0 then makes it
    // 0:00, which reads as 1440. The last row passes a value that is neither Hour nor Minute and
    // changes nothing.
    constexpr struct {
        bool isEnd;
        Field field;
        int value;
        int start, end;
    } edits[] = {
        {false, Field::Hour, 7, 7 * 60 + 30, 17 * 60},
        {false, Field::Minute, 5, 7 * 60 + 5, 17 * 60},
        {true, Field::Minute, 45, 7 * 60 + 5, 17 * 60 + 45},
        {true, Field::Hour, 0, 7 * 60 + 5, 45},
        {true, Field::Minute, 0, 7 * 60 + 5, 24 * 60},
        {false, static_cast<Field>(2), 3, 7 * 60 + 5, 24 * 60},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(::testing::Message() << edit.isEnd << ' ' << static_cast<int>(edit.field) << ' ' << edit.value);
        picker->setTimeField(edit.isEnd, edit.field, edit.value);
        EXPECT_EQ(picker->startMinutes(), edit.start);
        EXPECT_EQ(picker->endMinutes(), edit.end);
    }
}

TEST_F(SchedulePicker, doneWritesOnlyTheRoutesPartAndClosingWritesNothing)
{
    const QuorvaneControlSchedule mondayMornings {{Day::Monday}, QuorvaneControlTimeWindow {360, 540}};
    // The edit is a function so that it can be replayed on two pickers, one that is closed and one
    // that is committed.
    struct Case {
        const char *name;
        Route route;
        std::optional<QuorvaneControlSchedule> before;
        std::function<void(MenuBarSchedulePicker &)> edit;
        std::optional<QuorvaneControlSchedule> after;
    };
    // A draft without a schedule counts as every day, so toggling Sunday takes it out and leaves
    // six days. In the last case no edit is made at all: the hours picker offers 540 to 1020 by
    // default, and Done writes that although the draft had no window.
    const Case cases[] = {
        {"days_keep_the_window", Route::Days, mondayMornings,
            [](MenuBarSchedulePicker &p) {
                p.toggleDay(Day::Friday);
                // Hours are not this route's part, so the start stays at 360 in the result.
                p.setMinute(false, 0);
            },
            QuorvaneControlSchedule {{Day::Monday, Day::Friday}, QuorvaneControlTimeWindow {360, 540}}},
        {"days_of_a_draft_without_schedule", Route::Days, std::nullopt,
            [](MenuBarSchedulePicker &p) { p.toggleDay(Day::Sunday); },
            QuorvaneControlSchedule {
                {Day::Monday, Day::Tuesday, Day::Wednesday, Day::Thursday, Day::Friday, Day::Saturday}, std::nullopt}},
        {"hours_keep_the_days", Route::Hours, mondayMornings,
            [](MenuBarSchedulePicker &p) {
                // Days are not this route's part, so Friday does not turn up in the result.
                p.toggleDay(Day::Friday);
                p.setMinute(true, 600);
            },
            QuorvaneControlSchedule {{Day::Monday}, QuorvaneControlTimeWindow {360, 600}}},
        {"custom_hours_done_at_once_give_office_hours", Route::Hours, QuorvaneControlSchedule::everyDay(),
            [](MenuBarSchedulePicker &) {},
            QuorvaneControlSchedule {QuorvaneControlSchedule::everyDay().days, QuorvaneControlTimeWindow {540, 1020}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setSchedule(c.before);
        const auto closed = open(c.route);
        c.edit(*closed);
        QSignalSpy closing(closed.get(), &MenuBarSchedulePicker::closeRequested);
        closed->close();
        EXPECT_EQ(closing.count(), 1);
        // Besides proving that closing discards the edits, this guarantees that the second picker
        // starts from the same state.
        EXPECT_EQ(draft.draft().schedule, c.before);

        const auto done = open(c.route);
        c.edit(*done);
        QSignalSpy doneClosing(done.get(), &MenuBarSchedulePicker::closeRequested);
        done->commit();
        // commit() asks for closing by itself, exactly once; the caller need not call close()
        // after it.
        EXPECT_EQ(doneClosing.count(), 1);
        EXPECT_EQ(draft.draft().schedule, c.after);
    }
}

TEST_F(SchedulePicker, anEmptyDaySetBlocksDone)
{
    setSchedule(std::nullopt);
    const auto picker = open(Route::Days);
    QStringList letters;
    // With no schedule in the draft the picker starts with seven selected chips, Monday first.
    for (const ControlDayChipItem &chip : picker->dayChips()) {
        EXPECT_TRUE(chip.isSelected);
        letters.append(chip.letter);
    }
    EXPECT_EQ(letters, (QStringList {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}));
    // The chips start selected, so one toggle each empties the set. The cast relies on the weekday
    // enumerators running from 0 to 6.
    for (int day = 0; day < 7; ++day)
        picker->toggleDay(static_cast<Day>(day));
    EXPECT_FALSE(picker->isDoneEnabled());
    // Calls commit() although Done is disabled: the guard has to sit in the picker and not just in
    // the button.
    picker->commit();
    EXPECT_FALSE(draft.draft().schedule.has_value());
    // A single day is enough to make the set valid again.
    picker->toggleDay(Day::Wednesday);
    EXPECT_TRUE(picker->isDoneEnabled());
}

TEST_F(SchedulePicker, dayChipsSpeakTheCalendarsNamesAndKeepTheirLetters)
{
    // The locale is passed in, so the expected names do not depend on the machine's default
    // locale.
    const ControlDayChipItem german = dayChip(Day::Monday, true, QLocale(QLocale::German));
    EXPECT_EQ(german.letter, u"M"_s);
    EXPECT_EQ(german.name, u"Montag"_s);
    EXPECT_EQ(dayChip(Day::Thursday, false, QLocale(QLocale::English)).letter, u"T"_s);
    EXPECT_EQ(dayChip(Day::Thursday, false, QLocale(QLocale::English)).name, u"Thursday"_s);
    EXPECT_EQ(dayChip(Day::Sunday, false, QLocale(QLocale::English)).name, u"Sunday"_s);
}

TEST_F(SchedulePicker, theEndDateIsNeverBeforeTomorrowAndDefaultsToThirtyDays)
{
    const auto fresh = open(Route::EndDate);
    // The draft carries no choice of the user yet, so the picker proposes thirty days from the
    // start of today.
    EXPECT_EQ(fresh->endDateValue(), daysFromToday(30));
    fresh->commit();
    // Done stores the lifetime together with the exact date; later tests show that the date may
    // differ from thirty days.
    EXPECT_EQ(draft.draft().duration, QuorvaneControlLifetime::Next30Days);
    EXPECT_EQ(draft.draft().durationEndDate, daysFromToday(30));

    ControlDraft past = draft.draft();
    // A date three days in the past is lifted to tomorrow on opening, the earliest date the picker
    // gives.
    past.durationEndDate = daysFromToday(-3);
    draft.setDraft(past);
    const auto stale = open(Route::EndDate);
    EXPECT_EQ(stale->endDateValue(), daysFromToday(1));
    EXPECT_FALSE(stale->canMoveEndDateBack());
    stale->moveEndDate(-5);
    EXPECT_EQ(stale->endDateValue(), daysFromToday(1));
    // Moves from the limited date, not from where the refused step would have led: 1 + 2 gives day
    // 3, whereas 1 - 5 + 2 would give day -2.
    stale->moveEndDate(2);
    stale->commit();
    EXPECT_EQ(draft.draft().durationEndDate, daysFromToday(3));
}

TEST_F(SchedulePicker, theDurationStartsFromTheLifetimeAndDoneMakesItCustom)
{
    ControlDraft week = draft.draft();
    week.setLifetime(QuorvaneControlLifetime::Next1Week, m_scheduler.now(), runtime().calendar());
    // Without a stored fixed duration the picker has to derive its start value from the lifetime,
    // here one week.
    week.fixedDuration.reset();
    draft.setDraft(week);
    const auto picker = open(Route::Duration);
    EXPECT_EQ(picker->duration(), (QuorvaneFixedDuration {1, QuorvaneFixedDuration::Unit::Weeks}));
    // Weeks stop at 8, so 12 is cut down to that.
    picker->chooseDurationCount(12);
    EXPECT_EQ(picker->duration().count, 8);
    // Changing the unit keeps the count and does not convert it: 8 weeks become 8 days, not 56.
    picker->chooseDurationUnit(QuorvaneFixedDuration::Unit::Days);
    EXPECT_EQ(picker->duration(), (QuorvaneFixedDuration {8, QuorvaneFixedDuration::Unit::Days}));
    EXPECT_EQ(draft.draft().duration, QuorvaneControlLifetime::Next1Week);
    picker->commit();
    EXPECT_EQ(draft.draft().duration, QuorvaneControlLifetime::CustomDuration);
    EXPECT_EQ(draft.draft().fixedDuration, (QuorvaneFixedDuration {8, QuorvaneFixedDuration::Unit::Days}));
    // A duration runs from the present moment, unlike the end-date route, which counts from the
    // start of the day.
    EXPECT_EQ(draft.draft().durationEndDate,
        runtime().calendar().adding(CalendarUnit::Day, 8, m_scheduler.now()));
}

// The setup points at the draft inherited from SchedulePicker. Base members are built first and
// destroyed last, so that pointer holds for the setup's whole life.
class ScheduleSetup : public SchedulePicker {
protected:
    MenuBarControlScheduleSetup setup {&draft, m_scheduler, runtime().calendar()};

    // Joins title and value of each row, so one list comparison checks which rows exist, their
    // order and their text.
    [[nodiscard]] QStringList rowTexts() const
    {
        QStringList texts;
        for (const MenuBarScheduleCompactRow &row : setup.rows())
            texts.append(row.title + u": "_s + row.value);
        return texts;
    }
    // Returns an empty list both when nothing in the row is selected and when no row has that id,
    // so pair an empty result with a check that the row exists.
    [[nodiscard]] QStringList selectedItems(const QString &rowId) const
    {
        QStringList ids;
        for (const MenuBarScheduleCompactRow &row : setup.rows()) {
            for (const MenuBarNativeMenuItem &item : row.items) {
                if (row.id == rowId && item.isSelected())
                    ids.append(item.id);
            }
        }
        return ids;
    }
};

TEST_F(ScheduleSetup, rowsFollowTheLifetimeAndPresetsWriteAtOnce)
{
    EXPECT_FALSE(setup.isTimed());
    EXPECT_EQ(rowTexts(), (QStringList {u"Days: Every day"_s, u"Hours: All day"_s}));

    // The Ends row appears as soon as the goal is timed, but stays at "Choose" with no item marked
    // until an end is picked.
    setup.chooseTimedGoal();
    EXPECT_TRUE(setup.isTimed());
    EXPECT_EQ(rowTexts(), (QStringList {u"Ends: Choose"_s, u"Days: Every day"_s, u"Hours: All day"_s}));
    EXPECT_TRUE(selectedItems(u"ends"_s).isEmpty());

    setup.chooseItem(u"days"_s, u"weekends"_s);
    EXPECT_EQ(draft.draft().schedule,
        (QuorvaneControlSchedule {{QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday}, std::nullopt}));
    // The hours presets use their display text as the item id, so the choice and the check of the
    // marked item must both go through displayText.
    setup.chooseItem(u"hours"_s, displayText(QuorvaneScheduleHoursPreset::OfficeHours));
    EXPECT_EQ(draft.draft().schedule->timeWindow, (QuorvaneControlTimeWindow {540, 1020}));
    EXPECT_EQ(selectedItems(u"hours"_s), QStringList {displayText(QuorvaneScheduleHoursPreset::OfficeHours)});

    // Made before the spy is attached, so whatever this choice emits is not among the two requests
    // counted below.
    setup.chooseItem(u"days"_s, u"custom"_s);
    QSignalSpy picker(&setup, &MenuBarControlScheduleSetup::schedulePickerRequested);
    setup.chooseItem(u"ends"_s, u"date"_s);
    setup.chooseItem(u"hours"_s, u"custom"_s);
    ASSERT_EQ(picker.count(), 2);
    // The request carries the route as an integer and a pointer to the draft model, which is what
    // a picker needs to open on the same draft.
    EXPECT_EQ(picker.at(0).at(0).toInt(), int(Route::EndDate));
    EXPECT_EQ(picker.at(0).at(1).value<ControlDraftModel *>(), &draft);
    EXPECT_EQ(picker.at(1).at(0).toInt(), int(Route::Hours));

    ControlDraft hours = draft.draft();
    // With an end only hours away, the Days and Hours rows drop out and Ends is the one row left.
    hours.setFixedDuration(8, QuorvaneFixedDuration::Unit::Hours, m_scheduler.now(), runtime().calendar());
    draft.setDraft(hours);
    EXPECT_EQ(rowTexts(), (QStringList {u"Ends: In 8 hours"_s}));
    EXPECT_EQ(selectedItems(u"ends"_s), QStringList {u"duration"_s});

    setup.chooseOngoing();
    EXPECT_FALSE(setup.isTimed());
    EXPECT_EQ(rowTexts().size(), 2);
}

TEST_F(ScheduleSetup, anEndDateAndHoursReadAsThePillsShowThem)
{
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is put back before the checks, once the texts have been gathered.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ControlDraft dated = draft.draft();
    dated.duration = QuorvaneControlLifetime::Next30Days;
    dated.durationEndDate = runtime().calendar().startOfDay(QDate(2026, 3, 5));
    // 570 is 9:30 (9 * 60 + 30) and 1020 is 17:00.
    dated.schedule = QuorvaneControlSchedule {{QuorvaneWeekday::Monday}, QuorvaneControlTimeWindow {570, 1020}};
    draft.setDraft(dated);
    const QStringList english = rowTexts();
    // The C locale's short time carries seconds; a schedule's hours never do.
    QLocale::setDefault(QLocale::c());
    const QString plain = setup.hoursValue();
    QLocale::setDefault(previous);
    // value() gives an empty string for a missing row, so too few rows make a failed comparison
    // rather than an invalid access.
    EXPECT_EQ(english.value(0), u"Ends: Mar 5, 2026"_s);
    EXPECT_EQ(english.value(2), u"Hours: 9:30 AM-5:00 PM"_s);
    EXPECT_EQ(plain, u"09:30-17:00"_s);
}

TEST_F(ScheduleSetup, customDaysReadAsTheirLettersAndMarkCustom)
{
    // Saturday is given first, yet the letters come out in week order. The pair matches no preset,
    // so the custom item is the marked one.
    setSchedule(QuorvaneControlSchedule {{QuorvaneWeekday::Saturday, QuorvaneWeekday::Monday}, std::nullopt});
    EXPECT_EQ(setup.daysValue(), u"MS"_s);
    EXPECT_EQ(selectedItems(u"days"_s), QStringList {u"custom"_s});
    setSchedule(QuorvaneControlSchedule {{QuorvaneWeekday::Monday}, QuorvaneControlTimeWindow {570, 1020}});
    EXPECT_EQ(selectedItems(u"hours"_s), QStringList {u"custom"_s});
    // Only the dash is checked, because the wording of the times depends on the machine's default
    // locale.
    EXPECT_TRUE(setup.hoursValue().contains(u'-'));
}

} // namespace
} // namespace quorvane
