/*
 * Renders the composer's step editors, its schedule picker tray and the quick-add view from their
 * real QML, and checks them through the view models as well as through the items on screen. The
 * fixture makes the view models, shows a page that points at them and lets virtual time pass after
 * a change, so that a test reads or grabs a view at rest. Models must exist before the view that
 * uses them and go after it. The SignaturePad tests at the end do without the fixture: they check
 * how pointer strokes become a stored signature and how a stored one is fitted to a pad.
 */
#include "composer-steps-test-support.h"

#include "composer-steps/menu-bar-control-quick-add-view-model.h"
#include "composer-steps/menu-bar-schedule-picker.h"
#include "composer-steps/model/menu-bar-control-step-content.h"
#include "composer-steps/signature-drawing-view.h"
#include "composer/menu-bar-control-composer-styles.h"
#include "composer/menu-bar-control-composer-trays.h"
#include "composer/menu-bar-control-composer-view-model.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "previews/preview-composer-opening.h"
#include "view-render-harness.h"

#include "popup-chrome/view-theme.h"

#include <QLineF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Step = ControlComposerStep;

const QUrl pageUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlComposerView.qml"_s);
const QUrl traysUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlComposerTrayContent.qml"_s);
const QUrl quickAddUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlQuickAddView.qml"_s);
// The limit steps shown without the composer page take their width from this as well: 446 - 32 =
// 414.
constexpr QSize popupSize {446, 640};

/// The visible items of that name; items a repeater or a loader made hang in the item tree only.
QList<QQuickItem *> visibleItems(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    // isVisible() is false for an item under a hidden parent too, so the whole subtree can be
    // skipped. A null root gives an empty list.
    if (!item || !item->isVisible())
        return found;
    if (item->objectName() == name)
        found.append(item);
    // The search goes on below a match, so a nested item of the same name would be counted and
    // make a size check of 1 fail.
    for (QQuickItem *child : item->childItems())
        found.append(visibleItems(child, name));
    return found;
}

/// The step editors inside the real composer page, dark and light (the parameter: dark).
class StepEditorsRender : public ComposerStepsFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Declared first because the share presenter below is built with its scheduler; members are
    // destroyed in reverse order, so the harness also outlives them.
    ViewRenderHarness harness {u"composer"_s, GetParam()};
    ViewTheme m_theme {ViewAppearance {}};
    std::unique_ptr<MenuBarControlComposerViewModel> m_composer;
    std::unique_ptr<MenuBarControlComposerTrays> m_trays;
    std::unique_ptr<MenuBarControlQuickAddViewModel> m_quickAdd;
    PopupExternalInteractions m_interaction;
    // The callback answers true for every URL and opens nothing, so sharing in a test never leaves
    // the process.
    MenuBarSharePickerPresenter m_sharePresenter {harness.scheduler(), [](const QUrl &) { return true; }};

    void TearDown() override
    {
        // The view goes first, since its properties are plain pointers to the models. The trays go
        // before the composer because they were opened on its draft model.
        harness.close();
        m_trays.reset();
        m_composer.reset();
        m_quickAdd.reset();
    }

    // Makes a new composer in place of any earlier one, so it belongs before show(): a view
    // already on screen would keep a pointer to the old one. The arguments choose the preview
    // state it opens in, and the reference returned is good until the next call or TearDown().
    MenuBarControlComposerViewModel &compose(QStringList arguments = {})
    {
        MenuBarControlComposerInputs inputs;
        inputs.preview = previewComposerOpening(arguments);
        m_composer = std::make_unique<MenuBarControlComposerViewModel>(runtime(), m_telemetry, harness.clock().clock(),
            harness.clock().scheduler(), harness.theme(), std::move(inputs));
        m_composer->stepEditors()->setInteraction(&m_interaction);
        return *m_composer;
    }
    // Edits a copy and hands it back whole, so the editors meet one change with all its fields in
    // place and never a half-edited draft. It needs a composer from compose().
    void change(const std::function<void(ControlDraft &)> &edit)
    {
        ControlDraft draft = m_composer->draft();
        edit(draft);
        m_composer->draftModel()->setDraft(draft);
        settle();
    }
    // With no properties given, the three that the composer page needs are filled in. Another page
    // must therefore pass at least one of its own, or it would receive the composer's.
    void show(const QUrl &url = pageUrl, QVariantMap properties = {})
    {
        if (properties.isEmpty()) {
            properties.insert(u"viewModel"_s, QVariant::fromValue(m_composer.get()));
            properties.insert(u"interaction"_s, QVariant::fromValue(&m_interaction));
            properties.insert(u"sharePresenter"_s, QVariant::fromValue(&m_sharePresenter));
        }
        // On failure this leaves only show(), not the test that called it, so tests check the
        // items they need before using them.
        ASSERT_NE(harness.show(url, properties, popupSize), nullptr);
        settle();
    }
    // Time moves first and animations finish second, so that an animation started by a timer in
    // that half second is brought to its end as well.
    void settle()
    {
        harness.advance(0.5);
        harness.finishAnimations();
    }
    // Opens a step as an edit from the summary does, without walking through the steps before it.
    void go(Step step)
    {
        m_composer->beginSummaryEdit(step);
        settle();
    }
    QQuickItem *item(const QString &name) const { return harness.find(name); }
    QImage grab(const QString &view, const QString &state) { return harness.grab(view, state); }
};

