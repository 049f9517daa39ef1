#include "control-protection-fixture.h"

#include "composer/editors/control-summary-view.h"
#include "controls/menu-bar-control-details-view-model.h"
#include "controls/menu-bar-control-history-summary.h"
#include "controls/menu-bar-controls-list-view-model.h"
#include "controls/menu-bar-controls-styles.h"
#include "controls/settings-hardened-quitting-model.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "popup-chrome/menu-bar-native-action-menu.h"
#include "popup-chrome/view-theme.h"
#include "runtime-seeding.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

Control namedControl(const char *id, const QString &name, Date createdAt,
    QuorvaneControlLifetime lifetime = QuorvaneControlLifetime::FromNowOn)
{
    Control made = control(uuid(QString::fromLatin1(id)), {u"news.example"_s}, someTime(30, 5), createdAt);
    made.name = name;
    made.duration = lifetime;
    return made;
}

class ControlsPages : public ControlProtectionFixture {
protected:
    [[nodiscard]] QStringList names(const MenuBarControlsListRows &rows) const
    {
        QStringList result;
        for (const MenuBarControlsListRow &row : rows.rows())
            result.append(row.name + u':' + row.statusText);
        return result;
    }
    const QLocale english {QLocale::English, QLocale::UnitedStates};
    ViewTheme theme {ViewAppearance {}};
};

TEST_F(ControlsPages, listsCompletedControlsFirstThenActiveNewestFirst)
{
    Control deselected = namedControl("00000000-0000-4000-8000-000000000005", u"Paused"_s, secondsAgo(50));
    deselected.storedIsSelectedForEnforcement = false;
    Control futureOngoing = namedControl("00000000-0000-4000-8000-000000000006", u"Future"_s, now().addingSeconds(60));
    Control outOfRange = namedControl(
        "00000000-0000-4000-8000-000000000007", u"Broken"_s, secondsAgo(30), QuorvaneControlLifetime::CustomDuration);
    outOfRange.fixedDuration = QuorvaneFixedDuration {.count = 99, .unit = QuorvaneFixedDuration::Unit::Hours};
    store({namedControl("00000000-0000-4000-8000-000000000001", u"Old done"_s, secondsAgo(9000),
               QuorvaneControlLifetime::Next1Hour),
        namedControl("00000000-0000-4000-8000-000000000002", u"Old active"_s, secondsAgo(9000)),
        namedControl("00000000-0000-4000-8000-000000000003", u"New done"_s, secondsAgo(4000),
            QuorvaneControlLifetime::Next1Hour),
        namedControl("00000000-0000-4000-8000-000000000004", u"New active"_s, secondsAgo(100),
            QuorvaneControlLifetime::Next1Week),
        deselected, futureOngoing, outOfRange,
        namedControl("00000000-0000-4000-8000-000000000008", u"Tied"_s, secondsAgo(100))});

    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, theme, english);
    QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(names(*list.rows()),
        (QStringList {u"Broken:Completed"_s, u"New done:Completed"_s, u"Old done:Completed"_s, u"Future:Active"_s,
            u"Paused:Active"_s, u"New active:Active"_s, u"Tied:Active"_s, u"Old active:Active"_s}));
    const MenuBarControlsListRow &completed = list.rows()->rows()[1];
    EXPECT_EQ(completed.statusSymbol, u"checkmark.circle.fill"_s);
    EXPECT_EQ(completed.restartTitle, u"Restart control (for 1 hour)"_s);
    EXPECT_EQ(completed.openAccessibleName, u"Open New done"_s);
    EXPECT_EQ(list.rows()->rows()[5].restartTitle, u"Restart control (for 1 week)"_s);
    EXPECT_EQ(list.rows()->rows()[5].statusSymbol, QString());
    EXPECT_FALSE(list.isEmpty());
}

