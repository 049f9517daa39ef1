/*
 * Exercises the models behind the control composer's editors: the summary sentence, the friction
 * difficulty track, the date and duration pills, the option rows and the friction configuration
 * pill. Sentence tests turn a draft plus options into segments, then pass those segments with the
 * same draft and options on to build the drawn fragments or the accessible text. Model tests
 * attach a view model to a draft model, act on it, then read the draft back or count emissions
 * with a signal spy. Spies are created or cleared after setup, so the counts cover only the action
 * under test. Time zone and locale are fixed constants shared by the sentence and date tests.
 */
#include "composer-steps/menu-bar-date-pill.h"
#include "composer-steps/model/control-draft-model.h"
#include "composer/editors/control-friction-difficulty-control.h"
#include "composer/editors/control-name-suggestions.h"
#include "composer/editors/control-summary-view.h"
#include "composer/editors/menu-bar-control-option-rows.h"
#include "composer/editors/menu-bar-friction-configuration-pill.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Step = ControlComposerStep;
using Style = ControlSummaryFragmentStyle;
using Variant = ControlSummarySentence::Variant;

// Both are passed in explicitly, so expected strings such as "Mar 10, 2026" and the Sunday week
// start do not depend on the settings of the machine running the tests.
const Calendar utc {QTimeZone::utc()};
const QLocale english {QLocale::English, QLocale::UnitedStates};

// Sets the count range, both ends included, and the width. Stops are spread evenly between 28 and
// width - 28, so geometry(0, 5, 300) puts neighbouring stops (272 - 28) / 5 = 48.8 apart.
ControlFrictionDifficultyGeometry geometry(int lowest, int highest, double width)
{
    ControlFrictionDifficultyGeometry track;
    track.lowest = lowest;
    track.highest = highest;
    track.width = width;
    return track;
}

// With the defaults there is no highlight, no progress and no editing, which gives a plain
// read-only sentence. Pass the result to both the segments and the fragments call, since each of
// them takes the options.
ControlSummarySentence::Options sentenceOptions(Variant variant, std::optional<Step> highlighted = std::nullopt,
    std::optional<Step> progress = std::nullopt, bool isEditable = false)
{
    ControlSummarySentence::Options options;
    options.variant = variant;
    options.highlightedStep = highlighted;
    options.progressStep = progress;
    options.isEditable = isEditable;
    return options;
}

// Starts from the default draft, so duration, schedule and limits keep their default values (5
// minute sessions, 30 minutes a day). The unlock method is assigned straight to the field, without
// going through the option rows; an empty optional leaves that choice unmade.
ControlDraft draftWith(const QString &sites, std::optional<QuorvaneControlAccessModeChoice> access,
    std::optional<QuorvaneOverrideMethod> unlock)
{
    ControlDraft draft = ControlDraft::initDefault();
    draft.siteInput = sites;
    draft.accessModeChoice = access;
    draft.unlockMethod = unlock;
    return draft;
}

/// The row that stands for `option` among `rows`, as a tap hands it over.
MenuBarControlOptionRow optionRow(const QList<MenuBarControlOptionRow> &rows, int option)
{
    // Rows are matched by their option value, not by position, so callers do not depend on display
    // order. The match is returned as a copy and stays valid after the temporary list passed in is
    // gone.
    const auto found = std::ranges::find(rows, option, &MenuBarControlOptionRow::option);
    if (found == rows.end()) {
        // A missing option is recorded as a failure without stopping the test, and the caller goes
        // on with a default row.
        ADD_FAILURE() << "no row for option " << option;
        return {};
    }
    return *found;
}

// Flattens fragments into strings that can be compared in one go. A word stands for itself, while
// a group of site icons becomes its domains and overflow text in angle brackets followed by its
// punctuation, for example "<a.com b.com c.com d.com+1>" for five sites.
QStringList fragmentTexts(const QList<ControlSummaryViewFragment> &fragments)
{
    QStringList texts;
    for (const ControlSummaryViewFragment &fragment : fragments)
        texts.append(fragment.isSiteIcons ? u"<"_s + fragment.siteDomains.join(u' ') + fragment.overflowText + u'>'
                + fragment.trailingPunctuation
                                          : fragment.text);
    return texts;
}