TEST_P(StepEditorsRender, scopeStepWithChipsRecentSitesAndARefusal)
{
    (void)storeControl(u"video.example\nshop.example"_s);
    // The control is stored before the composer is made. Neither of its two sites is in the draft
    // below, so both are offered as recent ones, which gives the 2 expected.
    compose();
    change([](ControlDraft &draft) { draft.siteInput = u"news.example\nmail.example\nlonger-name.example"_s; });
    show();
    ASSERT_NE(item(u"scopeChips"_s), nullptr);
    EXPECT_TRUE(item(u"scopeChips"_s)->isVisible());
    EXPECT_EQ(m_composer->stepEditors()->scope()->visibleRecentSites().size(), 2);
    grab(u"scope-step"_s, u"chips"_s);

    MenuBarControlScopeStep *scope = m_composer->stepEditors()->scope();
    // Setting the pending site only fills the field; adding it is what judges it. This one is
    // refused, and the message must say so.
    scope->setPendingSite(u"quorvane.app"_s);
    scope->addPendingSite();
    settle();
    EXPECT_TRUE(item(u"scopeValidationMessage"_s)->isVisible());
    grab(u"scope-step"_s, u"refused"_s);
}

TEST_P(StepEditorsRender, scheduleSetupOngoingAndTimed)
{
    // Twelve-hour times make the Hours menu's longest rows ("9:00 PM to 12:00 AM").
    const QLocale previous;
    // Set before the composer and the page exist, so that no text is made in the machine's own
    // locale first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale belongs to the whole process and would reach later tests. A guard puts it
    // back even when an assertion returns from the test early.
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    compose();
    show();
    go(Step::Schedule);
    EXPECT_EQ(m_composer->stepContent()->editorValue(), int(MenuBarControlStepContent::StepEditor::Schedule));
    grab(u"schedule-setup"_s, u"ongoing"_s);
    m_composer->stepEditors()->scheduleSetup()->chooseTimedGoal();
    settle();
    EXPECT_EQ(m_composer->stepEditors()->scheduleSetup()->rows().size(), 3);
    grab(u"schedule-setup"_s, u"timed"_s);

    // The Hours menu grows to its longest row, so no range is cut in the desktop's font.
    QQuickItem *hours = ViewRenderHarness::findItem(harness.window().contentItem(), u"scheduleRow_hours"_s);
    ASSERT_NE(hours, nullptr);
    // The row exposes its menu as a property. The menu is opened by its function's name, since its
    // QML type is not known here, and isOpen then confirms that the toggle opened it and did not
    // close it.
    QObject *menu = hours->property("menu").value<QObject *>();
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "toggle");
    settle();
    ASSERT_TRUE(menu->property("isOpen").toBool());
    QQuickItem *rows = ViewRenderHarness::findItem(harness.window().contentItem(), u"nativeMenuRows"_s);
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->isVisible());
    int menuRows = 0;
    qreal widest = 0;
    for (QQuickItem *row : rows->childItems()) {
        // The children also hold items that are not rows, such as a repeater; these have no
        // implicit width and would spoil the count.
        if (row->implicitWidth() <= 0)
            continue;
        ++menuRows;
        widest = std::max(widest, row->implicitWidth());
        // Half a point allows for rounding: a row that wants 212.4 may be 211.9 wide, but no
        // narrower.
        EXPECT_GE(row->width() + 0.5, row->implicitWidth()) << row->property("text").toString().toStdString();
    }
    // Without a least number of rows the loop above could pass by checking nothing.
    EXPECT_GE(menuRows, 4);
    // The menu has a least width of 176. Rows of at most 150 still ask for 175.5 after the
    // rounding allowance, and a row of 210 asks for 209.5.
    EXPECT_GE(rows->width() + 0.5, std::max<qreal>(176, widest));
    grab(u"schedule-setup"_s, u"hours-menu"_s);
}