TEST_F(ControlsPages, aTimedGoalTurnsCompletedByTheClockAndARestartBringsItBack)
{
    const QUuid hourID = uuid(u"00000000-0000-4000-8000-0000000000aa");
    store({namedControl(
               "00000000-0000-4000-8000-0000000000aa", u"Hour"_s, secondsAgo(600), QuorvaneControlLifetime::Next1Hour),
        namedControl("00000000-0000-4000-8000-0000000000bb", u"Ongoing"_s, secondsAgo(100))});
    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, theme, english);
    QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(names(*list.rows()), (QStringList {u"Ongoing:Active"_s, u"Hour:Active"_s}));

    QSignalSpy resets(list.rows(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(list.rows(), &QAbstractItemModel::rowsMoved);
    advance(3000);
    EXPECT_EQ(names(*list.rows()), (QStringList {u"Hour:Completed"_s, u"Ongoing:Active"_s}));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(1).toInt(), 1);
    EXPECT_EQ(moves.at(0).at(4).toInt(), 0);
    // The clock alone moved the card: it jumps rather than glides.
    EXPECT_FALSE(list.animatesCardChanges());

    (void)runtime().controlEditing().restartTimedGoal(hourID, now());
    EXPECT_EQ(names(*list.rows()), (QStringList {u"Hour:Active"_s, u"Ongoing:Active"_s}));
    EXPECT_FALSE(list.animatesCardChanges());
}

TEST_F(ControlsPages, aCompletedCardsRestartMenuHoldsOneItemNamedForItsDuration)
{
    using Lifetime = QuorvaneControlLifetime;
    using Unit = QuorvaneFixedDuration::Unit;
    const struct {
        const char *name;
        Lifetime lifetime;
        std::optional<QuorvaneFixedDuration> fixedDuration;
        const char16_t *title;
    } cases[] = {
        {"one_hour", Lifetime::Next1Hour, std::nullopt, u"Restart control (for 1 hour)"},
        {"four_hours", Lifetime::Next4Hours, std::nullopt, u"Restart control (for 4 hours)"},
        {"one_day", Lifetime::Next1Day, std::nullopt, u"Restart control (for 1 day)"},
        {"one_week", Lifetime::Next1Week, std::nullopt, u"Restart control (for 1 week)"},
        {"custom_three_days", Lifetime::CustomDuration, QuorvaneFixedDuration {.count = 3, .unit = Unit::Days},
            u"Restart control (for 3 days)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Control made
            = namedControl("00000000-0000-4000-8000-000000000001", u"Done"_s, secondsAgo(90 * 86400.0), c.lifetime);
        made.fixedDuration = c.fixedDuration;
        const MenuBarControlsListRow row = MenuBarControlsListRows::row(made, now(), runtime().calendar());
        ASSERT_TRUE(row.isCompleted);
        EXPECT_EQ(row.restartTitle, QString::fromUtf16(c.title));
        // The card's menu offers the restart alone.
        const QList<MenuBarNativeMenuItem> items
            = MenuBarNativeActionMenu::menuItems({.canRestart = true, .restartTitle = row.restartTitle});
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].id, u"restart"_s);
        EXPECT_EQ(items[0].title, QString::fromUtf16(c.title));
        EXPECT_EQ(items[0].systemName, u"arrow.clockwise"_s);
    }
}

TEST(MenuBarControlsListRows, cardsMoveInsteadOfStartingOver)
{
    const auto rowsOf = [](const char *ids, const char *changed = "") {
        QList<MenuBarControlsListRow> rows;
        for (const char *at = ids; *at; ++at) {
            const QString letter = QString(QLatin1Char(*at));
            MenuBarControlsListRow row;
            row.controlId = QUuid::fromString(u"00000000-0000-4000-8000-0000000000"_s + letter + letter);
            row.name = letter;
            row.statusText = std::strchr(changed, *at) ? u"Completed"_s : u"Active"_s;
            rows.append(row);
        }
        return rows;
    };
    const struct {
        const char *name;
        const char *before;
        const char *after;
        const char *changed;
        int inserts;
        int removals;
        int moves;
        int changes;
    } cases[] = {
        {"insert_in_front", "ab", "cab", "", 1, 0, 0, 0},
        {"remove_in_the_middle", "abc", "ac", "", 0, 1, 0, 0},
        {"swap", "ab", "ba", "", 0, 0, 1, 0},
        {"reverse", "abc", "cba", "", 0, 0, 2, 0},
        {"mixed", "abcd", "edb", "", 1, 2, 1, 0},
        {"changed_in_place", "ab", "ab", "a", 0, 0, 0, 1},
        {"moved_and_changed", "ab", "ba", "a", 0, 0, 1, 1},
        {"from_empty", "", "ab", "", 2, 0, 0, 0},
        {"to_empty", "ab", "", "", 0, 2, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ViewTheme theme {ViewAppearance {}};
        MenuBarControlsListRows rows(theme, QLocale::c(), Calendar::system());
        rows.setRows(rowsOf(c.before));
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);

        rows.setRows(rowsOf(c.after, c.changed));

        EXPECT_EQ(rows.rows(), rowsOf(c.after, c.changed));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(inserts.count(), c.inserts);
        EXPECT_EQ(removals.count(), c.removals);
        EXPECT_EQ(moves.count(), c.moves);
        EXPECT_EQ(changes.count(), c.changes);
    }
}