// Checks two outputs of the same segments for each draft: the joined sentence, and the
// word-by-word fragments that are laid out on screen.
TEST(ControlSummarySentence, draftsBecomeSegmentsAndFragments)
{
    // Clears the optional choices one by one, so that unset values appear as bracketed
    // placeholders instead of defaults.
    ControlDraft empty;
    empty.duration.reset();
    empty.schedule.reset();
    empty.accessModeChoice.reset();
    empty.unlockMethod.reset();
    empty.unlockSettings.reset();
    empty.sessionMinutes.reset();
    empty.dayLimitMinutes.reset();
    // Only the access mode differs from the empty draft. That alone brings in the sentences about
    // sessions, the daily limit and unlocking, with their own placeholders.
    ControlDraft placeholders = empty;
    placeholders.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    ControlDraft oneHour = draftWith(u"news.com"_s, QuorvaneControlAccessModeChoice::AllowNoTime,
        QuorvaneOverrideMethod::NoWayOut);
    // The lifetime starts at a fixed instant, so the result does not depend on when the test runs.
    // The sentence then reads "For 1 hour" and has no schedule part.
    oneHour.setLifetime(QuorvaneControlLifetime::Next1Hour, Date::fromUnixSeconds(0), utc);
    ControlDraft fiveSites = draftWith(u"a.com, b.com, c.com, d.com, e.com"_s,
        QuorvaneControlAccessModeChoice::AllowSomeTime, QuorvaneOverrideMethod::PartnerCode);
    fiveSites.sessionMinutes = 15;
    fiveSites.dayLimitMinutes = 60;

    struct Case {
        const char *name;
        ControlDraft draft;
        Variant variant;
        QString sentence;
        QStringList fragments;
    };
    // Text and icons shorten a long site list differently. With five sites the sentence names two
    // and says "3 more", while the fragments show four icons and "+1". The compact variant stops
    // after the sites or the limits and leaves out the unlock wording.
    const Case cases[] = {
        {"nothing chosen", empty, Variant::Full, u"[until], [schedule], limit [sites]."_s,
            {u"[until],"_s, u"[schedule],"_s, u"limit"_s, u"[sites]."_s}},
        {"placeholders once some time is allowed", placeholders, Variant::Full,
            u"[until], [schedule], limit [sites]. I get [X] min sessions. After my [Y] min daily limit, I'm locked "
            "out unless [unlock]."_s,
            {u"[until],"_s, u"[schedule],"_s, u"limit"_s, u"[sites]."_s, u"I"_s, u"get"_s, u"[X]"_s, u"min"_s,
                u"sessions."_s, u"After"_s, u"my"_s, u"[Y]"_s, u"min"_s, u"daily"_s, u"limit,"_s, u"I'm"_s,
                u"locked"_s, u"out"_s, u"unless"_s, u"[unlock]."_s}},
        {"short-lived, no time, no way out", oneHour, Variant::Full,
            u"For 1 hour, limit news.com. I can't use them. There is no way out."_s,
            {u"For"_s, u"1"_s, u"hour,"_s, u"limit"_s, u"<news.com>."_s, u"I"_s, u"can't"_s, u"use"_s, u"them."_s,
                u"There"_s, u"is"_s, u"no"_s, u"way"_s, u"out."_s}},
        {"compact without time", oneHour, Variant::Compact, u"For 1 hour, limit news.com."_s,
            {u"For"_s, u"1"_s, u"hour,"_s, u"limit"_s, u"<news.com>."_s}},
        {"nothing chosen, compact", empty, Variant::Compact, u"[until], [schedule], limit [sites]."_s,
            {u"[until],"_s, u"[schedule],"_s, u"limit"_s, u"[sites]."_s}},
        {"five sites, compact with time", fiveSites, Variant::Compact,
            u"Ongoing, every day all day, limit a.com, b.com, and 3 more to 15 min per session and up to 60 min per "
            "day."_s,
            {u"Ongoing,"_s, u"every"_s, u"day"_s, u"all"_s, u"day,"_s, u"limit"_s, u"<a.com b.com c.com d.com+1>"_s,
                u"to"_s, u"15"_s, u"min"_s, u"per"_s, u"session"_s, u"and"_s, u"up"_s, u"to"_s, u"60"_s, u"min"_s,
                u"per"_s, u"day."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ControlSummarySentence::Options options = sentenceOptions(c.variant);
        const auto segments = ControlSummarySentence::segments(c.draft, options, english, utc);
        EXPECT_EQ(ControlSummarySentence::text(segments), c.sentence);
        EXPECT_EQ(fragmentTexts(ControlSummarySentence::fragments(segments, c.draft, options)), c.fragments);
    }
}

// Uses one editable draft with the access step highlighted and progress at the scope step, so that
// highlighted, ahead and button states meet in the same sentence.
TEST(ControlSummarySentence, identifiersHighlightsAndTheRulesOfProgress)
{
    ControlDraft draft = draftWith(u"x.com, y.com"_s, QuorvaneControlAccessModeChoice::AllowSomeTime,
        QuorvaneOverrideMethod::LongWait);
    const ControlSummarySentence::Options options = sentenceOptions(Variant::Full, Step::Access, Step::Scope, true);
    const auto segments = ControlSummarySentence::segments(draft, options, english, utc);
    const auto fragments = ControlSummarySentence::fragments(segments, draft, options);
    // Looks a fragment up by id. A missing id is reported and an empty fragment returned, so later
    // checks still run; an ASSERT would not compile here because the lambda returns a value.
    const auto find = [&](const QString &id) {
        const auto found = std::find_if(fragments.begin(), fragments.end(), [&](const auto &f) { return f.id == id; });
        EXPECT_NE(found, fragments.end()) << id.toStdString();
        return found == fragments.end() ? ControlSummaryViewFragment {} : *found;
    };
    // The word "limit" is word 0 of segment 3 when the schedule is there.
    EXPECT_EQ(find(u"text-3-0-limit"_s).text, u"limit"_s);
    // The sites take a single fragment, so its id carries just the segment index. The full stop is
    // kept apart from the domains and does not enter the accessible name.
    const ControlSummaryViewFragment sites = find(u"sites-4"_s);
    EXPECT_EQ(sites.siteDomains, QStringList({u"x.com"_s, u"y.com"_s}));
    EXPECT_EQ(sites.trailingPunctuation, u"."_s);
    EXPECT_EQ(sites.accessibleName, u"x.com, y.com"_s);
    EXPECT_TRUE(sites.isButton);
    EXPECT_NEAR(sites.iconSize, 17 * 1.02, 1e-9);
    EXPECT_NEAR(sites.punctuationOffset, 1.0, 1e-9);

    struct Row {
        QString id;
        Style style;
        bool isAhead;
        bool isButton;
        bool takesFocus;
        double alpha;
    };
    // Ids read text, segment index, word index, word: "text-1-1-day" is the second word of "every
    // day all day,". Each word of an editable value is a button but only its first word takes
    // focus, so the keyboard stops once per value. Values ahead of progress are dimmed and are not
    // buttons.
    const Row rows[] = {
        {u"text-0-0-Ongoing,"_s, Style::Variable, false, true, true, 0.9},
        {u"text-1-1-day"_s, Style::Variable, false, true, false, 0.9},
        {u"text-3-0-limit"_s, Style::Body, false, false, false, 0.68},
        // Both limits are highlighted from the access step, and ahead of the scope step.
        {u"text-6-0-5"_s, Style::HighlightedVariable, true, false, false, 0.7},
        {u"text-8-0-30"_s, Style::HighlightedVariable, true, false, false, 0.7},
        {u"text-9-0-daily"_s, Style::Body, true, false, false, 0.38},
        {u"text-10-1-wait"_s, Style::Variable, true, false, false, 0.52},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        const ControlSummaryViewFragment fragment = find(row.id);
        EXPECT_EQ(fragment.style, int(row.style));
        EXPECT_EQ(fragment.isAhead, row.isAhead);
        EXPECT_EQ(fragment.isButton, row.isButton);
        EXPECT_EQ(fragment.takesFocus, row.takesFocus);
        // The tolerance allows for rounding, because QColor stores its channels as integers.
        EXPECT_NEAR(fragment.color.alphaF(), row.alpha, 0.01);
        // Underlining stays off in an editable sentence even for the highlighted limits in
        // segments 6 and 8.
        EXPECT_FALSE(fragment.isUnderlined);
    }
    // A button is read as its whole value.
    EXPECT_EQ(find(u"text-0-0-Ongoing,"_s).accessibleName, u"Ongoing,"_s);
    EXPECT_EQ(find(u"text-1-1-day"_s).accessibleName, u"every day all day,"_s);

    // There is one accessible entry per segment at the same index, so indices 0, 3 and 6 mean the
    // same segments as in the fragment ids above.
    const auto accessible = ControlSummarySentence::accessibleSegments(segments, draft, options);
    ASSERT_EQ(accessible.size(), segments.size());
    EXPECT_TRUE(accessible.at(0).isButton);
    EXPECT_FALSE(accessible.at(3).isButton);
    EXPECT_FALSE(accessible.at(6).isButton); // ahead
    EXPECT_EQ(accessible.at(3).text, u"limit "_s);

    // Without an edit callback the highlighted value is underlined and nothing is a button.
    const ControlSummarySentence::Options readOnly = sentenceOptions(Variant::Full, Step::Duration);
    const auto plain = ControlSummarySentence::fragments(
        ControlSummarySentence::segments(draft, readOnly, english, utc), draft, readOnly);
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [](const auto &f) { return f.isButton; }));
    // "Ongoing," is a single word, so fragment 0 is the whole highlighted duration and fragment 1
    // already belongs to the schedule.
    EXPECT_TRUE(plain.at(0).isUnderlined);
    EXPECT_FALSE(plain.at(1).isUnderlined);
}

