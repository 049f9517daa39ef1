/*
 * Renders the composer page, its trays and the hardcore mode row in a harness window, drives them
 * with mouse, keyboard and draft changes, and checks both the view model and the items on screen.
 * A page test calls `compose()` to build the view model on the harness's clock, scheduler and
 * theme, then `show()` to bind the page to it. Time moves only when a test advances the harness:
 * `settle()` brings the page to rest, while small advances catch an animation half-way. The row
 * and tray tests load their own QML over objects local to the test, so they close the window
 * before those objects go. The tests run once light and once dark.
 */
#include "composer-test-support.h"

#include "challenges/menu-bar-partner-invite-step-model.h"
#include "composer/editors/menu-bar-control-option-rows.h"
#include "composer/menu-bar-control-composer-styles.h"
#include "composer/menu-bar-control-composer-trays.h"
#include "composer/menu-bar-control-hardcore-mode-row.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "popup-chrome/popup-external-interactions.h"
#include "previews/preview-composer-opening.h"
#include "view-render-harness.h"

#include <QAccessible>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Step = ControlComposerStep;

const QUrl pageUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlComposerView.qml"_s);
const QUrl traysUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlComposerTrayContent.qml"_s);
const QUrl rowUrl(u"qrc:/Quorvane/Composer/qml/MenuBarControlHardcoreModeRowView.qml"_s);
// The row test takes its width from this too: 446 less 32 gives a row 414 wide.
constexpr QSize popupSize {446, 640};

/// The composer page alone in a window of the popup's size, dark and light (the parameter: dark).
class ComposerRender : public ComposerFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Members are destroyed in reverse order of declaration, so left to the destructor
    // `m_composer` would go before this harness, with the window still bound to it. `TearDown`
    // turns that order round.
    ViewRenderHarness harness {u"composer"_s, GetParam()};

    /// The window goes before the owners it binds to.
    void TearDown() override
    {
        harness.close();
        m_composer.reset();
    }

    // The view model runs on the harness's clock and scheduler, so `harness.advance` moves its
    // timers along with the page's animations. The runtime it works on comes from the fixture and
    // saves on `m_scheduler` instead. A second call would destroy the view model a shown window is
    // bound to, so call it once, before `show()`.
    MenuBarControlComposerViewModel &compose(MenuBarControlComposerInputs inputs = {})
    {
        // Only an unset website gets the default; one given by the test is kept.
        if (!inputs.website)
            inputs.website = QuorvaneOrigin(u"https://quorvane.app"_s);
        m_composer = std::make_unique<MenuBarControlComposerViewModel>(runtime(), m_telemetry, harness.clock().clock(),
            harness.clock().scheduler(), harness.theme(), std::move(inputs));
        return *m_composer;
    }
    // Needs `compose()` first, since the page is handed the raw pointer held by `m_composer` and
    // would otherwise get null. The other bound objects are members of the fixture or the harness,
    // so they outlive the window.
    QQuickItem *show()
    {
        QQuickItem *root = harness.show(pageUrl,
            {{u"viewModel"_s, QVariant::fromValue(m_composer.get())},
                {u"clock"_s, QVariant::fromValue(&harness.clock())},
                {u"interaction"_s, QVariant::fromValue(&m_interaction)},
                {u"sharePresenter"_s, QVariant::fromValue(&m_sharePresenter)}},
            popupSize);
        settle();
        return root;
    }
    // Time is advanced first, so that work due within 0.5 has its turn, and the animations are
    // finished after it. A test that wants a half-way state must call `harness.advance` itself, as
    // this would run past it.
    void settle()
    {
        harness.advance(0.5);
        harness.finishAnimations();
    }
    // Changes the draft behind the page's back, without typing. The whole draft is copied, altered
    // in one field and set again, so the other fields keep their values. Sites are separated by
    // line breaks.
    void setSites(const QString &sites)
    {
        ControlDraft draft = m_composer->draft();
        draft.siteInput = sites;
        m_composer->draftModel()->setDraft(draft);
    }
    /// Items a repeater made hang in the item tree only, where `find` does not look.
    static QQuickItem *findInTree(QQuickItem *item, const QString &objectName)
    {
        // A null item and a match share this return, so null simply means not found. The search
        // goes depth first and takes a parent before its children, so with duplicate names the
        // first in child order wins.
        if (!item || item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findInTree(child, objectName))
                return found;
        return nullptr;
    }
    // The harness's own lookup comes first and the walk through the item tree is the fallback. The
    // result is null when neither knows the name.
    QQuickItem *item(const QString &objectName) const
    {
        QQuickItem *found = harness.find(objectName);
        return found ? found : findInTree(harness.root(), objectName);
    }
    // A failed assertion here leaves only this helper, and the calling test goes on, so tests
    // check the step or state they expect after a click. A disabled target is not caught here
    // either: it shows up as a step that did not change.
    void click(const QString &objectName)
    {
        QQuickItem *target = item(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        ASSERT_TRUE(target->isVisible()) << objectName.toStdString();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*target));
        settle();
    }
    // For states kept only as an image. Tests that go on to read pixels call `harness.grab`
    // themselves, because the image is dropped here.
    void grab(const QString &state) { (void)harness.grab(u"control-composer"_s, state); }

    PopupExternalInteractions m_interaction;
    // The callback accepts each link and opens nothing, so sharing cannot leave the test process.
    MenuBarSharePickerPresenter m_sharePresenter {harness.scheduler(), [](const QUrl &) { return true; }};
    std::unique_ptr<MenuBarControlComposerViewModel> m_composer;
};