TEST_F(ControlsPages, onlyTheRuntimesOwnChangesMakeTheCardsGlide)
{
    Control first = namedControl("00000000-0000-4000-8000-000000000001", u"First"_s, secondsAgo(100));
    Control second = namedControl("00000000-0000-4000-8000-000000000002", u"Second"_s, secondsAgo(50));
    store({first});
    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, theme, english);
    QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy animates(&list, &MenuBarControlsListViewModel::animatesCardChangesChanged);
    Control renamed = first;
    renamed.name = u"Renamed"_s;
    const struct {
        const char *name;
        QList<Control> stored;
        bool glides;
        QStringList shown;
    } cases[] = {
        {"added", {first, second}, true, {u"Second:Active"_s, u"First:Active"_s}},
        {"renamed", {renamed, second}, false, {u"Second:Active"_s, u"Renamed:Active"_s}},
        {"reordered", {second, renamed}, true, {u"Second:Active"_s, u"Renamed:Active"_s}},
        {"removed", {renamed}, true, {u"Renamed:Active"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        EXPECT_EQ(list.animatesCardChanges(), c.glides);
        EXPECT_EQ(names(*list.rows()), c.shown);
    }
    // Told only when it flips: off for the rename, on again for the reorder.
    EXPECT_EQ(animates.count(), 2);
}

TEST(MenuBarControlsStyles, reducedMotionStillsTheListAndTheDetails)
{
    EXPECT_EQ(MenuBarControlsStyles::statusDuration(false), 220);
    EXPECT_EQ(MenuBarControlsStyles::statusDuration(true), 0);
    EXPECT_EQ(MenuBarControlsStyles::actionAreaDuration(true), 0);
    EXPECT_GT(MenuBarControlsStyles::actionAreaDuration(false), 0);
    const struct {
        bool animates;
        bool reducesMotion;
        bool glides;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.animates << c.reducesMotion);
        EXPECT_EQ(MenuBarControlsStyles::cardDuration(c.animates, c.reducesMotion) > 0, c.glides);
    }
}

TEST_F(ControlsPages, anEmptyListOffersTheFirstControl)
{
    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, theme, english);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.emptyTitle(), u"Create your first control"_s);
    QSignalSpy emptiness(&list, &MenuBarControlsListViewModel::isEmptyChanged);
    store({namedControl("00000000-0000-4000-8000-000000000001", u"First"_s, secondsAgo(10))});
    EXPECT_FALSE(list.isEmpty());
    EXPECT_EQ(emptiness.count(), 1);
}