// Covers the pure rules the sentence is built on: which steps a highlight reaches, which steps lie
// beyond the current progress, and which segments count as changed between two sentences.
TEST(ControlSummarySentence, highlightAheadAndChangeRules)
{
    struct Highlight {
        std::optional<Step> highlighted;
        Step step;
        bool expected;
    };
    // A highlight spreads in one direction. Access covers both limits and SessionLimit covers
    // DayLimit, but DayLimit does not cover SessionLimit.
    const Highlight highlights[] = {
        {std::nullopt, Step::Scope, false},
        {Step::Scope, Step::Scope, true},
        {Step::SessionLimit, Step::DayLimit, true},
        {Step::SessionLimit, Step::SessionLimit, true},
        {Step::DayLimit, Step::SessionLimit, false},
        {Step::Access, Step::SessionLimit, true},
        {Step::Access, Step::DayLimit, true},
        {Step::Access, Step::Unlock, false},
    };
    for (const Highlight &h : highlights)
        EXPECT_EQ(ControlSummarySentence::isHighlighted(h.highlighted, h.step), h.expected) << int(h.step);

    const ControlDraft some = draftWith(u"a.com"_s, QuorvaneControlAccessModeChoice::AllowSomeTime, {});
    const ControlDraft none = draftWith(u"a.com"_s, QuorvaneControlAccessModeChoice::AllowNoTime, {});
    struct Ahead {
        const ControlDraft *draft;
        std::optional<Step> progress;
        Step anchor;
        bool expected;
    };
    // A step is ahead when it comes after the progress step in the sequence for that draft. The
    // limits count with the access step: DayLimit is ahead of Scope but not of Access. With no
    // progress, or for a step the draft's sequence lacks, the answer is false.
    const Ahead aheads[] = {
        {&some, std::nullopt, Step::Unlock, false},
        {&some, Step::Scope, Step::Duration, false},
        {&some, Step::Scope, Step::SessionLimit, true},
        {&some, Step::Access, Step::DayLimit, false},
        {&some, Step::Friction, Step::Unlock, true},
        {&some, Step::Name, Step::Unlock, false},
        {&some, Step::Duration, Step::Scope, false},
        // Without time allowed there is no friction step in the sequence.
        {&none, Step::Scope, Step::FrictionSettings, false},
        {&none, Step::Access, Step::Unlock, true},
    };
    for (const Ahead &a : aheads)
        EXPECT_EQ(ControlSummarySentence::isAheadOfProgress(*a.draft, a.progress, a.anchor), a.expected)
            << int(a.anchor);

    // Segments are compared by index. Between these lists index 0 has new text and index 3 is
    // newly added, which gives {0, 3}; indices 1 and 2 are equal and drop out.
    const QList<ControlSummaryFragment> before {{u"For 1 hour,"_s, Style::Variable, Step::Duration},
        {u" "_s, Style::Body, Step::Scope}, {u"limit "_s, Style::Body, Step::Scope}};
    const QList<ControlSummaryFragment> after {{u"For 1 day,"_s, Style::Variable, Step::Duration},
        {u" "_s, Style::Body, Step::Scope}, {u"limit "_s, Style::Body, Step::Scope},
        {u"a.com."_s, Style::Variable, Step::Scope}};
    EXPECT_EQ(ControlSummarySentence::changedSegmentIndices(before, after), QSet<int>({0, 3}));
    // Fewer segments now: only values still there count, and the first one changed back.
    EXPECT_EQ(ControlSummarySentence::changedSegmentIndices(after, before), QSet<int>({0}));
    // The text and step match the first list and only the style differs, so a change of style
    // alone marks a segment as changed.
    const QList<ControlSummaryFragment> restyled {{u"For 1 hour,"_s, Style::HighlightedVariable, Step::Duration}};
    EXPECT_EQ(ControlSummarySentence::changedSegmentIndices(before, restyled), QSet<int>({0}));
}