// Walks a new control from the first step to the review, then opens each summary edit from there.
// The steps build on each other: one that fails to move on makes the later checks meaningless,
// hence the `ASSERT_EQ` on each step.
TEST_P(ComposerRender, everyStepOfANewControl)
{
    compose();
    show();
    EXPECT_EQ(qobject_cast<QQuickItem *>(item(u"composerTitle"_s))->property("text").toString(), u"Set up a control"_s);
    // A screen reader hears what the composer is for, never the scroll area's identifier.
    QAccessibleInterface *content = QAccessible::queryAccessibleInterface(item(u"Menu bar popup content"_s));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(QAccessible::Name), u"Set up a control"_s);
    const QImage empty = harness.grab(u"control-composer"_s, u"scope-empty"_s);
    // The first capsule is filled with the ink, the last one is the faint track.
    QQuickItem *progress = item(u"composerProgress"_s);
    ASSERT_NE(progress, nullptr);
    // Sampled 8 in from each end at half height, which lands inside the first and the last
    // capsule. The points are mapped to the scene because the image shows the whole window.
    const QColor reached = harness.pixel(empty, progress->mapToScene(QPointF(8, progress->height() / 2)));
    const QColor ahead
        = harness.pixel(empty, progress->mapToScene(QPointF(progress->width() - 8, progress->height() / 2)));
    // Lightness runs from 0 to 255, so a gap above 60 is plain to see. The next check gives its
    // direction: in light the reached capsule is the darker one, in dark the lighter one.
    EXPECT_GT(std::abs(reached.lightness() - ahead.lightness()), 60);
    EXPECT_EQ(reached.lightness() < ahead.lightness(), !GetParam());

    // The button waits for a site; Return asks anyway and is told why.
    EXPECT_FALSE(item(u"composerPrimary"_s)->isEnabled());
    // The key goes to the window, not to the disabled button, which is why the composer can still
    // answer with an error.
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    settle();
    QQuickItem *error = item(u"composerError"_s);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(error->property("text").toString().isEmpty());
    grab(u"scope-error"_s);
    setSites(u"news.example\nvideo.example"_s);
    settle();
    EXPECT_FALSE(error->isVisible());
    grab(u"scope"_s);

    // Each entry is the step expected after one more click on the primary button, starting from
    // the scope step. The invite turns up after `Unlock` because no social dashboard has been
    // given yet.
    const struct {
        Step step;
        const char *state;
    } walk[] = {{Step::Access, "access"}, {Step::Friction, "friction"}, {Step::Unlock, "unlock"},
        {Step::PartnerInvite, "partner-invite"}};
    for (const auto &stop : walk) {
        click(u"composerPrimary"_s);
        ASSERT_EQ(m_composer->currentStep(), stop.step);
        // The explainer button is there on each of these steps but the invite.
        EXPECT_EQ(item(u"composerExplainerButton"_s)->isVisible(), stop.step != Step::PartnerInvite);
        grab(QString::fromUtf8(stop.state));
    }

    // Without a dashboard the invite link is still loading; once one comes, its link shows as a QR code.
    EXPECT_FALSE(item(u"inviteCode"_s)->isVisible());
    EXPECT_TRUE(item(u"inviteLoading"_s)->isVisible());
    // This dashboard does not carry the flow past the invite; it only gets a link to show. The
    // page picks it up while open, without being shown again.
    QuorvaneSocialDashboard waiting = dashboard(false);
    waiting.socialLink = {.slug = u"K7Q2M9"_s, .url = u"https://quorvane.app/join/K7Q2M9"_s};
    m_composer->setSocialDashboard(waiting);
    settle();
    EXPECT_TRUE(item(u"inviteCode"_s)->isVisible());
    EXPECT_EQ(m_composer->partnerInviteStep()->link(), u"https://quorvane.app/join/K7Q2M9"_s);
    EXPECT_EQ(item(u"inviteStatus"_s)->property("text").toString(), m_composer->partnerInviteStep()->statusText());
    grab(u"partner-invite-link"_s);

    // With this dashboard the invite is no longer called for: one click back and one forward end
    // on the review instead of on the invite.
    m_composer->setSocialDashboard(dashboard(true));
    click(u"composerBack"_s);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Review);
    grab(u"review"_s);
    QQuickItem *capsules = item(u"composerProgress"_s);
    ASSERT_NE(capsules, nullptr);

    // Steps reached from the review's summary. The primary button leads back to the review from
    // each of them rather than on to the next step of the flow, so each round starts where the
    // last one ended.
    const struct {
        Step step;
        const char *state;
    } edits[] = {{Step::Name, "name"}, {Step::Schedule, "schedule"}, {Step::FrictionSettings, "friction-settings"},
        {Step::UnlockSettings, "unlock-settings"}};
    for (const auto &edit : edits) {
        m_composer->beginSummaryEdit(edit.step);
        settle();
        ASSERT_EQ(m_composer->currentStep(), edit.step);
        grab(QString::fromUtf8(edit.state));
        click(u"composerPrimary"_s);
        ASSERT_EQ(m_composer->currentStep(), Step::Review);
    }
    // Checked last so that warnings from any step above count, and printed so that a failure names
    // them.
    EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
}

