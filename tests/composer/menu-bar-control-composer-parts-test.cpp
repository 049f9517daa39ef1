/*
 * Checks the pieces around the composer's main flow, mostly without walking its steps: draft
 * writes, step content, the hardcore row and its notice, the trays and the inline settings. Row,
 * limits, content and trays are each given a pointer to a ControlDraftModel, so a test changes
 * that model and reads the effect from the part. Delays run on the fixture's manual scheduler, so
 * the timing of focus and highlight is checked by advancing virtual time in small amounts.
 */
#include "composer-test-support.h"

#include "composer-steps/model/menu-bar-control-inline-configuration.h"
#include "composer-steps/model/menu-bar-control-step-content.h"
#include "composer/hardcore-mode-notice-text-renderer.h"
#include "composer/menu-bar-control-composer-styles.h"
#include "composer/menu-bar-control-composer-trays.h"
#include "composer/menu-bar-control-hardcore-mode-row.h"
#include "composer/menu-bar-control-inline-limits.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Step = ControlComposerStep;

TEST(ComposerValidationRule, isWrittenInSnakeCase)
{
    // A capital letter becomes an underscore and its small form, except at the start, and a hyphen
    // becomes an underscore: missingName gives missing_name, InvalidSchedule gives
    // invalid_schedule. Text already in snake case and the empty string come back unchanged.
    constexpr struct {
        const char *code;
        const char *rule;
    } cases[] = {{"step_incomplete", "step_incomplete"}, {"missingName", "missing_name"},
        {"invalid-friction", "invalid_friction"}, {"InvalidSchedule", "invalid_schedule"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(composerValidationRule(QString::fromUtf8(c.code)), QString::fromUtf8(c.rule));
    }
}

// The session limit may not exceed the day limit, and the limit set last wins. A session of 45
// against a day of 30 raises the day to 45, and a day of 10 against a session of 20 lowers the
// session to 10. A limit that is not set stays unset.
TEST(ControlDraftModel, limitsStayConsistentInOneWrite)
{
    constexpr struct {
        const char *name;
        std::optional<qint64> session;
        std::optional<qint64> day;
        bool setsSession;
        int minutes;
        std::optional<qint64> expectedSession;
        std::optional<qint64> expectedDay;
    } cases[] = {
        {"session_raises_day", 5, 30, true, 45, 45, 45},
        {"session_within_day", 5, 30, true, 20, 20, 30},
        {"session_without_day", 5, std::nullopt, true, 45, 45, std::nullopt},
        {"day_lowers_session", 20, 30, false, 10, 10, 10},
        {"day_without_session", std::nullopt, 30, false, 10, std::nullopt, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ControlDraft draft = ControlDraft::initDefault();
        draft.sessionMinutes = c.session;
        draft.dayLimitMinutes = c.day;
        ControlDraftModel model(draft);
        QList<ControlDraft> seen;
        // The slot copies the draft at the moment of the signal, so a state with only one limit
        // updated would be caught as an extra or wrong entry.
        QObject::connect(&model, &ControlDraftModel::draftChanged, [&] { seen.append(model.draft()); });

        if (c.setsSession)
            model.setSessionLimit(c.minutes);
        else
            model.setDailyLimit(c.minutes);

        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.constFirst().sessionMinutes, c.expectedSession);
        EXPECT_EQ(seen.constFirst().dayLimitMinutes, c.expectedDay);
    }
}

// A write that leaves the draft equal to what it was emits nothing; the default name is already
// empty, so setting an empty one is no change. The last write, a real change, shows that the spy
// is connected at all.
TEST(ControlDraftModel, anUnchangedDraftEmitsNothing)
{
    ControlDraftModel model(ControlDraft::initDefault());
    QSignalSpy changes(&model, &ControlDraftModel::draftChanged);
    model.setDraft(ControlDraft::initDefault());
    model.setName(QString());
    EXPECT_EQ(changes.count(), 0);
    model.setName(u"Evenings"_s);
    ASSERT_EQ(changes.count(), 1);
}

class ComposerParts : public ComposerFixture { };

// Name takes focus only after a delay: nothing at 0.1 seconds, focus by 0.15. Leaving the step
// drops it at once, and Scope does not take it even after a second, so the signal count ends at 2.
TEST_F(ComposerParts, theNameFieldTakesFocusOnceTheStepHasSettled)
{
    ControlDraftModel draft(ControlDraft::initDefault());
    MenuBarControlStepContent content(&draft, m_scheduler, runtime().calendar());
    QSignalSpy focus(&content, &MenuBarControlStepContent::isNameFocusedChanged);

    content.show(Step::Name);
    EXPECT_FALSE(content.isNameFocused());
    m_scheduler.advance(0.1);
    EXPECT_FALSE(content.isNameFocused());
    m_scheduler.advance(0.05);
    EXPECT_TRUE(content.isNameFocused());
    EXPECT_EQ(focus.count(), 1);

    content.show(Step::Review);
    EXPECT_FALSE(content.isNameFocused());
    content.show(Step::Scope);
    m_scheduler.advance(1);
    EXPECT_FALSE(content.isNameFocused());
    EXPECT_EQ(focus.count(), 2);
}

TEST_F(ComposerParts, eachStepIsToldInWordsWhereItsEditorIsMissing)
{
    ControlDraft draft = ControlDraft::initDefault();
    draft.siteInput = u"news.example, video.example"_s;
    draft.unlockMethod = QuorvaneOverrideMethod::LongWait;
    draft.unlockSettings = QuorvaneOverrideSettings::timedSession(30);
    const struct {
        Step step;
        const char *title;
        const char *firstLine;
    } cases[] = {
        {Step::Scope, "Websites", "news.example"},
        {Step::Access, "Access", "Allow some time"},
        {Step::SessionLimit, "Limits", "Per session: 5 minutes"},
        {Step::UnlockSettings, "Long wait", "Wait before an over-limit session can start."},
        {Step::HardcoreMode, "Hardcore mode", "Off"},
        {Step::Review, "Signature", "Not signed yet. Your signature commits you to this control."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.step).toStdString());
        const MenuBarControlStepSummary summary = stepSummary(c.step, draft, std::nullopt, runtime().calendar());
        EXPECT_EQ(summary.title, QString::fromUtf8(c.title));
        ASSERT_FALSE(summary.lines.isEmpty());
        EXPECT_EQ(summary.lines.constFirst(), QString::fromUtf8(c.firstLine));
    }
    EXPECT_TRUE(stepSummary(Step::Name, draft, std::nullopt, runtime().calendar()).title.isEmpty());
    EXPECT_EQ(stepSummary(Step::UnlockSettings, draft, std::nullopt, runtime().calendar()).lines.constLast(),
        u"Delay: 30 minutes"_s);
}