TEST_F(ControlsPages, historyCountsScheduledDaysBeforeTodayWithoutAnOverLimitUnlock)
{
    const Calendar &calendar = runtime().calendar();
    const Date today = calendar.startOfDay(now());
    const auto daysAgo = [&](int days) { return *calendar.adding(CalendarUnit::Day, -days, today); };
    const auto record = [&](const QUuid &id, int daysBack, qint64 granted, qint64 overLimit) {
        DayRecord made;
        made.controlID = id;
        made.dayKey = QuorvaneDayKey::string(daysAgo(daysBack), calendar);
        made.grantedSessionCount = granted;
        made.overLimitUnlockCount = overLimit;
        return made;
    };
    Control weekends = namedControl("00000000-0000-4000-8000-000000000001", u"W"_s, daysAgo(20));
    weekends.schedule.days = {QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};
    Control threeDays = namedControl("00000000-0000-4000-8000-000000000002", u"T"_s, daysAgo(3));
    Control ended = namedControl("00000000-0000-4000-8000-000000000003", u"E"_s, daysAgo(8).addingSeconds(15 * 3600),
        QuorvaneControlLifetime::CustomDuration);
    ended.fixedDuration = QuorvaneFixedDuration {.count = 3, .unit = QuorvaneFixedDuration::Unit::Days};
    const struct {
        const char *name;
        Control control;
        QList<DayRecord> records;
        MenuBarControlHistorySummary expected;
    } cases[] = {
        {"created today", namedControl("00000000-0000-4000-8000-000000000004", u"N"_s, today.addingSeconds(60)), {},
            {0, 0, 0, 0}},
        {"created yesterday afternoon",
            namedControl("00000000-0000-4000-8000-000000000005", u"Y"_s, daysAgo(1).addingSeconds(14 * 3600)), {},
            {0, 0, 0, 0}},
        {"three whole days", threeDays, {}, {3, 1.0, 0, 3}},
        {"an over-limit unlock breaks a day, sessions alone do not", threeDays,
            {record(threeDays.id, 1, 2, 1), record(threeDays.id, 2, 3, 0), record(threeDays.id, 0, 4, 0),
                record(weekends.id, 3, 1, 5)},
            {2, 2.0 / 3.0, 9, 3}},
        {"weekends of the last twenty days", weekends, {}, {6, 1.0, 0, 6}},
        {"a goal that ended five days ago at 15:00", ended, {}, {3, 1.0, 0, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarControlHistorySummary::make(c.control, c.records, now(), calendar), c.expected);
    }
}

TEST_F(ControlsPages, detailsChooseTheirActionRowAndTellTheSites)
{
    Control ongoing = namedControl("00000000-0000-4000-8000-000000000001", u"Work"_s, secondsAgo(100));
    ongoing.sites = {WebsiteTarget::fromDomain(u"news.example"_s)};
    ongoing.signature = QuorvaneControlSignature::initFromStrokes(
        QList<QList<QuorvaneControlSignaturePoint>> {{{10, 10}, {20, 30}, {40, 12}}}, 200, 80);
    ongoing.storedLastCommittedAt = secondsAgo(50);
    store({ongoing});
    MenuBarControlDetailsViewModel details(runtime(), ongoing.id, m_scheduler, m_scheduler, theme, english);
    using Area = MenuBarControlDetailsViewModel::ActionArea;
    EXPECT_EQ(details.actionArea(), Area::Challenge);
    EXPECT_EQ(details.sitesCountText(), u"1 website selected"_s);
    EXPECT_EQ(MenuBarControlDetailsViewModel::sitesCountText(0), u"0 websites selected"_s);
    EXPECT_EQ(MenuBarControlDetailsViewModel::sitesCountText(3), u"3 websites selected"_s);
    EXPECT_TRUE(details.hasSignature());
    EXPECT_EQ(details.commitmentText(), u"You’ve kept your commitment for 0 days."_s);

    QSignalSpy changed(&details, &MenuBarControlDetailsViewModel::changed);
    details.beginDeleteConfirmation();
    EXPECT_EQ(details.actionArea(), Area::DeleteConfirmation);
    details.beginDeleteConfirmation();
    EXPECT_EQ(changed.count(), 1);
    details.cancelDeleteConfirmation();
    EXPECT_EQ(details.actionArea(), Area::Challenge);

    // A session for another control leaves the lone challenge; one for this control offers to stop it.
    Control elsewhere = namedControl("ffffffff-0000-4000-8000-000000000000", u"Elsewhere"_s, secondsAgo(100));
    elsewhere.sites = {WebsiteTarget::fromDomain(u"video.example"_s)};
    store({ongoing, elsewhere}, ongoing.id);
    ASSERT_TRUE(quorvane::testing::grantSession(runtime(), m_scheduler, QUrl(u"https://video.example/"_s)));
    EXPECT_EQ(details.actionArea(), Area::Challenge);
    const std::optional<FocusAllowedSession> session
        = quorvane::testing::grantSession(runtime(), m_scheduler, QUrl(u"https://news.example/"_s));
    ASSERT_TRUE(session);
    EXPECT_EQ(details.actionArea(), Area::SessionActive);
    advance(session->endsAt.secondsSince(now()));
    EXPECT_EQ(details.actionArea(), Area::Challenge);

    Control timed = namedControl(
        "00000000-0000-4000-8000-000000000002", u"Timed"_s, now().addingSeconds(60), QuorvaneControlLifetime::Next1Day);
    store({ongoing, timed});
    MenuBarControlDetailsViewModel future(runtime(), timed.id, m_scheduler, m_scheduler, theme, english);
    EXPECT_TRUE(future.isCompleted());
    EXPECT_EQ(future.actionArea(), Area::Restart);

    MenuBarControlDetailsViewModel missing(
        runtime(), uuid(u"eeeeeeee-0000-4000-8000-000000000000"), m_scheduler, m_scheduler, theme, english);
    EXPECT_FALSE(missing.hasControl());
}

TEST_F(ControlsPages, cardsAndDetailsTellTheStoredControlAndAnimateItsEdits)
{
    Control work = namedControl("00000000-0000-4000-8000-000000000001", u"Work"_s, secondsAgo(100));
    store({work});
    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, theme, english);
    MenuBarControlDetailsViewModel details(runtime(), work.id, m_scheduler, m_scheduler, theme, english);
    QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ControlSummaryViewModel *card = list.rows()->summary(work.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(
        list.rows()->index(0).data(MenuBarControlsListRows::SummaryRole).value<ControlSummaryViewModel *>(), card);

    const struct {
        const char *place;
        ControlSummaryViewModel *summary;
        bool isCompact;
        double fontSize;
        double lineSpacing;
        const char16_t *before;
        const char16_t *after;
        QSet<int> changed;
    } cases[] = {
        {"card", card, true, 13, 3,
            u"Ongoing, every day all day, limit news.example to 5 min per session and up to 30 min per day.",
            u"Ongoing, every day all day, limit news.example to 10 min per session and up to 45 min per day.", {6, 8}},
        {"details", details.summary(), false, 18, 6,
            u"Ongoing, every day all day, limit news.example. I get 5 min sessions. After my 30 min daily limit, "
            u"I'm locked out unless I ask my partner for a 6-digit code.",
            u"Ongoing, every day all day, limit news.example. I get 10 min sessions. After my 45 min daily limit, "
            u"I'm locked out unless I ask my partner for a 6-digit code.",
            {6, 8}},
    };
    std::vector<std::unique_ptr<QSignalSpy>> started;
    std::vector<std::unique_ptr<QSignalSpy>> changed;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(c.summary->isCompact(), c.isCompact);
        EXPECT_EQ(c.summary->fontSize(), c.fontSize);
        EXPECT_EQ(c.summary->lineSpacing(), c.lineSpacing);
        EXPECT_TRUE(c.summary->animatesVariableChanges());
        EXPECT_FALSE(c.summary->isEditable());
        EXPECT_EQ(c.summary->highlightedStep(), -1);
        EXPECT_EQ(c.summary->progressStep(), -1);
        EXPECT_EQ(c.summary->text(), QString::fromUtf16(c.before));
        // The first sentence shown stands still.
        EXPECT_TRUE(c.summary->animatedSegmentIndices().isEmpty());
        started.push_back(std::make_unique<QSignalSpy>(c.summary, &ControlSummaryViewModel::changeAnimationStarted));
        changed.push_back(std::make_unique<QSignalSpy>(c.summary, &ControlSummaryViewModel::sentenceChanged));
    }

    // An edit reaches the same sentences, whose changed values rise into place; storing it again changes nothing.
    Control edited = work;
    edited.openingRule = someTime(45, 10);
    store({edited});
    store({edited});
    EXPECT_EQ(list.rows()->summary(work.id), card);
    for (std::size_t at = 0; at < std::size(cases); ++at) {
        const auto &c = cases[at];
        SCOPED_TRACE(c.place);
        EXPECT_EQ(c.summary->text(), QString::fromUtf16(c.after));
        EXPECT_EQ(c.summary->animatedSegmentIndices(), c.changed);
        EXPECT_EQ(started[at]->count(), 1);
        EXPECT_EQ(changed[at]->count(), 1);
    }

    // The sentences follow the scheme and reduced motion.
    theme.setAppearance(ViewAppearance {.isDark = true, .reducesMotion = true});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_TRUE(c.summary->isDark());
        EXPECT_TRUE(c.summary->reducesMotion());
    }

    // A deleted control's card fades out with its own sentence.
    store({});
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.rows()->summary(work.id), card);
    EXPECT_EQ(card->text(), QString::fromUtf16(cases[0].after));
}

