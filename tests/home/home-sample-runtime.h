#pragma once

// A month of sample activity in Berlin for the daily home's view tests: a live today, finalized past days, a
// pending day without a record and ineligible days before the first control.

#include "home-test-support.h"

#include "home/menu-bar-daily-home-view-model.h"

#include "foundation/manual-scheduler.h"

namespace quorvane::testing_support {

/// Wednesday, 12 March 2025, 14:30 in Berlin.
inline const Date sampleNow = at(calendar, 2025, 3, 12, 14, 30);
/// The first control's creation: days before it are ineligible.
inline const Date sampleStart = at(calendar, 2025, 2, 1);
/// A past day with controls but no score record.
inline const Date samplePendingDay = at(calendar, 2025, 3, 5);

inline QuorvaneJourneyEvent sampleEvent(int journey, QuorvaneJourneyPath path, QuorvaneJourneyStage stage, Date at)
{
    QuorvaneJourneyEvent made;
    made.id = QUuid::createUuid();
    made.journeyID = QUuid(static_cast<uint>(journey), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    made.path = path;
    made.stage = stage;
    made.occurredAt = at;
    return made;
}

inline MenuBarDailyHomeRuntimeState sampleRuntime()
{
    using namespace Qt::StringLiterals;
    Control news = homeControl(firstID, {u"news.example"_s, u"video.example"_s}, sampleStart);
    news.sites[0].displayName = u"Daily News"_s;
    news.sites[1].displayName = u"VideoTube"_s;
    const Control social = homeControl(secondID, {u"social.example"_s}, sampleStart);
    const Control mail = homeControl(thirdID, {}, sampleStart);

    QList<DayRecord> records;
    QList<QuorvaneDailyScoreRecord> scores;
    for (int back = 20; back >= 0; --back) {
        const Date day = calendar.adding(CalendarUnit::Day, -back, calendar.startOfDay(sampleNow)).value();
        const qint64 swing = (back * 37) % 23;
        records.append(usage(firstID, day, 1500 + swing * 60,
            {{u"news.example"_s, 900 + swing * 40}, {u"video.example"_s, 600 + swing * 20}},
            {{9, 600}, {10, 900 + swing * 20}, {13, 1200}, {14, back == 0 ? 600 : 300 + swing * 10}}));
        if (back % 3 != 1)
            records.append(usage(secondID, day, 480 + swing * 15, {{u"social.example"_s, 480 + swing * 15}},
                {{11, 240}, {20, 240 + swing * 15}}));
        if (back % 4 == 0)
            records.append(usage(thirdID, day, 300, {}, {{16, 300}}));
        if (back >= 1 && day != samplePendingDay) {
            QuorvaneDailyScoreRecord record;
            record.dayKey = QuorvaneDayKey::string(day, calendar);
            record.result = QuorvaneDailyScoreResult::withScore(70 + swing, 3 + back % 5, back % 7 == 0 ? 10 : 0,
                back % 3, back % 2);
            record.journeyAggregates = {{QuorvaneJourneyPath::Friction, 5, 4, 3}, {QuorvaneJourneyPath::Breaker, 2, 1, 1}};
            scores.append(record);
        }
    }
    const Date morning = at(calendar, 2025, 3, 12, 9, 15);
    QList<QuorvaneJourneyEvent> events;
    for (int journey = 1; journey <= 4; ++journey) {
        events.append(sampleEvent(journey, QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::Requested, morning));
        if (journey <= 3)
            events.append(sampleEvent(
                journey, QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::AllowedSessionStarted, morning));
    }
    events.append(sampleEvent(9, QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested, morning));
    events.append(sampleEvent(10, QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested, morning));
    return MenuBarDailyHomeRuntimeState({news, social, mail}, records, FocusStreakHistory::empty(), scores, events, {});
}

/// The daily home over the sample runtime, on its own virtual clock, opening links into `opened`.
class SampleDailyHome {
public:
    SampleDailyHome()
        : viewModel(MenuBarDailyHomeEnvironment {.readRuntime = [this] { return runtime; },
              .clock = scheduler,
              .scheduler = scheduler,
              .currentCalendar = [] { return calendar; },
              .websiteOrigin = [] { return QUrl(QStringLiteral("https://quorvane.test/")); },
              .openURL = [this](const QUrl &url) { opened.append(url); },
              .locale = english})
    {
    }

    ManualScheduler scheduler {sampleNow};
    MenuBarDailyHomeRuntimeState runtime = sampleRuntime();
    QList<QUrl> opened;
    MenuBarDailyHomeViewModel viewModel;
};

} // namespace quorvane::testing_support