TEST_P(StepEditorsRender, frictionPickerOnOffAndItsSettings)
{
    compose();
    // The stack count has to match the two configurations, so both go into the same change.
    change([](ControlDraft &draft) {
        draft.setFrictionConfigurations(
            {{QuorvaneControlFrictionPreset::ShortWait, QuorvaneControlFrictionSettings::wait(15, true)},
                {QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(3)}});
        draft.frictionStackCount = 2;
    });
    show();
    go(Step::Friction);
    ASSERT_NE(item(u"frictionDifficulty"_s), nullptr);
    grab(u"friction-picker"_s, u"two-on"_s);
    m_composer->stepEditors()->frictionPicker()->setCount(0);
    settle();
    // With a count of 0 the list is faded rather than hidden, so its opacity is checked and not
    // isVisible().
    EXPECT_LT(item(u"frictionList"_s)->opacity(), 0.5);
    grab(u"friction-picker"_s, u"off"_s);
    // One friction is asked for while both options are switched off. The request cannot be met,
    // and that is the state in which the requirement is shown.
    m_composer->stepEditors()->frictionPicker()->setCount(1);
    m_composer->stepEditors()->frictionPicker()->setOption(QuorvaneControlFrictionPreset::ShortWait, false);
    m_composer->stepEditors()->frictionPicker()->setOption(QuorvaneControlFrictionPreset::MindfulBreath, false);
    settle();
    EXPECT_TRUE(item(u"frictionRequirement"_s)->isVisible());
    grab(u"friction-picker"_s, u"requirement"_s);

    // The options were just switched off, so both are configured again to give the settings step
    // something to show. The wait is now 30 instead of 15.
    change([](ControlDraft &draft) {
        draft.setFrictionConfigurations(
            {{QuorvaneControlFrictionPreset::ShortWait, QuorvaneControlFrictionSettings::wait(30, true)},
                {QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(3)}});
    });
    go(Step::FrictionSettings);
    grab(u"friction-settings"_s, u"wait-and-breath"_s);
}

TEST_P(StepEditorsRender, limitsAndTheLongWait)
{
    compose();
    show();
    go(Step::Access);
    // One set of limits on the page, inside the allowance card under "Allow some time".
    const QList<QQuickItem *> shown = visibleItems(harness.root(), u"inlineSessionLimit"_s);
    const QList<QQuickItem *> allowance = visibleItems(harness.root(), u"allowanceSettings"_s);
    // Both sizes are asserted before constFirst(), which must not be called on an empty list.
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(allowance.size(), 1);
    EXPECT_TRUE(allowance.constFirst()->isAncestorOf(shown.constFirst()));
    grab(u"inline-limits"_s, u"defaults"_s);

    // The method and its settings change together, so the page never pairs the long wait with the
    // settings of another method.
    change([](ControlDraft &draft) {
        draft.unlockMethod = QuorvaneOverrideMethod::LongWait;
        draft.unlockSettings = QuorvaneOverrideSettings::timedSession(60);
    });
    go(Step::UnlockSettings);
    ASSERT_NE(item(u"unlockDelayRow"_s), nullptr);
    EXPECT_TRUE(item(u"unlockDelayRow"_s)->isVisible());
    grab(u"unlock-settings"_s, u"long-wait"_s);
}

