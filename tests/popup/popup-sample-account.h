/*
 * Builds the account data in one pass over the days, from the oldest to today. make takes the
 * controls, adds a usage record for each enforced control that is active at noon, and then sorts
 * the day into one of four kinds: today, without a control, pending or scored. The scores are
 * worked out from the usage records gathered so far, so a day's usage has to be added before its
 * score. Usage figures follow from the day's offset and the control's place in the list and not
 * from chance, so the same moment and calendar give the same usage.
 */
#pragma once

// A year of one account's activity for the popup's view tests: controls in every state (in force with an allowance,
// blocking on weekdays, left out of enforcement, ended), the day records of each day a control was in force, the
// unlock requests of today and yesterday, the scores of the finished days, a day still pending and the days on which
// no control was in force (the latest of them within the sixty days that home steps back to).

#include "focus-runtime/snapshot/focus-runtime-account-data.h"
#include "previews/preview-runtime-builder.h"

#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/calendar.h"

#include <QUuid>

#include <algorithm>

namespace quorvane::testing_support {

// Holds no state. Tests call make for the whole account and use the offsets and ids to find
// particular days and controls in it.
struct PopupSampleAccount {
    /// Days back from today.
    static constexpr int finalizedDayOffset = -1;
    // make gives this day usage like the others but adds a session that cannot be scored, and it
    // skips the score record.
    static constexpr int pendingDayOffset = -3;
    /// Between the end of one control and the start of the next: nothing was in force.
    static constexpr int ineligibleDayOffset = -45;
    // Sets where observation starts and also when the oldest control was created, so the first
    // observed day falls together with the start of that control.
    static constexpr int observedDays = 365;

    // The ids are fixed so that tests can name a control. This one is also the active control and
    // the one that the unlock requests and the pending session belong to.
    static inline const QUuid eveningNewsID {QStringLiteral("{0B6A4E53-5A34-4F0E-8C8E-5C1E8E1D2F01}")};
    static inline const QUuid socialBalanceID {QStringLiteral("{6FE7635D-A37B-43CE-9079-142BD12A0068}")};
    static inline const QUuid workdayFocusID {QStringLiteral("{FF8C7ABF-2651-4C66-8E6F-BE4F85F8431D}")};
    static inline const QUuid springSprintID {QStringLiteral("{1F478A69-3063-4E4A-9173-919935C0779F}")};
    static inline const QUuid lateNightGamingID {QStringLiteral("{E6156F83-0F9A-4EF2-A3BB-53BCA5982F52}")};