// Opens straight on the hardcore mode step through a preview argument, then follows the notice on
// the access step from its first reveal to rest.
TEST_P(ComposerRender, hardcoreModeRowAndStep)
{
    MenuBarControlComposerInputs inputs;
    inputs.preview = previewComposerOpening({u"--preview-menu-bar-pact-composer-hardening"_s});
    compose(inputs);
    show();
    ASSERT_EQ(m_composer->currentStep(), Step::HardcoreMode);
    grab(u"hardcore-mode"_s);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Access);
    grab(u"access-hardcore-off"_s);

    // With motion, so the notice's reveal and sweep can be seen part-way.
    harness.theme().setAppearance(ViewAppearance {.isDark = GetParam()});
    // Set on the draft model while the access step is showing, so the notice has to appear through
    // the bindings and not through a fresh load.
    m_composer->draftModel()->setHardenEditing(true);
    m_composer->draftModel()->setHardenQuitting(true);
    // The advances add up from the moment of the change: the first image is taken at 0.2 and the
    // second at 0.65. `settle()` would skip both states.
    harness.advance(0.2);
    grab(u"access-hardcore-revealing"_s);
    harness.advance(0.45);
    grab(u"access-hardcore-sweeping"_s);
    settle();
    const QImage settled = harness.grab(u"control-composer"_s, u"access-hardcore-on"_s);
    QQuickItem *notice = item(u"hardcoreNotice"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // Visible alone would also hold for a notice still folded to nothing; the height shows that it
    // has taken up its room.
    EXPECT_GT(notice->height(), 30);
}