TEST_F(ControlsPages, detailsFollowTheDayRecordsAndTheDay)
{
    const Calendar &calendar = runtime().calendar();
    const Date today = calendar.startOfDay(now());
    const auto dayKey = [&](int daysBack) {
        return QuorvaneDayKey::string(*calendar.adding(CalendarUnit::Day, -daysBack, today), calendar);
    };
    const Control daily = namedControl(
        "00000000-0000-4000-8000-000000000001", u"Daily"_s, *calendar.adding(CalendarUnit::Day, -3, today));
    store({daily});
    MenuBarControlDetailsViewModel details(runtime(), daily.id, m_scheduler, m_scheduler, theme, english);
    EXPECT_EQ(details.history(), (MenuBarControlHistorySummary {3, 1.0, 0, 3}));
    QSignalSpy changed(&details, &MenuBarControlDetailsViewModel::changed);

    // Usage counted today, up to the day's limit, changes nothing the details show.
    const QUrl site(u"https://news.example/"_s);
    for (int second = 0; second < 30 * 60; ++second)
        runtime().usage().recordObservedSecond(site, now());
    ASSERT_EQ(DayRecord::find(runtime().activity().dayRecords, daily.id, dayKey(0))->trackedSeconds, 30 * 60);
    EXPECT_EQ(changed.count(), 0);

    // An unlock over the limit today counts its session at once and breaks the day once the day has ended.
    ASSERT_TRUE(quorvane::testing::grantSession(runtime(), m_scheduler, site));
    ASSERT_EQ(DayRecord::find(runtime().activity().dayRecords, daily.id, dayKey(0))->overLimitUnlockCount, 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(details.history(), (MenuBarControlHistorySummary {3, 1.0, 1, 3}));

    // The next day makes that day one more scheduled day, broken.
    changed.clear();
    advance(calendar.adding(CalendarUnit::Day, 1, today)->secondsSince(now()) + 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(details.history(), (MenuBarControlHistorySummary {3, 3.0 / 4.0, 1, 4}));
}

TEST_F(ControlsPages, theHardenedQuittingSectionFollowsTheChecklistAndItsSharedGrant)
{
    SettingsHardenedQuittingModel section(runtime(), protection(), m_scheduler, m_scheduler, english);
    EXPECT_FALSE(section.isProtected());

    Control work = namedControl("00000000-0000-4000-8000-000000000001", u"Deep work"_s, secondsAgo(300));
    work.unlockMethod = QuorvaneOverrideMethod::LongWait;
    work.storedHardcoreMode = QuorvaneHardcoreMode {.hardenQuitting = true};
    Control evenings = work;
    evenings.id = uuid(u"00000000-0000-4000-8000-000000000002");
    evenings.name = u"Evenings"_s;
    evenings.createdAt = secondsAgo(200);
    QSignalSpy changes(&section, &SettingsHardenedQuittingModel::presentationChanged);
    store({work, evenings});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(section.isProtected());
    EXPECT_FALSE(section.isAuthorized());
    EXPECT_EQ(section.indicatorSymbol(), u"lock"_s);
    EXPECT_EQ(section.protectedByText(), u"Protected by <b>Deep work +1 more control</b>"_s);
    EXPECT_EQ(
        section.summary(), u"Protected by Deep work +1 more control. Your Override is required for each control."_s);

    for (const Control &c : {work, evenings}) {
        (void)protection().beginProtectionWait(c.id, 600, now());
        advance(600);
        (void)protection().authorizeProtection(c.id, now());
    }
    EXPECT_TRUE(section.isAuthorized());
    EXPECT_EQ(section.indicatorSymbol(), u"lock.open"_s);
    EXPECT_EQ(section.statusText(), u"Authorized until 9:16 AM."_s);

    // The first grant runs out by itself: the lock closes without a change of the controls.
    advance(3000);
    EXPECT_FALSE(section.isAuthorized());
    EXPECT_EQ(section.indicatorSymbol(), u"lock"_s);
}

} // namespace
} // namespace quorvane