TEST_P(StepEditorsRender, limitStepsShowTheAllowanceBlock)
{
    // The composer's moves never stop on the limit steps (editing a limit from the sentence opens the access
    // step); the step content shows their block wherever it is asked for one of them, as the trays ask for theirs.
    compose();
    // A step content apart from the composer's own, but on the same draft model, so it can be sent
    // to a step the composer would not stop on.
    MenuBarControlStepContent content(m_composer->draftModel(), harness.clock().scheduler(), runtime().calendar());
    for (const Step step : {Step::SessionLimit, Step::DayLimit}) {
        SCOPED_TRACE(int(step));
        // The step is chosen before the view is made, so the view is built for it from the start.
        content.show(step);
        ASSERT_NE(harness.show(u"qrc:/Quorvane/Composer/qml/MenuBarControlStepContentView.qml"_s,
                      {{u"look"_s, QVariant::fromValue(MenuBarControlComposerLook::make(GetParam()))},
                          {u"content"_s, QVariant::fromValue(&content)},
                          {u"hardcoreRow"_s, QVariant::fromValue(m_composer->hardcoreRow())},
                          {u"editors"_s, QVariant::fromValue(m_composer->stepEditors())},
                          {u"limits"_s, QVariant::fromValue(m_composer->inlineLimits())},
                          {u"width"_s, popupSize.width() - 32}}),
            nullptr);
        settle();
        // Both limits are expected on both passes: the block is the same whichever of the two
        // steps was asked for.
        const QList<QQuickItem *> session = visibleItems(harness.root(), u"allowanceSessionLimit"_s);
        ASSERT_EQ(session.size(), 1);
        EXPECT_EQ(session.constFirst()->property("title").toString(), u"Per session"_s);
        EXPECT_EQ(session.constFirst()->property("detail").toString(), u"How much time each session can be."_s);
        const QList<QQuickItem *> day = visibleItems(harness.root(), u"allowanceDailyLimit"_s);
        ASSERT_EQ(day.size(), 1);
        EXPECT_EQ(day.constFirst()->property("title").toString(), u"Per day"_s);
        EXPECT_EQ(day.constFirst()->property("detail").toString(), u"Your total limit for the day."_s);
        EXPECT_EQ(visibleItems(harness.root(), u"allowanceNote"_s).size(), 1);
        // The access step has its own inline form of the session limit; it must not appear beside
        // the block.
        EXPECT_TRUE(visibleItems(harness.root(), u"inlineSessionLimit"_s).isEmpty());
        grab(u"allowance-block"_s, step == Step::SessionLimit ? u"session-limit"_s : u"day-limit"_s);
        harness.close();
    }
}

TEST_P(StepEditorsRender, schedulePickerOnEveryRoute)
{
    compose();
    // The trays are shown without the composer page, but the picker still edits the composer's
    // draft, so compose() comes first.
    m_trays = std::make_unique<MenuBarControlComposerTrays>(harness.clock().clock(), runtime().calendar());
    show(traysUrl, {{u"trays"_s, QVariant::fromValue(m_trays.get())}});
    const struct {
        MenuBarSchedulePickerRoute route;
        const char16_t *state;
    } routes[] = {{MenuBarSchedulePickerRoute::Days, u"days"}, {MenuBarSchedulePickerRoute::Hours, u"hours"},
        {MenuBarSchedulePickerRoute::Duration, u"duration"}, {MenuBarSchedulePickerRoute::EndDate, u"end-date"}};
    for (const auto &r : routes) {
        // Each route is opened while the one before is still showing, so the title check also
        // proves that the picker changes over without being closed.
        m_trays->openSchedulePicker(r.route, m_composer->draftModel());
        settle();
        ASSERT_NE(item(u"schedulePickerTitle"_s), nullptr);
        EXPECT_EQ(item(u"schedulePickerTitle"_s)->property("text").toString(), MenuBarSchedulePicker::title(r.route));
        if (r.route == MenuBarSchedulePickerRoute::Duration) {
            // "For the next" at the pill's leading edge, the steppers against its trailing padding.
            QQuickItem *pill = ViewRenderHarness::findItem(harness.window().contentItem(), u"schedulePickerDuration"_s);
            QQuickItem *unit = ViewRenderHarness::findItem(harness.window().contentItem(), u"durationUnit"_s);
            ASSERT_TRUE(pill && unit);
            // The unit's right edge is mapped into the pill's coordinates and must lie 16 short of
            // the pill's own: in a pill 300 wide, at 284, give or take 0.5.
            EXPECT_NEAR(unit->mapToItem(pill, QPointF(unit->width(), 0)).x(), pill->width() - 16, 0.5);
        }
        grab(u"schedule-picker"_s, QString::fromUtf16(r.state));
    }
    m_trays->openSchedulePicker(MenuBarSchedulePickerRoute::Hours, m_composer->draftModel());
    // Minutes count from midnight: the window starts at 17 * 60 = 1020 and ends at 9 * 60 = 540.
    // The end lies before the start, so the error shows and Done is disabled.
    m_trays->schedulePicker()->setMinute(false, 17 * 60);
    m_trays->schedulePicker()->setMinute(true, 9 * 60);
    settle();
    EXPECT_TRUE(item(u"schedulePickerWindowError"_s)->isVisible());
    EXPECT_FALSE(item(u"schedulePickerDone"_s)->isEnabled());
    grab(u"schedule-picker"_s, u"hours-invalid"_s);
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*item(u"schedulePickerClose"_s)));
    settle();
    EXPECT_FALSE(m_trays->isSchedulePickerPresented());
    // Closing without Done drops the edits: the draft still holds the schedule it had before the
    // picker opened.
    EXPECT_EQ(m_composer->draft().schedule, QuorvaneControlSchedule::everyDay());
}