// Runs the same edit under three settings. The sentence change and the changed indices are
// reported each time, whereas the animation signal also needs animation enabled and motion not
// reduced.
TEST(ControlSummaryViewModel, changedValuesAnimateOnlyWhenAllowed)
{
    ControlDraftModel draft(draftWith(u"a.com"_s, QuorvaneControlAccessModeChoice::AllowSomeTime,
        QuorvaneOverrideMethod::PartnerCode));
    struct Case {
        bool animates;
        bool reducesMotion;
        int expectedAnimations;
    };
    for (const Case c : {Case {true, false, 1}, Case {false, false, 0}, Case {true, true, 0}}) {
        ControlSummaryViewModel summary;
        summary.setProperty("animatesVariableChanges", c.animates);
        summary.setProperty("reducesMotion", c.reducesMotion);
        summary.setDraftModel(&draft);
        // The spies are attached after the draft model is set, so anything emitted while the first
        // sentence is built is not counted.
        QSignalSpy started(&summary, &ControlSummaryViewModel::changeAnimationStarted);
        QSignalSpy changed(&summary, &ControlSummaryViewModel::sentenceChanged);
        ControlDraft next = draft.draft();
        next.sessionMinutes = 15;
        draft.setDraft(next);
        EXPECT_EQ(started.count(), c.expectedAnimations);
        EXPECT_EQ(changed.count(), 1);
        // Segment 6 holds the session minutes, which go from the default 5 to 15. It is listed
        // even when no animation starts.
        EXPECT_EQ(summary.animatedSegmentIndices(), QSet<int>({6}));
        // Halfway through, a changed value is partly faded and shifted by 4. Reduced motion pins
        // it at full opacity with no shift, while turning off variable animation does not alter
        // this curve: the second case still gives 0.59.
        const ControlAnimatedFragmentAppearance half = summary.motion(true, 0.5);
        EXPECT_NEAR(half.opacity, c.reducesMotion ? 1.0 : 0.59, 1e-9);
        EXPECT_NEAR(half.offsetY, c.reducesMotion ? 0.0 : 4.0, 1e-9);
        EXPECT_NEAR(summary.motion(false, 0).opacity, 1.0, 1e-9);
        // Puts the shared draft back to 5 minutes. Otherwise the next round would set 15 over 15
        // and there would be no change to observe.
        draft.setDraft(draftWith(u"a.com"_s, QuorvaneControlAccessModeChoice::AllowSomeTime,
            QuorvaneOverrideMethod::PartnerCode));
    }

    ControlSummaryViewModel editable;
    editable.setDraftModel(&draft);
    QSignalSpy edits(&editable, &ControlSummaryViewModel::editValueRequested);
    // While the summary is not editable the request is swallowed. The same call goes through once
    // editing is on, carrying the step as an integer.
    editable.editValue(Step::Schedule);
    EXPECT_EQ(edits.count(), 0);
    editable.setEditable(true);
    editable.editValue(Step::Schedule);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toInt(), int(Step::Schedule));
}