    // Only the two time limits differ between the sample controls. Both are in minutes, and usage
    // turns the day limit into seconds.
    [[nodiscard]] static QuorvaneControlOpeningRule allowance(qint64 sessionMinutes, qint64 dayLimitMinutes)
    {
        return QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
            QuorvaneControlFrictionPreset::ShortWait, 10, std::nullopt, std::nullopt, std::nullopt, sessionMinutes,
            dayLimitMinutes));
    }

    [[nodiscard]] static WebsiteTarget site(const QString &domain, const QString &name)
    {
        return WebsiteTarget {.domain = domain, .displayName = name};
    }

    // Goes through the calendar so that the time of day survives a change of the clocks. Plain
    // days of 86,400 seconds are the fallback when the calendar gives no date. A negative count
    // goes back in time.
    [[nodiscard]] static Date daysFrom(Date moment, int days, const Calendar &calendar)
    {
        return calendar.adding(CalendarUnit::Day, days, moment).value_or(moment.addingSeconds(days * 86400.0));
    }

    [[nodiscard]] static QList<Control> controls(Date now, const Calendar &calendar)
    {
        using namespace Qt::StringLiterals;
        const QuorvaneWeekdaySet weekdays {QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday,
            QuorvaneWeekday::Wednesday, QuorvaneWeekday::Thursday, QuorvaneWeekday::Friday};
        // The lifetimes make the year's pattern. Spring sprint runs from 365 to 190 days back and
        // Social media balance from 200 to 50, so they overlap for ten days. Evening news begins
        // 40 days back, which leaves the gap that holds ineligibleDayOffset. The order matters
        // too, since usage takes the place in this list into account.
        return {
            Control {.id = eveningNewsID,
                .createdAt = daysFrom(now, -40, calendar),
                .name = u"Evening news"_s,
                .schedule = QuorvaneControlSchedule::everyDay(),
                .sites = {site(u"news.example"_s, u"Daily News"_s), site(u"video.example"_s, u"VideoTube"_s)},
                .openingRule = allowance(10, 30),
                .unlockMethod = QuorvaneOverrideMethod::LongWait},
            Control {.id = workdayFocusID,
                .createdAt = daysFrom(now, -30, calendar),
                .name = u"Workday focus"_s,
                .schedule = QuorvaneControlSchedule {.days = weekdays,
                    .timeWindow = QuorvaneControlTimeWindow {540, 1'020}},
                .sites = {site(u"forum.example"_s, u"Forum"_s)},
                .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
                .unlockMethod = QuorvaneOverrideMethod::PartnerCode},
            Control {.id = lateNightGamingID,
                .createdAt = daysFrom(now, -20, calendar),
                .name = u"Late-night gaming"_s,
                .schedule = QuorvaneControlSchedule::everyDay(),
                .sites = {site(u"games.example"_s, u"Arcadia"_s)},
                .openingRule = allowance(15, 60),
                .unlockMethod = QuorvaneOverrideMethod::LongWait,
                .storedIsSelectedForEnforcement = false},
            Control {.id = socialBalanceID,
                .createdAt = daysFrom(now, -200, calendar),
                .name = u"Social media balance"_s,
                .duration = QuorvaneControlLifetime::Next30Days,
                .durationEndDate = daysFrom(now, -50, calendar),
                .schedule = QuorvaneControlSchedule::everyDay(),
                .sites = {site(u"social.example"_s, u"Chirp"_s), site(u"photos.example"_s, u"Snapgram"_s)},
                .openingRule = allowance(5, 20),
                .unlockMethod = QuorvaneOverrideMethod::PartnerCode},
            Control {.id = springSprintID,
                .createdAt = daysFrom(now, -observedDays, calendar),
                .name = u"Spring sprint"_s,
                .duration = QuorvaneControlLifetime::Next1Month,
                .durationEndDate = daysFrom(now, -190, calendar),
                .schedule = QuorvaneControlSchedule::everyDay(),
                .sites = {site(u"video.example"_s, u"VideoTube"_s)},
                .openingRule = allowance(15, 45),
                .unlockMethod = QuorvaneOverrideMethod::LongWait},
        };
    }

    /// A day of usage for one control, varied from day to day; every ninth day runs over the day's limit.
    [[nodiscard]] static DayRecord usage(const Control &control, int offset, int index, Date startOfDay, Date now,
        const Calendar &calendar)
    {
        // In C++ the remainder of a negative number is negative or zero, so 23 is added and the
        // remainder taken again to land in 0 to 22. For offset -1 and index 0, -37 % 23 is -14,
        // which becomes 9.
        const int swing = ((offset * 37 + index * 11) % 23 + 23) % 23;
        const QuorvaneControlTimeLimitedAllowance *limit = control.openingRule.allowance();
        // A control that allows no time has no day limit, so half an hour stands in as the base
        // for its figures.
        const qint64 dayLimit = limit ? limit->dayLimitMinutes * 60 : 1'800;
        // Zero is divisible by nine as well, so today has to be excluded by hand. The first such
        // day back is offset -9.
        const bool isOverLimit = offset % 9 == 0 && offset != 0;
        DayRecord record;
        record.controlID = control.id;
        record.dayKey = QuorvaneDayKey::string(startOfDay, calendar);
        const QList<qint64> hours {9, 12, 18, 21};
        // An ordinary day starts from 8/40 to 30/40 of the limit, and a day over the limit from
        // the limit plus twenty minutes. For a limit of 1,800 seconds and a swing of 9 that is
        // 1,800 * 17 / 40 = 765, or 191 for each of the four hours.
        const qint64 perHour = (isOverLimit ? dayLimit + 1'200 : dayLimit * (8 + swing) / 40) / hours.size();
        for (const qint64 hour : hours) {
            // Today counts only the hours that have begun.
            if (offset == 0 && startOfDay.addingSeconds(hour * 3600.0) > now)
                continue;
            // The same amount goes to the hour and to the total, so the hours add up to the day.
            // With a swing of 9 it is 191 + 63 = 254 an hour and 1,016 a day.
            record.hourlyTrackedSeconds[hour] = perHour + swing * 7;
            record.trackedSeconds += perHour + swing * 7;
        }
        // Happens only today before the first of the hours has begun. The record then has no sites
        // and no sessions.
        if (record.trackedSeconds == 0)
            return record;
        // The first site gets two thirds, rounded down, and the second the rest by subtraction, so
        // that no second is lost: 1,016 splits into 677 and 339.
        const qint64 first = control.sites.size() > 1 ? record.trackedSeconds * 2 / 3 : record.trackedSeconds;
        record.siteTrackedSeconds[control.sites.first().domain] = first;
        if (control.sites.size() > 1)
            record.siteTrackedSeconds[control.sites.at(1).domain] = record.trackedSeconds - first;
        // The swing gives 1 to 4, capped at 3. A swing of 9 gives 2 sessions, and a control
        // without an allowance has none.
        record.grantedSessionCount = limit ? std::min<qint64>(3, 1 + swing % 4) : 0;
        record.overLimitUnlockCount = isOverLimit ? 2 : 0;
        return record;
    }

    /// The unlock requests of one day, all made before `latest`: six through friction, four of which opened a
    /// session, and two overrides, one of which broke the commitment.
    [[nodiscard]] static QList<QuorvaneJourneyEvent> journeys(Date startOfDay, Date latest)
    {
        // Half past nine, or `latest` if that is earlier: with now at eight in the morning the
        // events are dated eight, not in the future. The events of a day share this one moment.
        const Date at = std::min(startOfDay.addingSeconds(9.5 * 3600.0), latest);
        QList<QuorvaneJourneyEvent> events;
        // The journey id is made from the number, so a request and the session it led to carry the
        // same one, while each event has a random id of its own.
        const auto add = [&](int journey, QuorvaneJourneyPath path, QuorvaneJourneyStage stage) {
            events.append(QuorvaneJourneyEvent {.id = QUuid::createUuid(),
                .journeyID = QUuid(static_cast<uint>(journey), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
                .controlID = eveningNewsID,
                .path = path,
                .stage = stage,
                .occurredAt = at});
        };
        for (int journey = 1; journey <= 6; ++journey) {
            add(journey, QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::Requested);
            if (journey <= 4)
                add(journey, QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::AllowedSessionStarted);
        }
        // The numbers go on from the friction journeys so that no id is shared between the two
        // paths. Journey 7 ends at its request, journey 8 goes on to a session.
        add(7, QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested);
        add(8, QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested);
        add(8, QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::AllowedSessionStarted);
        return events;
    }

    [[nodiscard]] static FocusRuntimeAccountData make(Date now, const Calendar &calendar)
    {
        FocusRuntimeAccountData data;
        data.controls = controls(now, calendar);
        data.activeControlID = eveningNewsID;
        const Date today = calendar.startOfDay(now);
        data.dayActivity.dailyScoreObservationStartedDayKey
            = QuorvaneDayKey::string(daysFrom(today, -observedDays, calendar), calendar);
        // Runs over 366 days, both ends included, so that the records are added in date order.
        for (int offset = -observedDays; offset <= 0; ++offset) {
            const Date day = daysFrom(today, offset, calendar);
            // Whether a control was in force on a day is judged at this one moment, so a control
            // created or ended during a day counts according to its state at noon.
            const Date noon = day.addingSeconds(12 * 3600.0);
            bool hasControl = false;
            for (int index = 0; index < data.controls.size(); ++index) {
                const Control &control = data.controls.at(index);
                if (!control.isActive(noon, calendar))
                    continue;
                // Set before enforcement is looked at. A day with only an unenforced control is
                // therefore not listed as ineligible, though that control adds no usage.
                hasControl = true;
                if (control.storedIsSelectedForEnforcement != false)
                    data.dayActivity.dayRecords.append(usage(control, offset, index, day, now, calendar));
            }
            // Today is not finished, so it is neither scored nor marked as ineligible. It alone
            // keeps its single unlock requests, none dated after now.
            if (offset == 0) {
                data.dayActivity.journeyEvents.append(journeys(day, now));
                continue;
            }
            if (!hasControl) {
                data.dayActivity.dailyScoreIneligibleDayKeys.append(QuorvaneDayKey::string(day, calendar));
                continue;
            }
            if (offset == pendingDayOffset) {
                // A session whose length is no length: the day's score cannot be worked out, so it stays pending.
                data.dayActivity.allowedSessionEvidence.append(
                    QuorvaneAllowedSessionEvidence {.id = QUuid::createUuid(),
                        .controlID = eveningNewsID,
                        .startedAt = noon,
                        .grantedDuration = 0.0,
                        .endedEarlyAt = std::nullopt});
                continue;
            }
            // A day for which the builder gives no record is left out without an error.
            if (std::optional<QuorvaneDailyScoreRecord> record = PreviewRuntimeBuilder::previewDailyScoreRecord(
                    offset, calendar, today, data.controls, data.dayActivity.dayRecords)) {
                // A finished day's unlock requests live on only as the counts its score keeps.
                if (offset == finalizedDayOffset)
                    record->journeyAggregates = {{QuorvaneJourneyPath::Friction, 5, 5, 3},
                        {QuorvaneJourneyPath::Breaker, 3, 3, 1}};
                // The record is added after its counts are set, because the list stores its own
                // copy.
                data.dayActivity.dailyScoreRecords.append(*record);
            }
        }
        return data;
    }
};

} // namespace quorvane::testing_support