TEST_P(StepEditorsRender, quickAddWithLockedSitesAndAnAddition)
{
    const Control control = storeControl(u"news.example\nvideo.example"_s);
    // Quick add works on a stored control and needs no composer, so m_composer stays null in this
    // test.
    m_quickAdd = std::make_unique<MenuBarControlQuickAddViewModel>(runtime(), harness.clock().scheduler(), control);
    show(quickAddUrl, {{u"viewModel"_s, QVariant::fromValue(m_quickAdd.get())}});
    // The control's own sites do not count as a change; saving becomes possible only with a new
    // site.
    EXPECT_FALSE(item(u"quickAddSave"_s)->isEnabled());
    grab(u"quick-add"_s, u"opened"_s);
    m_quickAdd->scopeStep()->setPendingSite(u"shop.example"_s);
    m_quickAdd->scopeStep()->addPendingSite();
    settle();
    EXPECT_TRUE(item(u"quickAddSave"_s)->isEnabled());
    grab(u"quick-add"_s, u"added"_s);
    // A spy records only what is emitted after it is made, so it has to come before the click.
    QSignalSpy saved(m_quickAdd.get(), &MenuBarControlQuickAddViewModel::savedControlId);
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*item(u"quickAddSave"_s)));
    settle();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.at(0).at(1).toBool());
}