// Pins down positions, sizes and opacities in track coordinates, plus the exact path string of the
// filled part.
TEST(ControlFrictionDifficulty, geometryOfStopsTicksAndFill)
{
    const ControlFrictionDifficultyGeometry track = geometry(0, 5, 300);
    const QList<double> stops {28, 76.8, 125.6, 174.4, 223.2, 272};
    for (int n = 0; n <= 5; ++n)
        EXPECT_NEAR(track.stopX(n), stops[n], 1e-9) << n;
    // A count above the highest stop is held at the last position.
    EXPECT_NEAR(track.stopX(7), 272, 1e-9);

    // The selected stop is wider and more opaque than the others, here 6 against 4. Heights grow
    // along the track, from 14 at stop 0 to 39 at stop 5.
    const QList<ControlFrictionDifficultyMark> marks = track.stops(0);
    ASSERT_EQ(marks.size(), 6);
    EXPECT_EQ(marks[0].width, 6);
    EXPECT_EQ(marks[0].height, 14);
    EXPECT_NEAR(marks[0].opacity, 0.72, 0.01);
    EXPECT_EQ(marks[5].width, 4);
    EXPECT_EQ(marks[5].height, 39);
    EXPECT_NEAR(marks[5].opacity, 0.18, 0.01);

    // Four ticks sit in each of the five gaps, 20 in total. A count of 2 fills the first two gaps,
    // so ticks 0 to 7 are strong and the rest faint; at the full count the filled ticks become
    // stronger still.
    const QList<ControlFrictionDifficultyMark> ticks = track.ticks(2);
    ASSERT_EQ(ticks.size(), 20);
    EXPECT_EQ(ticks[0].height, 10);
    EXPECT_EQ(ticks[1].height, 12);
    EXPECT_EQ(ticks[3].height, 8);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(ticks[i].opacity, i < 8 ? 0.444 : 0.1, 0.01) << i;
    for (const auto &tick : track.ticks(5))
        EXPECT_NEAR(tick.opacity, 0.72, 0.01);

    // The fill runs from 10 to 10 + 0.4 * (300 - 20) = 122, and its corner begins 10 earlier, at
    // 112.
    EXPECT_EQ(ControlFrictionDifficultyGeometry::fillPath(0.4, 300, 58),
        u"M 10 23 L 112 17.4 Q 122 17.4 122 29 Q 122 40.6 112 40.6 L 10 35 Q 3 29 10 23 Z"_s);
    EXPECT_EQ(ControlFrictionDifficultyGeometry::fillPath(0, 300, 58), QString());
    // NaN has to be handled on its own, because every ordered comparison with it is false and a
    // simple "not above zero" test would let it through into the path.
    EXPECT_EQ(ControlFrictionDifficultyGeometry::fillPath(std::numeric_limits<double>::quiet_NaN(), 300, 58), QString());
    // The corner shrinks on a very short fill. A length of 2.8 leaves room for a radius of 1.4, so
    // the straight edge ends at 12.8 - 1.4 = 11.4 instead of running backwards.
    EXPECT_TRUE(ControlFrictionDifficultyGeometry::fillPath(0.01, 300, 58).startsWith(u"M 10 23 L 11.4 "_s));

    const QList<ControlFrictionDifficultyLabel> labels = geometry(1, 3, 300).labels();
    EXPECT_EQ(labels[0].x, 28);
    EXPECT_EQ(labels[1].x, 150);
    EXPECT_EQ(labels[2].x, 272);
}

// First checks how a position maps to a count, then how key steps and presses on the control end
// up in the draft.
TEST(ControlFrictionDifficulty, dragsAndKeysWriteValues)
{
    struct Press {
        ControlFrictionDifficultyGeometry track;
        double x;
        int expected;
    };
    const ControlFrictionDifficultyGeometry standard = geometry(0, 5, 300);
    // The position is rounded to the nearest stop and held within the range. On the standard track
    // (52.3 - 28) / 48.8 is just below 0.5 and gives 0, while 52.4 gives 1; 150 lies exactly at
    // 2.5 and rounds up to 3. A track of width 56 has no room between its ends, and a range of 2
    // to 2 has no span, yet both still give a count in range.
    const Press presses[] = {
        {standard, 0, 0},
        {standard, 28, 0},
        {standard, 52.3, 0},
        {standard, 52.4, 1},
        {standard, 150, 3},
        {standard, 175, 3},
        {standard, 272, 5},
        {standard, 400, 5},
        {geometry(0, 5, 56), 29, 5},
        {geometry(0, 5, 56), 28, 0},
        {geometry(2, 2, 300), 250, 2},
        {geometry(1, 3, 300), 0, 1},
        {geometry(1, 3, 300), 300, 3},
    };
    for (const Press &p : presses)
        EXPECT_EQ(p.track.countAt(p.x), p.expected) << p.x << " on " << p.track.width;

    ControlDraft start = ControlDraft::initDefault();
    start.frictionStackCount = 2;
    ControlDraftModel draft(start);
    ControlFrictionDifficultyControl control;
    control.setDraftModel(&draft);
    // Presses are measured against this width, so it is set before any of them: 130 gives (130 -
    // 28) / 48.8, about 2.09, hence 2.
    control.setTrackWidth(300);
    QSignalSpy changed(&control, &ControlFrictionDifficultyControl::changed);
    struct Key {
        const char *action;
        std::function<void()> run;
        int expected;
    };
    // The entries run in order on one control, each starting from the count the previous one left.
    const Key keys[] = {
        {"right", [&] { control.step(1); }, 3},
        {"right", [&] { control.step(1); }, 4},
        {"right", [&] { control.step(1); }, 5},
        {"right at the top", [&] { control.step(1); }, 5},
        {"home", [&] { control.moveToEnd(false); }, 0},
        {"left at the bottom", [&] { control.step(-1); }, 0},
        {"end", [&] { control.moveToEnd(true); }, 5},
        {"press", [&] { control.pressAt(130); }, 2},
    };
    for (const Key &key : keys) {
        key.run();
        EXPECT_EQ(draft.draft().frictionStackCount, key.expected) << key.action;
        EXPECT_EQ(control.count(), key.expected) << key.action;
    }
    // Eight actions give six signals, because stepping right at 5 and left at 0 change nothing and
    // stay silent.
    EXPECT_EQ(changed.count(), 6);
    EXPECT_EQ(control.valueText(), u"2x random frictions"_s);
    EXPECT_EQ(control.detailText(), u"To open a limited website, complete 2 random frictions."_s);
    EXPECT_NEAR(control.thumbX(), 125.6, 1e-9);
}