TEST_P(ComposerRender, theOutgoingStepSlidesAwayAsTheNextOneSlidesIn)
{
    compose();
    show();
    // The scope step does not let the flow go on without a site.
    setSites(u"news.example\nvideo.example"_s);
    settle();
    // Both items are looked up once and used through all the moves: the page keeps them and only
    // shifts, fades and hides them.
    QQuickItem *body = item(u"composerStepBody"_s);
    QQuickItem *outgoing = item(u"composerOutgoingStep"_s);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(outgoing, nullptr);
    EXPECT_FALSE(outgoing->isVisible());

    // Forward: the new step comes from the trailing edge, the old one leaves towards the leading edge; back is the
    // mirror image. Both are on the page, part-way faded, in the middle of the move.
    const struct {
        const char *state;
        bool isForward;
    } moves[] = {{"step-sliding-forward", true}, {"step-sliding-back", false}};
    // The second move relies on the first having ended on the access step, so the order of the
    // entries matters.
    for (const auto &move : moves) {
        SCOPED_TRACE(move.state);
        // The view model is called directly because `click()` settles afterwards, which would end
        // the slide before it could be looked at.
        if (move.isForward)
            m_composer->performPrimaryAction();
        else
            m_composer->performBackAction();
        ASSERT_EQ(m_composer->currentStep(), move.isForward ? Step::Access : Step::Scope);
        // Short enough to stop inside the slide, where the position and the opacity both lie
        // between their end values.
        harness.advance(0.06);
        EXPECT_TRUE(outgoing->isVisible());
        EXPECT_EQ(body->x() > 0, move.isForward);
        EXPECT_EQ(outgoing->x() < 0, move.isForward);
        // Needed for the move back: there `x() > 0` must be false, which a body resting at 0 would
        // satisfy as well.
        EXPECT_NE(body->x(), 0);
        EXPECT_GT(body->opacity(), 0);
        EXPECT_LT(body->opacity(), 1);
        EXPECT_GT(outgoing->opacity(), 0);
        grab(QString::fromUtf8(move.state));
        // At rest the copy is hidden and the body is back at 0 and fully opaque, so nothing of one
        // move is left over for the next.
        settle();
        EXPECT_FALSE(outgoing->isVisible());
        EXPECT_EQ(body->x(), 0);
        EXPECT_EQ(body->opacity(), 1);
    }
    // The outgoing copy never holds the keyboard, even when it shows a name field.
    m_composer->beginSummaryEdit(Step::Name);
    settle();
    // Leaves the name step, so that the outgoing copy is now the one showing the name field.
    m_composer->performPrimaryAction();
    harness.advance(0.06);
    ASSERT_TRUE(outgoing->isVisible());
    QQuickItem *focused = harness.window().activeFocusItem();
    // No focused item at all is fine too; only focus inside the outgoing copy is wrong.
    EXPECT_TRUE(!focused || !outgoing->isAncestorOf(focused));
    settle();
    EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
}