/// Strokes drawn with the mouse on the real pad: the signature keeps the pad's coordinates, restores identically
/// and fits the review.
TEST_P(StepEditorsRender, signatureDrawnWithTheMouseRestoresIdentically)
{
    // This preview opens the composer on the review, where the pad is, so no go() is needed.
    compose({u"--preview-menu-bar-pact-composer-review"_s});
    show();
    auto *pad = harness.find<SignatureDrawingView>(u"signatureDrawingView"_s);
    ASSERT_NE(pad, nullptr);
    grab(u"signature"_s, u"empty"_s);
    const QPointF origin = pad->mapToScene(QPointF(0, 0));
    // Turns a position on the pad into a whole-number window position, which is what the mouse
    // functions take.
    const auto at = [&](double x, double y) { return (origin + QPointF(x, y)).toPoint(); };

    // A click alone is ink, drawn as a dot, but no signature.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, at(40, 40));
    settle();
    EXPECT_TRUE(m_composer->stepEditors()->signature()->hasSignatureInk());
    EXPECT_FALSE(m_composer->draft().commitSignature);
    const QImage dotted = grab(u"signature"_s, u"dot"_s);
    // Compares the dot's centre with the bare pad 12 points below it. The absolute difference
    // serves both appearances, with light ink on dark or dark on light.
    EXPECT_GT(std::abs(qGray(dotted.pixel(at(40, 40))) - qGray(dotted.pixel(at(40, 52)))), 60);

    // The drag leaves the pad on the right, still inside the window, which is where test events must stay.
    const QPoint beyond = at(pad->width() + 8, 90);
    ASSERT_LT(beyond.x(), harness.window().width());
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, at(60, 110));
    for (const QPoint point : {at(90, 80), at(130, 120), at(170, 70), beyond})
        QTest::mouseMove(&harness.window(), point);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, beyond);
    settle();
    const std::optional<QuorvaneControlSignature> signature = m_composer->draft().commitSignature;
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->canvasWidth, pad->width());
    EXPECT_EQ(signature->canvasHeight, pad->height());
    // The earlier click was kept as ink, so it is stored as the first stroke, with one point, and
    // the drag as the second.
    ASSERT_EQ(signature->strokes.size(), 2);
    EXPECT_EQ(signature->strokes[0].size(), 1);
    // The drag past the pad's edge goes on along it.
    EXPECT_EQ(signature->strokes[1].constLast().x, pad->width());
    // The release lay 8 points past the right edge, so an unclamped point would break the upper
    // limit on x here.
    for (const auto &stroke : signature->strokes) {
        for (const QuorvaneControlSignaturePoint &point : stroke) {
            EXPECT_GE(point.x, 0);
            EXPECT_LE(point.x, pad->width());
            EXPECT_GE(point.y, 0);
            EXPECT_LE(point.y, pad->height());
        }
    }
    EXPECT_TRUE(item(u"signatureClearButton"_s)->isVisible());
    grab(u"signature"_s, u"signed"_s);

    // A new pad restores the stored signature point for point in a pad of the same size.
    const QList<QList<QPointF>> before = pad->strokes();
    // Closing destroys the pad but not the composer. The new pad can take its strokes only from
    // the draft, and the old pointer must not be used again, so the pad is looked up anew.
    harness.close();
    show();
    auto *restored = harness.find<SignatureDrawingView>(u"signatureDrawingView"_s);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->strokes(), before);
    EXPECT_TRUE(m_composer->stepEditors()->signature()->hasSignatureInk());

    // Clearing has to reach all three places that know of the signature: the draft, the pad's
    // strokes and the step's ink flag.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*item(u"signatureClearButton"_s)));
    settle();
    EXPECT_FALSE(m_composer->draft().commitSignature);
    EXPECT_TRUE(restored->strokes().isEmpty());
    EXPECT_FALSE(m_composer->stepEditors()->signature()->hasSignatureInk());
}

// Bool() gives false and then true, which become "light" and "dark" in the test names.
INSTANTIATE_TEST_SUITE_P(Schemes, StepEditorsRender, ::testing::Bool(),
    [](const auto &info) { return info.param ? std::string("dark") : std::string("light"); });

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