// The button title adds a comma to the suggestion, while the list keeps the bare name.
TEST(ControlNameSuggestions, examplesReadAsButtons)
{
    EXPECT_EQ(ControlNameSuggestions::suggestions().at(2), u"Weekend detox"_s);
    EXPECT_EQ(ControlNameSuggestions::buttonTitle(u"Weekend detox"_s), u"Weekend detox,"_s);
}

// Covers stepping by days, picking a date and the month grid, all against a minimum of 5 March at
// 15:00.
TEST(MenuBarDatePill, stepsClampToTheMinimumAndKeepTheTimeOfDay)
{
    const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc()); };
    MenuBarDatePillModel pill(utc, english);
    pill.setMinimumDate(at(5, 15));
    QSignalSpy edited(&pill, &MenuBarDatePillModel::selectionEdited);
    struct Case {
        QDateTime selection;
        bool canStepBackward;
        int days;
        QDateTime expected;
    };
    // Stepping back depends on the day, not the time: 5 March at 20:00 is later than the minimum
    // but is already on its day. From 6 March at 9:00 one step back would land on the 5th at 9:00,
    // before the minimum, so 15:00 is reported instead.
    const Case cases[] = {
        {at(5, 20), false, -1, at(5, 15)},
        {at(6, 9), true, -1, at(5, 15)},
        {at(7, 9), true, -1, at(6, 9)},
        {at(7, 9), true, 1, at(8, 9)},
        {at(31, 9), true, 1, QDateTime(QDate(2026, 4, 1), QTime(9, 0), QTimeZone::utc())},
    };
    for (const Case &c : cases) {
        pill.setSelection(c.selection);
        EXPECT_EQ(pill.canStepBackward(), c.canStepBackward) << c.selection.toString().toStdString();
        // Drops whatever setting the selection may have emitted, leaving only the signal from the
        // step.
        edited.clear();
        pill.stepSelection(c.days);
        ASSERT_EQ(edited.count(), 1);
        EXPECT_EQ(edited.at(0).at(0).toDateTime(), c.expected) << c.selection.toString().toStdString();
    }
    pill.setSelection(at(10, 9));
    EXPECT_EQ(pill.formattedSelection(), u"Mar 10, 2026"_s);
    EXPECT_EQ(MenuBarDatePillModel::accessibleName(), u"End date"_s);
    edited.clear();
    // Choosing a date reports it but does not move the pill's own selection. The first choice is
    // raised to the 5th at 15:00, yet the second still comes out at 9:00, the time of the
    // selection set on the 10th. Whoever owns the pill must store the reported value.
    pill.choose(QDate(2026, 3, 1));
    pill.choose(QDate(2026, 3, 20));
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.at(0).at(0).toDateTime(), at(5, 15));
    EXPECT_EQ(edited.at(1).at(0).toDateTime(), at(20, 9));

    pill.showSelectedMonth();
    EXPECT_EQ(pill.monthTitle(), u"March 2026"_s);
    EXPECT_FALSE(pill.canShowPreviousMonth());
    const QList<MenuBarDatePickerDay> days = pill.days();
    // The grid is six full weeks. It starts on 1 March, so index n is 1 March plus n days: index 4
    // is the minimum day, index 9 the selected 10th and index 31 is 1 April.
    ASSERT_EQ(days.size(), 42);
    // US weeks start on Sunday; March 2026 starts on a Sunday.
    EXPECT_EQ(pill.weekdaySymbols().first(), u"S"_s);
    EXPECT_EQ(days.first().date, QDate(2026, 3, 1));
    EXPECT_FALSE(days.at(3).isSelectable);
    EXPECT_TRUE(days.at(4).isSelectable);
    EXPECT_TRUE(days.at(9).isSelected);
    EXPECT_FALSE(days.at(31).isInMonth);
    // The argument is an offset from the month on show. Going back from March was refused because
    // it holds the minimum date; from April it is allowed.
    pill.showMonth(1);
    EXPECT_EQ(pill.monthTitle(), u"April 2026"_s);
    EXPECT_TRUE(pill.canShowPreviousMonth());
}