// Shows the row on its own, over a draft and a row object local to the test, with no composer
// behind it.
TEST_P(ComposerRender, theHardcoreRowWithTheRetiredMindfulPause)
{
    ControlDraft start = ControlDraft::initDefault();
    // Hardening stays switched on in the draft below. The override method alone makes the row
    // unavailable, and the notice stays hidden in spite of the setting.
    start.unlockMethod = QuorvaneOverrideMethod::MindfulPause;
    start.unlockSettings = QuorvaneOverrideSettings::mindfulPause(30);
    start.hardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true};
    ControlDraftModel draft(start);
    harness.theme().setAppearance(ViewAppearance {.isDark = GetParam()});
    // The row keeps working on `draft` through the pointer, so the draft is declared first and
    // destroyed last.
    MenuBarControlHardcoreModeRow row(&draft, harness.theme(), harness.clock().scheduler());
    QSignalSpy asks(&row, &MenuBarControlHardcoreModeRow::configureRequested);
    QQuickItem *root = harness.show(rowUrl,
        {{u"row"_s, QVariant::fromValue(&row)},
            {u"look"_s, QVariant::fromValue(MenuBarControlComposerLook::make(GetParam()))},
            {u"width"_s, popupSize.width() - 32}},
        QSize(popupSize.width() - 32, 120));
    ASSERT_NE(root, nullptr);
    settle();
    EXPECT_FALSE(root->isEnabled());
    QQuickItem *status = item(u"hardcoreRowStatus"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->property("text").toString(), u"Unavailable"_s);
    EXPECT_FALSE(item(u"hardcoreNotice"_s)->isVisible());
    EXPECT_TRUE(item(u"hardcoreRowUnavailable"_s)->isVisible());
    grab(u"hardcore-row-unavailable"_s);
    // Sent as a raw mouse event at the row's centre: a disabled row must swallow it without asking
    // for the settings.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*root));
    EXPECT_EQ(asks.count(), 0);

    // Another override brings the card back; its notice rises in out of a blur, drawn by the item itself so that
    // the software renderer shows it too.
    ControlDraft longWait = draft.draft();
    // Method and settings change together and are set in one go, so the row never sees one without
    // the other.
    longWait.unlockMethod = QuorvaneOverrideMethod::LongWait;
    longWait.unlockSettings = QuorvaneOverrideSettings::timedSession(30);
    draft.setDraft(longWait);
    // Part-way through the reveal: the notice is already visible, yet still blurred and not fully
    // opaque.
    harness.advance(0.1);
    QQuickItem *notice = item(u"hardcoreNotice"_s);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GT(notice->property("blurRadius").toDouble(), 0);
    EXPECT_LT(notice->opacity(), 1);
    grab(u"hardcore-row-revealing"_s);
    settle();
    EXPECT_TRUE(root->isEnabled());
    EXPECT_EQ(notice->opacity(), 1);
    EXPECT_EQ(notice->property("blurRadius").toDouble(), 0);
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*root));
    EXPECT_EQ(asks.count(), 1);
    // The row and the draft die at the end of this test, before `TearDown` runs, so the window has
    // to go here. `TearDown` closes the harness again, so closing twice must stay harmless.
    harness.close();
    EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
}