/// Pointer strokes on the real pad, in a pad of 300 by 172 points, and the signature the draft then holds.
TEST(SignaturePad, strokesBecomeTheStoredSignature)
{
    using Points = QList<QPoint>;
    // Each inner list of `strokes` is one press, its moves and its release. `stored` is compared
    // only when `isSigned` is true, so the unsigned case leaves it empty.
    struct Case {
        const char *name;
        QList<Points> strokes;
        bool isSigned;
        QList<QList<QuorvaneControlSignaturePoint>> stored;
    };
    // Points count across strokes: four clicks sign, and so do three points and one more, while a
    // single click does not. In the last case each coordinate is clamped to the pad on its own:
    // (400, 200) becomes (300, 172) and (-50, 100) becomes (0, 100).
    const Case cases[] = {
        {"one_click_is_ink_only", {{{10, 10}}}, false, {}},
        {"four_clicks_sign", {{{10, 10}}, {{20, 10}}, {{30, 10}}, {{40, 10}}}, true,
            {{{10, 10}}, {{20, 10}}, {{30, 10}}, {{40, 10}}}},
        {"three_points_then_one_more", {{{10, 10}, {20, 20}, {30, 30}}, {{50, 50}}}, true,
            {{{10, 10}, {20, 20}, {30, 30}}, {{50, 50}}}},
        {"outside_the_pad_runs_along_its_edge", {{{10, 10}, {400, 200}, {-50, 100}, {20, 100}}}, true,
            {{{10, 10}, {300, 172}, {0, 100}, {20, 100}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewRenderHarness harness(u"composer"_s, false);
        ControlDraftModel draft(ControlDraft::initDefault());
        // The draft and the step are declared before the pad that is given a pointer to the step,
        // so they outlive it.
        MenuBarControlCommitSignatureStep step(&draft);
        QQmlComponent component(&harness.engine());
        component.setData("import Quorvane.Composer\nSignatureDrawingView { width: 300; height: 172 }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto *pad = qobject_cast<SignatureDrawingView *>(object.get());
        ASSERT_NE(pad, nullptr) << component.errorString().toStdString();
        pad->setStep(&step);
        QQuickWindow window;
        window.resize(300, 172);
        // Sets the visual parent only; the pad still belongs to `object`.
        pad->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const Points &stroke : c.strokes) {
            QTest::mousePress(&window, Qt::LeftButton, {}, stroke.first());
            for (const QPoint &point : stroke.sliced(1))
                QTest::mouseMove(&window, point);
            // The release repeats the position of the last press or move, and that must not add a
            // point: a click at (10, 10) is stored as one point, not two.
            QTest::mouseRelease(&window, Qt::LeftButton, {}, stroke.last());
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(step.hasSignatureInk());
        ASSERT_EQ(draft.draft().commitSignature.has_value(), c.isSigned);
        if (c.isSigned) {
            EXPECT_EQ(draft.draft().commitSignature->strokes, c.stored);
            EXPECT_EQ(draft.draft().commitSignature->canvasWidth, 300);
            EXPECT_EQ(draft.draft().commitSignature->canvasHeight, 172);
        }
        // The window is declared after the pad and so destroyed before it; the pad leaves its item
        // tree first.
        pad->setParentItem(nullptr);
    }
}

TEST(SignaturePad, aStoredSignatureIsFittedOnceThePadHasASize)
{
    ControlDraft value = ControlDraft::initDefault();
    value.commitSignature = QuorvaneControlSignature::initFromStrokes({{{0, 0}, {220, 80}}}, 220, 80);
    ControlDraftModel draft(value);
    MenuBarControlCommitSignatureStep step(&draft);
    SignatureDrawingView pad;
    pad.setStep(&step);
    // A pad without a size has nothing to fit the signature to, so it holds no strokes until it
    // gets one.
    EXPECT_TRUE(pad.strokes().isEmpty());
    // The width allows 440 / 220 = 2 and the height 172 / 80 = 2.15, so the smaller is used. The
    // drawing is then 160 high, which leaves 12 over, 6 above and 6 below: (0, 0) goes to (0, 6)
    // and (220, 80) to (440, 166).
    pad.setSize(QSizeF(440, 172));
    ASSERT_EQ(pad.strokes().size(), 1);
    // Scaled by min(2, 2.15) = 2 and centred.
    EXPECT_EQ(pad.strokes().constFirst(), (QList<QPointF> {{0, 6}, {440, 166}}));
    QCoreApplication::processEvents();
    // A restored signature counts as ink although nothing was drawn on this pad.
    EXPECT_TRUE(step.hasSignatureInk());
    // The draft's echo of its own signature leaves the fitted strokes as they are.
    EXPECT_EQ(draft.draft().commitSignature, value.commitSignature);

    const auto path = SignatureDrawingView::makeStrokePath({{0, 0}, {10, 0}, {20, 10}});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->currentPosition(), QPointF(20, 10));
    // A click is a dot: a line short enough to show only its round caps, which a stroker does not drop.
    const auto dot = SignatureDrawingView::makeStrokePath({{5, 5}});
    ASSERT_TRUE(dot);
    // The two elements are the move to the start and the line from it; a path with the move alone
    // would draw nothing.
    EXPECT_EQ(dot->elementCount(), 2);
    EXPECT_LT(QLineF(dot->currentPosition(), QPointF(5, 5)).length(), 0.05);
    // No points give no path at all, so a caller has to test the result before using it.
    EXPECT_FALSE(SignatureDrawingView::makeStrokePath({}));
}

} // namespace
} // namespace quorvane