// Each step reports the count and the unit together, so a listener never has to combine a new unit
// with an old count.
TEST(MenuBarDurationPill, steppersReportTheWholeDurationWithinTheUnitsBounds)
{
    MenuBarDurationPillModel pill;
    QSignalSpy selected(&pill, &MenuBarDurationPillModel::selected);
    struct Case {
        int count;
        int unit;
        bool isUnitStep;
        int delta;
        std::optional<std::pair<int, int>> expected;
    };
    // Changing the unit brings the count within the new unit's bounds: 30 in unit 1 becomes 8 in
    // unit 2, and so does 10 coming down from unit 3, while 3 fits and is kept. A step past the
    // first or last unit, or past a count bound, emits nothing.
    const Case cases[] = {
        {30, 1, true, 1, std::pair(8, 2)},
        {3, 0, true, 1, std::pair(3, 1)},
        {24, 0, false, 1, std::nullopt},
        {1, 0, false, -1, std::nullopt},
        {5, 0, false, 1, std::pair(6, 0)},
        {1, 3, true, 1, std::nullopt},
        {1, 0, true, -1, std::nullopt},
        {10, 3, true, -1, std::pair(8, 2)},
    };
    for (const Case &c : cases) {
        pill.setCount(c.count);
        pill.setUnitIndex(c.unit);
        selected.clear();
        if (c.isUnitStep)
            pill.stepUnit(c.delta);
        else
            pill.stepAmount(c.delta);
        if (!c.expected) {
            EXPECT_EQ(selected.count(), 0) << c.count << " " << c.unit;
            continue;
        }
        ASSERT_EQ(selected.count(), 1) << c.count << " " << c.unit;
        EXPECT_EQ(selected.at(0).at(0).toInt(), c.expected->first);
        EXPECT_EQ(selected.at(0).at(1).toInt(), c.expected->second);
    }
    pill.setCount(1);
    pill.setUnitIndex(1);
    EXPECT_EQ(pill.unitText(), u"day"_s);
    pill.setCount(2);
    EXPECT_EQ(pill.unitText(), u"days"_s);
    pill.setCount(24);
    pill.setUnitIndex(0);
    EXPECT_FALSE(pill.canIncreaseAmount());
}