// An existing control can be deleted at once, but discarding is offered only after the draft
// differs from what was stored.
TEST_P(ComposerRender, discardAndDeleteConfirmationsOfAnEditedControl)
{
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = storeControl(u"news.example"_s);
    compose(inputs);
    show();
    EXPECT_TRUE(item(u"composerDelete"_s)->isVisible());
    EXPECT_FALSE(item(u"composerDiscard"_s)->isVisible());
    setSites(u"news.example\nvideo.example"_s);
    settle();
    EXPECT_TRUE(item(u"composerDiscard"_s)->isVisible());

    // With unsaved changes the close button asks first; confirming ends the question.
    click(u"composerCloseButton"_s);
    ASSERT_TRUE(m_composer->isConfirmingDiscard());
    grab(u"discard-confirmation"_s);
    click(u"inlineConfirmationPrimary"_s);
    EXPECT_FALSE(m_composer->isConfirmingDiscard());

    click(u"composerDelete"_s);
    ASSERT_TRUE(m_composer->isConfirmingDelete());
    // Listens before the button is touched, so a delete set off by the short click below would be
    // counted too.
    QSignalSpy deletes(m_composer.get(), &MenuBarControlComposerViewModel::deleteRequested);
    QQuickItem *hold = item(u"deleteHold"_s);
    ASSERT_NE(hold, nullptr);
    const QPoint centre = harness.centreOf(*hold);
    // A short click must not delete. The pause after it keeps it apart from the long press that
    // follows.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    harness.advance(0.3);
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, centre);
    // The press lasts 1.5 with no delete, then 1.8 more. By 3.3 exactly one request must have
    // come, so the time needed lies between the two and holding on does not repeat it.
    harness.advance(1.5);
    grab(u"delete-hold"_s);
    EXPECT_EQ(deletes.count(), 0);
    harness.advance(1.8);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(deletes.count(), 1);
}

// The composer is built but never shown; it only lends its draft model to the trays, which are
// loaded as a page of their own.
TEST_P(ComposerRender, traysOverThePopup)
{
    compose();
    MenuBarControlComposerTrays trays(harness.clock().clock(), runtime().calendar());
    harness.show(traysUrl,
        {{u"trays"_s, QVariant::fromValue(&trays)}, {u"clock"_s, QVariant::fromValue(&harness.clock())}}, popupSize);
    // Set beforehand so that the clicks on the other option can be seen to leave this one alone.
    m_composer->draftModel()->setHardenEditing(true);
    trays.openHardcoreSettings(m_composer->draftModel());
    settle();
    grab(u"hardcore-tray"_s);
    // The tray's rows are the step's own: a click hardens quitting in the composer's draft, and a second undoes it.
    const QString quitting = u"option-%1-1"_s.arg(int(MenuBarControlOptionKind::Hardcore));
    // The name is made of the option kind's number and the row's index, here 1 for quitting.
    click(quitting);
    EXPECT_TRUE(m_composer->draft().hardcoreMode.hardenQuitting);
    EXPECT_TRUE(m_composer->draft().hardcoreMode.hardenEditing);
    grab(u"hardcore-tray-quitting"_s);
    click(quitting);
    EXPECT_FALSE(m_composer->draft().hardcoreMode.hardenQuitting);
    trays.dismiss();
    // The reminder is raised for `NoWayOut`, but accepting it puts `PartnerCode` in the draft. The
    // tray before it is dismissed first.
    trays.presentAccountabilityReminder(QuorvaneOverrideMethod::NoWayOut, m_composer->draftModel());
    settle();
    grab(u"reminder-tray"_s);
    QQuickItem *accept = harness.find(u"reminderAccept"_s);
    ASSERT_NE(accept, nullptr);
    // Clicked without settling, so both the dismissal and the new method must be in place as soon
    // as the click returns.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*accept));
    EXPECT_FALSE(trays.isAccountabilityReminderPresented());
    EXPECT_EQ(m_composer->draft().unlockMethod, QuorvaneOverrideMethod::PartnerCode);
    // The trays are this test's own; the window that binds to them goes first.
    harness.close();
}