// The row follows the draft model it was given: flags set on the model after the row was built
// show up in the row without another call to it.
TEST_F(ComposerParts, theHardcoreRowSaysOffOrWhatWillBeLocked)
{
    ControlDraftModel draft(ControlDraft::initDefault());
    MenuBarControlHardcoreModeRow row(&draft, m_theme, m_scheduler);
    EXPECT_FALSE(row.isOn());
    EXPECT_EQ(row.title(), u"Hardcore mode"_s);
    EXPECT_TRUE(row.noticeFragments().isEmpty());
    EXPECT_EQ(row.noticeProgress(), 0);

    draft.setHardenEditing(true);
    draft.setHardenQuitting(true);
    EXPECT_TRUE(row.isOn());
    EXPECT_EQ(row.title(), u"You're enabling Hardcore mode"_s);
    // The notice has three fragments: the lead-in, the highlighted phrase naming what is locked,
    // and how to get past it. The last one depends on the override and the partner's name: jane
    // doe is shown as Jane D., and without a name the text says your partner.
    const QList<HardcoreModeNoticeFragment> fragments = row.noticeFragments();
    ASSERT_EQ(fragments.size(), 3);
    EXPECT_EQ(fragments.at(1),
        (HardcoreModeNoticeFragment {u"edit or delete this control or quit Quorvane, sign out, turn off browser "
                                     u"blocking, or pause monitoring"_s,
            true}));
    EXPECT_EQ(fragments.at(2).text, u", ask your partner for their 6-digit code."_s);

    row.setPartnerDisplayName(u"jane doe"_s);
    EXPECT_EQ(row.noticeFragments().at(2).text, u", ask Jane D. for their 6-digit code."_s);
}