// Activates rows as a tap would and reads the results from the draft. The steps build on one
// another, so their order matters.
TEST(MenuBarControlOptionRows, overrideAccessAndHardcoreChoicesWriteTheDraft)
{
    ControlDraftModel draft(ControlDraft::initDefault());
    MenuBarControlOptionRows rows;
    rows.setDraftModel(&draft);
    QSignalSpy reminder(&rows, &MenuBarControlOptionRows::accountabilityReminderRequested);
    // Builds the rows afresh for every tap, so that the row handed over reflects the current
    // draft.
    const auto activateOverride = [&](QuorvaneOverrideMethod method) {
        rows.activate(optionRow(rows.overrideRows(), int(method)));
    };

    const auto offered = rows.overrideRows();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].showsRecommendedBadge);
    EXPECT_EQ(offered[0].accessibleDescription, u"Selected. Recommended option"_s);
    EXPECT_FALSE(offered[1].showsRecommendedBadge);
    EXPECT_EQ(offered[2].accessibleValue, u"Not selected"_s);

    activateOverride(QuorvaneOverrideMethod::LongWait);
    // The reminder comes up when the partner code is given up, and it carries the newly chosen
    // method. It does not hold back the choice: the draft already has the new method.
    ASSERT_EQ(reminder.count(), 1);
    EXPECT_EQ(reminder.at(0).at(0).toInt(), int(QuorvaneOverrideMethod::LongWait));
    EXPECT_EQ(draft.draft().unlockMethod, QuorvaneOverrideMethod::LongWait);
    EXPECT_EQ(draft.draft().unlockSettings, QuorvaneOverrideSettings::timedSession(10));
    EXPECT_TRUE(rows.overrideRows()[1].showsDelayConfiguration);
    rows.chooseLongWaitMinutes(60);
    // Choosing the long wait again keeps the 60 minutes picked before, instead of going back to
    // the initial 10.
    activateOverride(QuorvaneOverrideMethod::LongWait);
    EXPECT_EQ(draft.draft().unlockSettings, QuorvaneOverrideSettings::timedSession(60));
    EXPECT_EQ(rows.longWaitMinutes(), 60);
    activateOverride(QuorvaneOverrideMethod::NoWayOut);
    activateOverride(QuorvaneOverrideMethod::PartnerCode);
    // Moving from the long wait to no way out, and then to the partner code, adds no reminder.
    // Leaving the partner code again raises the second one.
    EXPECT_EQ(reminder.count(), 1);
    activateOverride(QuorvaneOverrideMethod::NoWayOut);
    ASSERT_EQ(reminder.count(), 2);
    draft.restorePartnerCode();
    EXPECT_EQ(draft.draft().unlockMethod, QuorvaneOverrideMethod::PartnerCode);

    // Whole multiples of 60 are shown in hours and the rest in minutes. So 120 is "2h" and 90
    // stays "90m", while 0 counts as a multiple and reads "0h".
    for (const auto &[minutes, title] : std::initializer_list<std::pair<int, QString>> {
             {5, u"5m"_s}, {10, u"10m"_s}, {30, u"30m"_s}, {60, u"1h"_s}, {120, u"2h"_s}, {90, u"90m"_s}, {0, u"0h"_s}})
        EXPECT_EQ(MenuBarControlOptionRows::delayTitle(minutes), title);

    // Uses limits other than the defaults of 5 and 30, so a reset caused by choosing the access
    // mode would show up.
    ControlDraft limits = draft.draft();
    limits.sessionMinutes = 20;
    limits.dayLimitMinutes = 90;
    draft.setDraft(limits);
    rows.activate(optionRow(rows.accessRows(), int(QuorvaneControlAccessModeChoice::AllowSomeTime)));
    EXPECT_EQ(draft.draft().sessionMinutes, 20);
    EXPECT_EQ(draft.draft().dayLimitMinutes, 90);
    EXPECT_TRUE(rows.accessRows()[0].showsLimits);
    EXPECT_EQ(
        rows.accessRows()[0].detail, u"Start sessions until your daily limit. It's shared between all websites."_s);
    EXPECT_EQ(rows.accessRows()[1].detail, u"No time is allowed while the control is active."_s);
    rows.activate(optionRow(rows.accessRows(), int(QuorvaneControlAccessModeChoice::AllowNoTime)));
    EXPECT_EQ(draft.draft().accessModeChoice, QuorvaneControlAccessModeChoice::AllowNoTime);
    EXPECT_FALSE(rows.accessRows()[0].showsLimits);
    EXPECT_TRUE(rows.accessRows()[1].isSelected);

    ControlDraft uninstall = draft.draft();
    // Set beforehand to show that toggling the other two switches leaves this one alone.
    uninstall.hardcoreMode.hardenUninstall = true;
    draft.setDraft(uninstall);
    // Hardcore rows are toggles, unlike the override and access rows: the first tap turns the
    // setting on and the second turns it off.
    rows.activate(rows.hardcoreRows()[0]);
    EXPECT_TRUE(draft.draft().hardcoreMode.hardenEditing);
    rows.activate(rows.hardcoreRows()[0]);
    EXPECT_FALSE(draft.draft().hardcoreMode.hardenEditing);
    rows.activate(rows.hardcoreRows()[1]);
    EXPECT_TRUE(draft.draft().hardcoreMode.hardenQuitting);
    EXPECT_TRUE(draft.draft().hardcoreMode.hardenUninstall);
    EXPECT_EQ(rows.hardcoreRows()[1].title, u"Harden quitting"_s);
}

// Two pills share one draft and are told apart only by their index into its friction
// configurations.
TEST(MenuBarFrictionConfigurationPill, editsOneConfigurationOfTheDraft)
{
    ControlDraftModel draft(ControlDraft::initDefault());
    MenuBarFrictionConfigurationPillModel wait;
    wait.setDraftModel(&draft);
    wait.setIndex(0);
    MenuBarFrictionConfigurationPillModel breath;
    breath.setDraftModel(&draft);
    breath.setIndex(1);
    // The configuration at the index decides which editor applies. The one at index 1 is a mindful
    // breath and offers a breath count, the one at index 0 does not.
    ASSERT_FALSE(wait.hasBreathCount());
    ASSERT_TRUE(breath.hasBreathCount());
    EXPECT_EQ(breath.symbolName(), u"wind"_s);
    EXPECT_EQ(wait.symbolName(), u"timer"_s);

    wait.selectWaitSeconds(30);
    EXPECT_EQ(wait.waitSeconds(), 30);
    EXPECT_FALSE(wait.increasesOverTime());
    // Turning on the increase over time must keep the chosen duration, so the 30 seconds are
    // checked again afterwards.
    wait.toggleIncreasesOverTime();
    EXPECT_TRUE(wait.increasesOverTime());
    EXPECT_EQ(wait.waitSeconds(), 30);
    breath.selectBreathCount(5);
    EXPECT_EQ(breath.breathCount(), 5);
    const auto &pool = *draft.draft().frictionConfigurations;
    EXPECT_EQ(pool.at(1).option, QuorvaneControlFrictionPreset::MindfulBreath);
    EXPECT_EQ(MenuBarFrictionConfigurationPillStyles::waitPresets(), QList<int>({10, 15, 30, 60}));
    EXPECT_EQ(MenuBarFrictionConfigurationPillStyles::breathPresets(), QList<int>({1, 3, 5, 10}));

    MenuBarFrictionConfigurationPillModel missing;
    missing.setDraftModel(&draft);
    // An index outside the draft's configurations is accepted, and the pill then reports itself as
    // not present.
    missing.setIndex(42);
    EXPECT_FALSE(missing.isPresent());
    missing.selectWaitSeconds(15);
    EXPECT_EQ(*draft.draft().frictionConfigurations, pool);
}

} // namespace
} // namespace quorvane