/// A whole new control made through the page with the mouse and the keyboard, from the typed site to the signature
/// drawn on the pad.
TEST_P(ComposerRender, aNewControlIsCreatedThroughThePage)
{
    // With this dashboard in place from the start there is no invite step, and `Unlock` leads
    // directly to the review.
    MenuBarControlComposerInputs inputs;
    inputs.socialDashboard = dashboard(true);
    compose(inputs);
    QSignalSpy saved(m_composer.get(), &MenuBarControlComposerViewModel::saved);
    show();
    // The site is typed into the scope step's field and added with its button.
    click(u"scopeSiteField"_s);
    // Typed with capitals on purpose: the draft holds the site in lower case, as `news.example`.
    for (const char letter : std::string_view("News.Example"))
        QTest::keyClick(&harness.window(), letter);
    settle();
    click(u"scopeAddButton"_s);
    EXPECT_EQ(m_composer->draft().siteInput.trimmed(), u"news.example"_s);

    // The schedule opened from the scope step returns to the scope step, not to the review.
    click(u"composerEditSchedule"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Schedule);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Scope);

    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Access);
    click(u"Control Hardcore mode settings"_s);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Friction);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Unlock);
    click(u"composerPrimary"_s);
    ASSERT_EQ(m_composer->currentStep(), Step::Review);
    // The signature is still missing, and committing waits for it.
    EXPECT_FALSE(item(u"composerPrimary"_s)->isEnabled());

    // Gives the name field time to take the focus by itself. The letters below are typed without a
    // click into it, so they would be lost otherwise.
    harness.advance(0.2);
    QQuickItem *field = item(u"Control optional name input"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());
    for (const char letter : std::string_view("Evenings"))
        QTest::keyClick(&harness.window(), letter);
    settle();
    EXPECT_EQ(m_composer->draft().name, u"Evenings"_s);

    // The signature is drawn on the pad with the mouse: a stroke and a dot.
    QQuickItem *pad = item(u"signatureDrawingView"_s);
    ASSERT_NE(pad, nullptr);
    // Turns positions on the pad into window pixels, so the strokes stay on the pad wherever the
    // layout puts it.
    const auto onPad = [&](double x, double y) { return pad->mapToScene(QPointF(x, y)).toPoint(); };
    // Press, moves and release make one stroke, and the single click after them makes a second
    // one, which is why two strokes are expected.
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, onPad(40, 100));
    for (const QPoint point : {onPad(80, 70), onPad(120, 110), onPad(160, 80), onPad(200, 100)})
        QTest::mouseMove(&harness.window(), point);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, onPad(200, 100));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, onPad(230, 60));
    settle();
    ASSERT_TRUE(m_composer->draft().commitSignature);
    EXPECT_EQ(m_composer->draft().commitSignature->strokes.size(), 2);
    // Drawing updates the same draft, so the name typed before must still be in it.
    EXPECT_EQ(m_composer->draft().name, u"Evenings"_s);
    EXPECT_TRUE(item(u"composerPrimary"_s)->isEnabled());
    grab(u"review-signed"_s);
    // Nothing is advanced after the key, so the control must be saved and reported by the time the
    // call returns.
    QTest::keyClick(&harness.window(), Qt::Key_Return);

    ASSERT_EQ(saved.count(), 1);
    ASSERT_EQ(runtime().controls().size(), 1);
    const Control stored = runtime().controls().constFirst();
    EXPECT_EQ(stored.name, u"Evenings"_s);
    EXPECT_EQ(stored.sites.constFirst().domain, u"news.example"_s);
    ASSERT_TRUE(stored.signature);
    EXPECT_EQ(stored.signature, m_composer->draft().commitSignature);
    // The runtime writes its snapshot only after this delay, and on the fixture's scheduler, not
    // on the harness's clock. Without this step the store would not hold the control yet.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    const std::optional<FocusRuntimeSnapshot> snapshot = storedSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(std::any_of(snapshot->controls.cbegin(), snapshot->controls.cend(),
        [&](const Control &control) { return control.id == stored.id; }));
    EXPECT_EQ(composerEventNames().count(u"control_created"_s), 1);
}

// The flag becomes the last part of each test's name, as in
// `Schemes/ComposerRender.traysOverThePopup/dark`.
INSTANTIATE_TEST_SUITE_P(Schemes, ComposerRender, ::testing::Values(false, true),
    [](const auto &info) { return info.param ? std::string("dark") : std::string("light"); });

} // namespace
} // namespace quorvane