TEST_F(ComposerParts, theHighlighterSweepsAfterTheNoticeAndRestartsWithANewNotice)
{
    ControlDraftModel draft(ControlDraft::initDefault());
    MenuBarControlHardcoreModeRow row(&draft, m_theme, m_scheduler);
    draft.setHardenEditing(true);
    EXPECT_EQ(row.noticeProgress(), 1);
    EXPECT_TRUE(row.isNoticeAnimated());
    EXPECT_EQ(row.highlightProgress(), 0);

    // The new notice arrives at 0.3 seconds and the first check follows at 0.6. A highlight is
    // complete within 0.42 seconds of its notice, so a timer left over from the old notice would
    // have fired by then; still reading 0 shows that the new text restarted the delay.
    m_scheduler.advance(0.3);
    ControlDraft longWait = draft.draft();
    longWait.unlockMethod = QuorvaneOverrideMethod::LongWait;
    longWait.unlockSettings = QuorvaneOverrideSettings::timedSession(1);
    draft.setDraft(longWait);
    EXPECT_TRUE(row.noticeText().endsWith(u"wait 1 minute."_s));
    m_scheduler.advance(0.3);
    EXPECT_EQ(row.highlightProgress(), 0);
    m_scheduler.advance(0.12);
    EXPECT_EQ(row.highlightProgress(), 1);
    EXPECT_TRUE(row.isHighlightAnimated());

    // With reduced motion the row starts in its final state: both values are 1 without any time
    // passing. Its theme is also dark, and the stroke has half the alpha it has in the default
    // theme.
    ViewTheme still(ViewAppearance {.isDark = true, .reducesMotion = true});
    MenuBarControlHardcoreModeRow settled(&draft, still, m_scheduler);
    EXPECT_EQ(settled.noticeProgress(), 1);
    EXPECT_EQ(settled.highlightProgress(), 1);
    EXPECT_FALSE(settled.isNoticeAnimated());
    EXPECT_NEAR(settled.strokeColor().alphaF(), 0.18, 0.002);
    EXPECT_NEAR(row.strokeColor().alphaF(), 0.36, 0.002);
}

// Whether the mode is offered depends on the override method alone. MindfulPause withholds it, no
// method at all does not, and with MindfulPause the row reads Unavailable and shows no notice even
// when both flags are set.
TEST_F(ComposerParts, hardcoreModeIsNotOfferedWithTheRetiredMindfulPause)
{
    using Method = QuorvaneOverrideMethod;
    const struct {
        const char *name;
        std::optional<Method> method;
        bool isHardened;
        bool isOffered;
        const char *title;
        const char *status;
        bool showsNotice;
    } cases[] = {
        {"partner_off", Method::PartnerCode, false, true, "Hardcore mode", "Off", false},
        {"partner_on", Method::PartnerCode, true, true, "You're enabling Hardcore mode", "", true},
        {"long_wait_on", Method::LongWait, true, true, "You're enabling Hardcore mode", "", true},
        {"no_way_out_on", Method::NoWayOut, true, true, "You're enabling Hardcore mode", "", true},
        {"no_method_off", std::nullopt, false, true, "Hardcore mode", "Off", false},
        {"mindful_pause_off", Method::MindfulPause, false, false, "Hardcore mode", "Unavailable", false},
        {"mindful_pause_on", Method::MindfulPause, true, false, "Hardcore mode", "Unavailable", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ControlDraft start = ControlDraft::initDefault();
        start.unlockMethod = c.method;
        start.unlockSettings
            = c.method ? std::optional(QuorvaneOverrideSettings::defaultSettings(*c.method)) : std::nullopt;
        start.hardcoreMode = QuorvaneHardcoreMode {.hardenEditing = c.isHardened, .hardenQuitting = c.isHardened};
        ControlDraftModel draft(start);
        MenuBarControlHardcoreModeRow row(&draft, m_theme, m_scheduler);
        QSignalSpy asks(&row, &MenuBarControlHardcoreModeRow::configureRequested);

        EXPECT_EQ(row.isOffered(), c.isOffered);
        EXPECT_EQ(row.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(row.statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(row.showsNotice(), c.showsNotice);
        EXPECT_EQ(row.noticeFragments().isEmpty(), !c.showsNotice);
        EXPECT_EQ(row.unavailableText().isEmpty(), c.isOffered);
        EXPECT_EQ(row.contentOpacity(), c.isOffered ? 1.0 : 0.55);
        // Only a notice that is shown rises in.
        EXPECT_EQ(row.noticeProgress(), c.showsNotice ? 1.0 : 0.0);
        m_scheduler.advance(MenuBarControlHardcoreModeRow::sweepDelay);
        EXPECT_EQ(row.highlightProgress(), c.showsNotice ? 1.0 : 0.0);
        row.configure();
        EXPECT_EQ(asks.count(), c.isOffered ? 1 : 0);
    }
}

// Opacity runs from 0.18 to 1, blur from 2 to 0 and drop from 8 to 0, each linear in progress;
// halfway, opacity is 0.18 + 0.82 * 0.5 = 0.59. Opacity and blur are clamped when progress leaves
// the range 0 to 1, but drop is not: at 1.1 it is 8 * (1 - 1.1) = -0.8, so the notice overshoots
// its place.
TEST_F(ComposerParts, theNoticeSettlesOutOfItsBlur)
{
    const struct {
        double progress;
        double opacity;
        double blur;
        double drop;
    } cases[] = {{0, 0.18, 2, 8}, {0.5, 0.59, 1, 4}, {1, 1, 0, 0}, {1.1, 1, 0, -0.8}, {-0.2, 0.18, 2, 9.6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_DOUBLE_EQ(MenuBarControlHardcoreModeRow::noticeOpacity(c.progress), c.opacity);
        EXPECT_DOUBLE_EQ(MenuBarControlHardcoreModeRow::noticeBlurRadius(c.progress), c.blur);
        EXPECT_NEAR(MenuBarControlHardcoreModeRow::noticeDrop(c.progress), c.drop, 1e-12);
    }
}

// The stored flag outlasts the retired override: the mode cannot be opened while MindfulPause is
// in the draft, and comes back with its notice once appear() has put another method there.
TEST_F(ComposerParts, anOldMindfulPauseControlGetsHardcoreModeBackOnceItsOverrideIsReplaced)
{
    Control old = storeControl(u"news.example"_s, QuorvaneHardcoreMode {.hardenEditing = true});
    old.unlockMethod = QuorvaneOverrideMethod::MindfulPause;
    old.unlockSettings = QuorvaneOverrideSettings::mindfulPause(30);
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = old;
    auto composer = makeComposer(std::move(inputs));
    QSignalSpy requests(composer.get(), &MenuBarControlComposerViewModel::hardcoreSettingsRequested);

    EXPECT_FALSE(composer->hardcoreRow()->isOffered());
    // Both ways in are tried, the composer's own call and the row's, and neither may send a
    // request before the override has been replaced.
    composer->openHardcoreSettings();
    composer->hardcoreRow()->configure();
    EXPECT_EQ(requests.count(), 0);

    composer->appear();
    ASSERT_NE(composer->draft().unlockMethod, QuorvaneOverrideMethod::MindfulPause);
    EXPECT_TRUE(composer->hardcoreRow()->isOffered());
    EXPECT_TRUE(composer->hardcoreRow()->showsNotice());
    composer->hardcoreRow()->configure();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<ControlDraftModel *>(), composer->draftModel());
}

// The composer keeps two step contents, one for the current step and one for the step being left.
// The outgoing one trails by one move: after the edit of Name begins it holds Scope, and after the
// return it holds Name.
TEST_F(ComposerParts, theOutgoingStepHoldsTheStepItReplacedAndNeverTakesTheKeyboard)
{
    auto composer = makeComposer();
    composer->appear();
    MenuBarControlStepContent *outgoing = composer->outgoingStepContent();
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(outgoing->step(), Step::Scope);

    composer->beginSummaryEdit(Step::Name);
    ASSERT_EQ(composer->currentStep(), Step::Name);
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Back);
    EXPECT_EQ(outgoing->step(), Step::Scope);
    m_scheduler.advance(1);
    EXPECT_TRUE(composer->stepContent()->isNameFocused());
    EXPECT_FALSE(outgoing->isNameFocused());

    composer->performPrimaryAction();
    ASSERT_EQ(composer->currentStep(), Step::Scope);
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Forward);
    EXPECT_EQ(outgoing->step(), Step::Name);
    // The critical case: the outgoing content now holds Name, the step that does take focus when
    // it is current. A second of waiting, well past the 0.15 needed, must not give it the
    // keyboard.
    m_scheduler.advance(1);
    EXPECT_FALSE(outgoing->isNameFocused());
}

TEST(MenuBarControlComposerStyles, theStepsTravelTogetherFromTheSideOfTheMove)
{
    using enum PopupNavigationDirections::PopupNavigationDirection;
    // A forward move brings the new step in from the positive side by the full width, 400 here;
    // Back and None both bring it in from the negative side.
    const struct {
        PopupNavigationDirection direction;
        double entry;
    } cases[] = {{Forward, 400}, {Back, -400}, {None, -400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(MenuBarControlComposerStyles::stepEntryOffset(c.direction, 400), c.entry);
    }
    EXPECT_EQ(MenuBarControlComposerStyles::stepDuration(true), MenuBarControlComposerStyles::stepDuration(false));
    EXPECT_GT(MenuBarControlComposerStyles::stepDuration(true), 0);
}

TEST(HardcoreModeNotice, aHighlightedPhraseGetsOneStrokePerLine)
{
    QFont font;
    font.setPixelSize(13);
    const QList<HardcoreModeNoticeFragment> fragments {{u"To "_s, false},
        {u"edit or delete this control or quit Quorvane, sign out, turn off browser blocking"_s, true},
        {u", ask your partner for their code."_s, false}};
    const auto wide = layOutHardcoreNotice(fragments, font, 4000);
    ASSERT_EQ(wide->lineCount(), 1);
    const QList<QRectF> one = hardcoreNoticeStrokes(*wide, fragments);
    ASSERT_EQ(one.size(), 1);
    EXPECT_GT(one.constFirst().left(), wide->lineAt(0).cursorToX(0) - 5);

    // At 160 pixels the text wraps, so the phrase needs a stroke on each line it touches. The
    // count is checked only as at least two, since a line holding nothing but the trailing
    // fragment gets none, and where lines break depends on the font.
    const auto narrow = layOutHardcoreNotice(fragments, font, 160);
    ASSERT_GT(narrow->lineCount(), 2);
    const QList<QRectF> strokes = hardcoreNoticeStrokes(*narrow, fragments);
    ASSERT_GE(strokes.size(), 2);
    for (qsizetype index = 1; index < strokes.size(); ++index)
        EXPECT_LT(strokes.at(index - 1).top(), strokes.at(index).top());
    EXPECT_TRUE(hardcoreNoticeStrokes(*narrow, {{u"Nothing highlighted here."_s, false}}).isEmpty());
}

// Only accepting changes the draft, writing PartnerCode and its settings together; dismissing
// leaves Long wait in place. The signal count of 4 adds up from present, dismiss, present and
// accept.
TEST_F(ComposerParts, theReminderPutsThePartnerBackOnlyWhenAccepted)
{
    MenuBarControlComposerTrays trays(m_scheduler, runtime().calendar());
    ControlDraft longWait = ControlDraft::initDefault();
    longWait.unlockMethod = QuorvaneOverrideMethod::LongWait;
    longWait.unlockSettings = QuorvaneOverrideSettings::timedSession(10);
    ControlDraftModel draft(longWait);
    QSignalSpy changes(&trays, &MenuBarControlComposerTrays::traysChanged);

    trays.presentAccountabilityReminder(QuorvaneOverrideMethod::LongWait, &draft);
    EXPECT_TRUE(trays.isAccountabilityReminderPresented());
    EXPECT_EQ(trays.reminderKeepTitle(), u"No, keep Long wait"_s);
    trays.dismiss();
    EXPECT_FALSE(trays.hasPartnerContinuation());
    EXPECT_EQ(draft.draft().unlockMethod, QuorvaneOverrideMethod::LongWait);

    trays.presentAccountabilityReminder(QuorvaneOverrideMethod::LongWait, &draft);
    trays.acceptAccountabilityReminder();
    EXPECT_FALSE(trays.isAccountabilityReminderPresented());
    EXPECT_FALSE(trays.hasPartnerContinuation());
    EXPECT_EQ(draft.draft().unlockMethod, QuorvaneOverrideMethod::PartnerCode);
    EXPECT_EQ(draft.draft().unlockSettings, QuorvaneOverrideSettings::partnerCode());
    EXPECT_EQ(changes.count(), 4);

    trays.acceptAccountabilityReminder();
    EXPECT_EQ(changes.count(), 4);
}

// The trays outlive the composer here but do not own its draft model, so when the composer goes
// they must close and forget it.
TEST_F(ComposerParts, traysLetGoOfADraftWhoseComposerIsGone)
{
    MenuBarControlComposerTrays trays(m_scheduler, runtime().calendar());
    auto composer = makeComposer();
    trays.openHardcoreSettings(composer->draftModel());
    trays.presentAccountabilityReminder(QuorvaneOverrideMethod::NoWayOut, composer->draftModel());
    trays.openSchedulePicker(MenuBarSchedulePickerRoute::Duration, composer->draftModel());
    EXPECT_TRUE(trays.isHardcoreSettingsPresented());
    EXPECT_EQ(trays.hardcoreDraft(), composer->draftModel());
    EXPECT_EQ(trays.schedulePickerRoute(), 2);

    composer.reset();
    EXPECT_FALSE(trays.isHardcoreSettingsPresented());
    EXPECT_FALSE(trays.isAccountabilityReminderPresented());
    EXPECT_EQ(trays.scheduleDraft(), nullptr);
    // No expectation follows: the call must simply return without reaching for the destroyed
    // draft.
    trays.acceptAccountabilityReminder();
}

// The request travels from the row through the composer, which passes its own draft model along,
// so whoever opens the tray edits the same draft and not a copy.
TEST_F(ComposerParts, theHardcoreRowOpensTheTrayOnTheComposersDraft)
{
    auto composer = makeComposer();
    QSignalSpy requests(composer.get(), &MenuBarControlComposerViewModel::hardcoreSettingsRequested);
    composer->hardcoreRow()->configure();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<ControlDraftModel *>(), composer->draftModel());
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

// A value missing from the presets is put in front as an extra, selected chip, so 15 turns five
// presets into six chips. A value among them, like 30, adds none and selects the chip at its own
// place, index 2.
TEST(MenuBarConfigurationPresetRow, aStoredValueOutsideThePresetsComesFirst)
{
    const QList<int> presets {5, 10, 30, 60, 120};
    const QList<MenuBarConfigurationPresetChip> outside = presetChips(u"Delay"_s, presets, 15, u"m"_s);
    ASSERT_EQ(outside.size(), 6);
    EXPECT_EQ(outside.constFirst(), (MenuBarConfigurationPresetChip {15, u"15m"_s, u"Delay, 15m"_s, true}));
    const QList<MenuBarConfigurationPresetChip> inside = presetChips(u"Delay"_s, presets, 30, u"m"_s);
    ASSERT_EQ(inside.size(), 5);
    EXPECT_EQ(inside.at(1).accessibleName, u"Delay, 10m"_s);
    EXPECT_TRUE(inside.at(2).isSelected);
    EXPECT_EQ(std::count_if(inside.cbegin(), inside.cend(), [](const auto &chip) { return chip.isSelected; }), 1);
}

TEST(MenuBarControlConfigurationState, followsItsOwnerOrItsOwnExpansion)
{
    MenuBarControlConfigurationState own;
    EXPECT_FALSE(own.isExpanded());
    EXPECT_EQ(own.accessibleValue(), u"Collapsed"_s);
    own.toggle();
    EXPECT_TRUE(own.isExpanded());
    EXPECT_EQ(own.chevronRotation(), 90);
    EXPECT_EQ(own.accessibleValue(), u"Expanded"_s);
    own.toggle();
    EXPECT_FALSE(own.isExpanded());

    // An owned state does not expand itself: toggle() asks the owner for the opposite value, false
    // here, and isExpanded() keeps its value until the owner sets a new one.
    MenuBarControlConfigurationState owned;
    owned.setFollowsOwner(true);
    owned.setOwnerExpansion(true);
    // Connected after the owner's first expansion, so that change is not counted.
    QSignalSpy asks(&owned, &MenuBarControlConfigurationState::ownerExpansionRequested);
    QSignalSpy changes(&owned, &MenuBarControlConfigurationState::expansionChanged);
    owned.toggle();
    ASSERT_EQ(asks.count(), 1);
    EXPECT_FALSE(asks.at(0).at(0).toBool());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(owned.isExpanded());
}

TEST(MenuBarInlineFrictionSettings, writesGiveTheWholeNewConfiguration)
{
    using namespace MenuBarInlineFrictionSettings;
    const QuorvaneControlFrictionConfiguration breath {
        QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(3)};
    const QuorvaneControlFrictionConfiguration wait {
        QuorvaneControlFrictionPreset::ShortWait, QuorvaneControlFrictionSettings::wait(15, true)};
    const QuorvaneControlFrictionConfiguration none {
        QuorvaneControlFrictionPreset::NoFriction, QuorvaneControlFrictionSettings::wait(0)};

    // A configuration of the other kind gives a fallback, 10 seconds or one breath, instead of a
    // value it does not have.
    EXPECT_EQ(waitSeconds(breath), 10);
    EXPECT_EQ(breathCount(wait), 1);
    // The flag beside the seconds is carried over when a wait gets a new length, and starts as
    // false when a breath is turned into a wait.
    EXPECT_EQ(withWait(breath, 20).settings, QuorvaneControlFrictionSettings::wait(20, false));
    EXPECT_EQ(withWait(wait, 30).settings, QuorvaneControlFrictionSettings::wait(30, true));
    EXPECT_EQ(withBreaths(5),
        (QuorvaneControlFrictionConfiguration {
            QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(5)}));
    EXPECT_FALSE(increasesOverTime(withIncrease(none, true)));
    EXPECT_TRUE(increasesOverTime(withIncrease(breath, true)));
}

TEST(MenuBarControlInlineLimits, showsDefaultsWithoutStoringThemAndKeepsTheDayAboveTheSession)
{
    ControlDraft draft = ControlDraft::initDefault();
    draft.sessionMinutes.reset();
    draft.dayLimitMinutes.reset();
    ControlDraftModel model(draft);
    MenuBarControlInlineLimits limits(&model);
    // The 5 and 30 minutes read below are for display; showing them leaves the draft's own limits
    // unset.
    EXPECT_TRUE(limits.isShown());
    EXPECT_EQ(limits.sessionMinutes(), 5);
    EXPECT_EQ(limits.dailyMinutes(), 30);
    EXPECT_EQ(limits.dailyOptions().size(), 40);
    EXPECT_FALSE(model.draft().sessionMinutes);

    // The day options now begin at 45, so no day shorter than the session can be picked, while the
    // day limit in the draft remains unset.
    limits.setSessionLimit(45);
    EXPECT_EQ(limits.dailyOptions().constFirst(), 45);
    EXPECT_FALSE(model.draft().dayLimitMinutes);

    // Limits mean something only while some time is allowed, so AllowNoTime hides them.
    ControlDraft noTime = model.draft();
    noTime.setAccessModeChoice(QuorvaneControlAccessModeChoice::AllowNoTime);
    model.setDraft(noTime);
    EXPECT_FALSE(limits.isShown());
}

} // namespace
} // namespace quorvane
