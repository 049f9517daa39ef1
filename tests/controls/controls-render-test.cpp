/*
 * Shows the controls views of the menu bar popup in a test window, in both colour schemes, and
 * checks layout, stacking and half-finished animations while grabbing images. Tests store controls
 * through the fixture, build a view model on the fixture's runtime and scheduler, and hand the QML
 * view a pointer to it. Two kinds of time are moved separately: the fixture's advance moves the
 * clock the controls live by, and the harness's advance moves the animations. Views are closed
 * before the models they point to are destroyed.
 */
#include "control-protection-fixture.h"
#include "view-render-harness.h"

#include "composer/editors/control-summary-view.h"
#include "controls/menu-bar-control-details-view-model.h"
#include "controls/menu-bar-control-protection-tray-model.h"
#include "controls/menu-bar-controls-list-view-model.h"
#include "controls/settings-hardened-quitting-model.h"
#include "popup/menu-bar-popup-control-protection.h"

#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/popup-external-interactions.h"

#include <QQuickItem>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Requirement = QuorvaneControlProtectionRequirement;
using Proof = QuorvaneControlProtectionProof;

// The type name has to match the QML file's name exactly, including capitals, because resource
// paths are case-sensitive.
QUrl popupView(const char *type)
{
    return QUrl(u"qrc:/Quorvane/Popup/qml/"_s + QLatin1StringView(type) + u".qml"_s);
}

/// The popup's page width inside its 16-point side padding.
constexpr int pageWidth = 446 - 2 * 16;

// The id must be the text of a UUID and differ between controls stored together, since the models
// and the protection calls refer to a control by its id.
Control sampleControl(const char *id, const QString &name, Date createdAt,
    QuorvaneControlLifetime lifetime = QuorvaneControlLifetime::FromNowOn)
{
    Control made
        = control(uuid(QString::fromLatin1(id)), {u"youtube.com"_s, u"reddit.com"_s}, someTime(30, 5), createdAt);
    made.name = name;
    made.duration = lifetime;
    // Replaces whatever sites the fixture's control() set up, so the finished control has three
    // sites and not the two passed above.
    made.sites = {WebsiteTarget::fromDomain(u"youtube.com"_s), WebsiteTarget::fromDomain(u"reddit.com"_s),
        WebsiteTarget::fromDomain(u"news.ycombinator.com"_s)};
    return made;
}

QuorvaneControlSignature sampleSignature()
{
    QList<QList<QuorvaneControlSignaturePoint>> strokes;
    QList<QuorvaneControlSignaturePoint> loop;
    // Gives 41 points with t running from 0 to 1: x goes from 20 to 280, and y swings around 60 by
    // at most 28, shrinking to 14 at the end. All of it stays inside the 320 by 120 canvas.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        loop.append({20 + 260 * t, 60 + 28 * std::sin(t * 12.0) * (1 - t * 0.5)});
    }
    strokes.append(loop);
    strokes.append({{90, 30}, {110, 95}});
    // A stroke of a single point has no line to draw, but it is not empty, so initFromStrokes
    // keeps it.
    strokes.append({{200, 90}});
    return QuorvaneControlSignature::initFromStrokes(strokes, 320, 120);
}

/// Each view in the dark and the light scheme.
class ControlsRender : public ControlProtectionFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter is true for the dark scheme. googletest sets it before the fixture is
    // constructed, so a member initialiser may read it.
    ViewRenderHarness harness {u"controls"_s, GetParam()};
    PopupExternalInteractions interaction;
    // Fixed, so that dates and numbers in the views do not follow the machine's own locale.
    const QLocale english {QLocale::English, QLocale::UnitedStates};

    // Builds a tray whose partner code check finishes at once without an error and whose wait
    // really starts in the fixture's protection service. The lambda copies the id, because shown
    // is a reference the tray might outlive, but it also keeps this, so a tray must not outlive
    // its fixture.
    std::unique_ptr<MenuBarControlProtectionTrayModel> makeTray(const Control &shown,
        const MacControlProtectedAction &action, const Requirement &requirement,
        std::optional<QString> progress = std::nullopt)
    {
        auto tray = std::make_unique<MenuBarControlProtectionTrayModel>(shown, action, requirement, u"Jane Doe"_s,
            std::move(progress),
            MenuBarControlProtectionTrayActions {
                .validatePartnerCode = [](QString, CancellationToken) -> QCoro::Task<> { co_return; },
                .beginWait = [this, id = shown.id](
                                 qint64 seconds) { return protection().beginProtectionWait(id, seconds, now()); },
                .onClose = [] {},
                .onAuthorized = [] {},
            },
            m_scheduler, m_scheduler, english, runtime().calendar());
        // Called before the tray is handed over, so time a test advances afterwards passes for a
        // tray that has already appeared.
        tray->appear();
        return tray;
    }

    // Shows the tray, grabs one image and closes the view again while the caller still owns the
    // model, as the view holds only a plain pointer to it.
    QImage showTray(MenuBarControlProtectionTrayModel &tray, const char *state)
    {
        // The tray is inset by 20 points on both sides of the page: 414 - 40 = 374 wide.
        QQuickItem *root = harness.show(popupView("MenuBarControlProtectionTray"),
            {{u"viewModel"_s, QVariant::fromValue(&tray)}, {u"width"_s, pageWidth - 2 * 20}});
        // ASSERT cannot be used in a function that returns a value, so a missing root is recorded
        // and the function carries on.
        EXPECT_NE(root, nullptr);
        const QImage image = harness.grab(u"protection-tray"_s, QString::fromLatin1(state));
        harness.close();
        return image;
    }
};

TEST_P(ControlsRender, protectionTrayInEachState)
{
    Control shown = sampleControl("00000000-0000-4000-8000-000000000001", u"Deep work"_s, secondsAgo(9000));
    shown.unlockMethod = QuorvaneOverrideMethod::LongWait;
    // hardenUninstall is not named and so keeps its default.
    shown.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true};
    // The control is stored before any tray is built, because beginWait passes the protection
    // service nothing but its id.
    store({shown});
    // The requirements are written by hand instead of being worked out from the control. That
    // allows states its own settings would not lead to, such as a partner code for a control with
    // the long wait.
    const struct {
        const char *state;
        MacControlProtectedAction action;
        Requirement requirement;
        const char *progress;
    } cases[] = {
        {"authorized", MacControlProtectedAction::remove(shown.id), Requirement::authorized(now().addingSeconds(1800)),
            nullptr},
        {"wait", MacControlProtectedAction::signOut(shown.id), Requirement::requiresProof(Proof::wait(600)),
            "control 2 of 3"},
        {"partner-code",
            MacControlProtectedAction::browserBlocking(
                shown.id, MacBrowserProtectionAction::disableBrowser(SupportedBrowser::Safari)),
            Requirement::requiresProof(Proof::partnerCode()), nullptr},
        {"no-way-out", MacControlProtectedAction::quit(shown.id),
            Requirement::immutable(now().addingSeconds(5 * 3600 + 12 * 60)), "control 1 of 2"},
        {"unavailable", MacControlProtectedAction::edit(shown.id), Requirement::unavailable(), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // The null check matters: fromLatin1 turns a null pointer into an empty string, which
        // would be a progress label without text and not an absent one.
        std::unique_ptr<MenuBarControlProtectionTrayModel> tray = makeTray(
            shown, c.action, c.requirement, c.progress ? std::optional(QString::fromLatin1(c.progress)) : std::nullopt);
        // The conversion to std::string compares the text; two plain pointers would be compared by
        // address. The 150 seconds leave 450 of the 600 to wait. The clock is not turned back, so
        // the later no-way-out row shows 18720 - 150 = 18570 seconds left.
        if (std::string(c.state) == "wait")
            advance(150);
        showTray(*tray, c.state);
    }

    // The ready button, and a partner code with an error.
    std::unique_ptr<MenuBarControlProtectionTrayModel> ready
        = makeTray(shown, MacControlProtectedAction::remove(shown.id), Requirement::requiresProof(Proof::wait(600)));
    // Passes the full 600 seconds after the tray appeared, where the row in the table stopped at
    // 150.
    advance(600);
    EXPECT_EQ(ready->buttonKind(), MenuBarControlProtectionTrayModel::ButtonKind::Ready);
    const QImage readyImage = showTray(*ready, "wait-ready");
    // Checks just that an image was produced, not what it looks like.
    EXPECT_FALSE(readyImage.isNull());
}

TEST_P(ControlsRender, protectionTraysOverThePopup)
{
    Control work = sampleControl("00000000-0000-4000-8000-000000000001", u"Deep work"_s, secondsAgo(9000));
    work.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    work.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true};
    Control evenings = sampleControl("00000000-0000-4000-8000-000000000002", u"Evenings"_s, secondsAgo(8000));
    evenings.unlockMethod = QuorvaneOverrideMethod::LongWait;
    evenings.storedHardcoreMode = work.storedHardcoreMode;
    // Both controls harden quitting, so a quit has to get past two of them; the progress label
    // further down depends on this.
    store({work, evenings});
    MenuBarStatusBannerPresenter banners(harness.clock(), harness.theme());
    MacAppQuitCoordinator coordinator(&protection(), [] {});
    // Declared after the coordinator and the banners because it keeps using them: locals are
    // destroyed in reverse order, so the flow goes first. The host's callbacks do nothing, apart
    // from naming a fixed route and partner, so a navigation the flow asks for has no effect.
    MenuBarPopupControlProtection flow(runtime(), protection(), &coordinator, banners,
        MenuBarPopupControlProtectionHost {
            .route = [] { return MenuBarPopupRoute::controlsList(); },
            .requestRoute = [](MenuBarPopupRoute, PopupNavigationDirection) {},
            .navigate = [](MenuBarPopupRoute, PopupNavigationDirection) {},
            .clearComposerChanges = [] {},
            .signOut = [] {},
            .openAccountDeletion = [] {},
            .partnerDisplayName = [] { return std::optional<QString>(u"Jane Doe"_s); },
        },
        m_scheduler, m_scheduler, english);

    // Requested before the view exists, so the tray belongs to the view's starting state.
    flow.requestProtectedAction(MacControlProtectedAction::remove(evenings.id));
    QQuickItem *root = harness.show(popupView("MenuBarControlProtectionTrays"),
        {{u"protection"_s, QVariant::fromValue(&flow)}, {u"width"_s, 446}, {u"height"_s, 560}, {u"cornerRadius"_s, 18}},
        QSize(446, 560));
    ASSERT_NE(root, nullptr);
    harness.grab(u"protection-trays"_s, u"protected-action"_s);

    // The quit confirmation's step lies above the protected action's tray.
    coordinator.beginConfirmation(now());
    // Lets the second tray finish arriving before the positions are read and the image is grabbed.
    harness.finishAnimations();
    QQuickItem *quitTray = ViewRenderHarness::findItem(root, u"quitStepTray"_s);
    QQuickItem *actionTray = ViewRenderHarness::findItem(root, u"protectedActionTray"_s);
    ASSERT_NE(quitTray, nullptr);
    ASSERT_NE(actionTray, nullptr);
    // In Qt Quick z orders items under the same parent, so this comparison relies on the two trays
    // being siblings.
    EXPECT_GT(quitTray->z(), actionTray->z());
    EXPECT_TRUE(flow.hasPendingQuitStep());
    // Quitting goes through the hardened controls one at a time, and both stored controls count.
    // The label is in capitals.
    EXPECT_EQ(flow.quitStepTray()->progressLabel(), u"CONTROL 1 OF 2"_s);
    harness.grab(u"protection-trays"_s, u"quit-step"_s);
    harness.close();
}

TEST_P(ControlsRender, hardenedQuittingSection)
{
    Control work = sampleControl("00000000-0000-4000-8000-000000000001", u"Deep work"_s, secondsAgo(300));
    work.unlockMethod = QuorvaneOverrideMethod::LongWait;
    work.storedHardcoreMode = QuorvaneHardcoreMode {.hardenQuitting = true};
    Control evenings = sampleControl("00000000-0000-4000-8000-000000000002", u"Evenings"_s, secondsAgo(200));
    evenings.unlockMethod = QuorvaneOverrideMethod::LongWait;
    evenings.storedHardcoreMode = work.storedHardcoreMode;
    store({work, evenings});
    // Shown first with no wait begun, so the section has to offer its quit button.
    SettingsHardenedQuittingModel section(runtime(), protection(), m_scheduler, m_scheduler, english);

    QQuickItem *root = harness.show(popupView("SettingsHardenedQuittingSection"),
        {{u"viewModel"_s, QVariant::fromValue(&section)}, {u"width"_s, pageWidth}});
    ASSERT_NE(root, nullptr);
    EXPECT_NE(harness.find<QQuickItem>(u"quitButton"_s), nullptr);
    harness.grab(u"hardened-quitting-section"_s, u"required"_s);
    harness.close();

    // The waits run one after the other. The first control is authorized 600 seconds before the
    // second, and its authorization must last that long for the section to count as authorized at
    // the end.
    for (const Control &c : {work, evenings}) {
        (void)protection().beginProtectionWait(c.id, 600, now());
        advance(600);
        (void)protection().authorizeProtection(c.id, now());
    }
    // The results of the calls above are dropped on purpose; this is where their joint effect is
    // checked.
    ASSERT_TRUE(section.isAuthorized());
    harness.show(popupView("SettingsHardenedQuittingSection"),
        {{u"viewModel"_s, QVariant::fromValue(&section)}, {u"width"_s, pageWidth}});
    harness.grab(u"hardened-quitting-section"_s, u"authorized"_s);
    harness.close();
}

TEST_P(ControlsRender, controlsList)
{
    // One view model serves both the empty list and the filled one, so it has to notice controls
    // stored after it was built.
    MenuBarControlsListViewModel list(runtime(), m_scheduler, m_scheduler, harness.theme(), english);
    QQuickItem *root = harness.show(popupView("MenuBarControlsListView"),
        {{u"viewModel"_s, QVariant::fromValue(&list)}, {u"interaction"_s, QVariant::fromValue(&interaction)},
            {u"width"_s, pageWidth}},
        QSize(446, 320));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(harness.find<QQuickItem>(u"controlsEmptyState"_s)->isVisible());
    harness.grab(u"controls-list"_s, u"empty"_s);
    harness.close();

    // The first control ran for 3600 seconds from a start 9000 seconds ago, so it ended 5400
    // seconds ago and is the one that can be restarted. The second has no end, and the third is
    // 100 seconds into its week.
    store({sampleControl("00000000-0000-4000-8000-000000000001", u"Doomscroll detox"_s, secondsAgo(9000),
               QuorvaneControlLifetime::Next1Hour),
        sampleControl("00000000-0000-4000-8000-000000000002", u"Deep work mornings"_s, secondsAgo(4000)),
        sampleControl("00000000-0000-4000-8000-000000000003", u"Weekend reset"_s, secondsAgo(100),
            QuorvaneControlLifetime::Next1Week)});
    root = harness.show(popupView("MenuBarControlsListView"),
        {{u"viewModel"_s, QVariant::fromValue(&list)}, {u"interaction"_s, QVariant::fromValue(&interaction)},
            {u"width"_s, pageWidth}},
        QSize(446, 700));
    ASSERT_NE(root, nullptr);
    QQuickItem *restartMenu = ViewRenderHarness::findItem(root, u"restartMenu"_s);
    ASSERT_NE(restartMenu, nullptr);
    EXPECT_TRUE(restartMenu->isVisible());
    // Each card tells its control compactly, wrapped beside the trailing button and inside the card.
    const struct {
        const char *name;
        // The object name of the sentence's first word: a lifetime with an end opens with "For",
        // the open-ended one with "Ongoing,".
        const char16_t *firstWord;
    } shownCards[] = {{"Doomscroll detox", u"text-0-0-For"}, {"Deep work mornings", u"text-0-0-Ongoing,"},
        {"Weekend reset", u"text-0-0-For"}};
    for (const auto &c : shownCards) {
        SCOPED_TRACE(c.name);
        // Cards are found by the control's name, so the names in this test have to differ.
        QQuickItem *card = ViewRenderHarness::findItem(root, u"controlRow-"_s + QLatin1StringView(c.name));
        ASSERT_NE(card, nullptr);
        QQuickItem *sentence = ViewRenderHarness::findItem(card, u"controlSummary"_s);
        ASSERT_NE(sentence, nullptr);
        // value() gives null when the property holds something else, hence the check before it is
        // used.
        const auto *summary = sentence->property("summary").value<ControlSummaryViewModel *>();
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->isCompact());
        EXPECT_EQ(summary->isDark(), GetParam());
        const QRectF inCard = sentence->mapRectToItem(card, sentence->boundingRect());
        // A line of 13-point text is about 13 * 1.2 = 15.6 high, so more than 26 takes at least
        // two lines.
        EXPECT_GT(inCard.height(), 2 * 13.0) << "wraps onto a second line";
        // Keeps clear of the card's 16-point padding and 40 points for the trailing button.
        EXPECT_LE(inCard.right(), card->width() - 16 - 40);
        EXPECT_LE(inCard.bottom(), card->height() - 16 + 0.5);
        QQuickItem *firstWord = ViewRenderHarness::findItem(sentence, QString::fromUtf16(c.firstWord));
        ASSERT_NE(firstWord, nullptr);
        EXPECT_NEAR(firstWord->height(), 13 * 1.2, 4);
    }
    const QImage mixed = harness.grab(u"controls-list"_s, u"mixed"_s);
    // The restart symbol reads on its circle: somewhere its strokes show the window colour itself, not a blend with
    // the circle's fill.
    const QColor symbolColour = harness.theme().windowBackground();
    const QPointF restartCentre = restartMenu->mapToScene(restartMenu->boundingRect().center());
    // Starts at the largest distance the three channels can add up to, 765, and goes down to the
    // closest pixel in a 17 by 17 square around the centre. The limit of 60 allows about 20 per
    // channel.
    int closestDistance = 3 * 255;
    for (int dx = -8; dx <= 8; ++dx) {
        for (int dy = -8; dy <= 8; ++dy) {
            const QColor shown = harness.pixel(mixed, restartCentre + QPointF(dx, dy));
            closestDistance = std::min(closestDistance,
                std::abs(shown.red() - symbolColour.red()) + std::abs(shown.green() - symbolColour.green())
                    + std::abs(shown.blue() - symbolColour.blue()));
        }
    }
    EXPECT_LT(closestDistance, 60);

    // A control the runtime adds fades in at the head of the active cards while the others glide down.
    harness.theme().setAppearance(ViewAppearance {.isDark = GetParam()});
    // The current controls are read back and stored again together with the new one, so the three
    // existing cards stay in the list.
    QList<Control> stored = runtime().controls();
    stored.append(sampleControl("00000000-0000-4000-8000-000000000004", u"Late night cap"_s, secondsAgo(10)));
    store(stored);
    // The list places its cards when the window polishes; do it now rather than at the next frame.
    QQuickItem *cards = ViewRenderHarness::findItem(root, u"controlCards"_s);
    ASSERT_NE(cards, nullptr);
    QMetaObject::invokeMethod(cards, "forceLayout");
    // A tenth of a second of animation time leaves the card part of the way in. An opacity
    // strictly between 0 and 1 shows that the fade has begun and has not been skipped.
    harness.advance(0.1);
    QQuickItem *arriving = ViewRenderHarness::findItem(root, u"controlRow-Late night cap"_s);
    ASSERT_NE(arriving, nullptr);
    EXPECT_GT(arriving->opacity(), 0);
    EXPECT_LT(arriving->opacity(), 1);
    harness.grab(u"controls-list"_s, u"card-arriving"_s);
    harness.finishAnimations();
    EXPECT_EQ(arriving->opacity(), 1);

    // The one-week control runs out: its status rolls from "Active" to "Completed".
    QQuickItem *weekly = ViewRenderHarness::findItem(root, u"controlRow-Weekend reset"_s);
    ASSERT_NE(weekly, nullptr);
    // Moves the controls' clock, not the animations. The control was already 100 seconds old, so
    // 604800 more seconds take it 100 seconds past its end.
    advance(7 * 86400);
    QMetaObject::invokeMethod(cards, "forceLayout");
    harness.advance(0.1);
    // Searches the card found before the change, so the list has to keep that item when the status
    // changes and not build a new one.
    QQuickItem *pill = ViewRenderHarness::findItem(weekly, u"statusPill"_s);
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->property("statusText").toString(), u"Completed"_s);
    // While the pill rolls it holds both texts, so this has to be read before finishAnimations.
    EXPECT_EQ(pill->property("leavingText").toString(), u"Active"_s);
    harness.grab(u"controls-list"_s, u"status-rolling"_s);
    harness.finishAnimations();
    harness.grab(u"controls-list"_s, u"after-changes"_s);
    // Comes after all the states have been shown, so a QML warning raised in any of them fails the
    // test and is printed.
    EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
    harness.close();
}

TEST_P(ControlsRender, controlDetails)
{
    // Takes the default lifetime, FromNowOn, which is why the sentence is expected to open with
    // "Ongoing,".
    Control signedControl
        = sampleControl("00000000-0000-4000-8000-000000000001", u"Deep work"_s, secondsAgo(86400 * 4));
    signedControl.signature = sampleSignature();
    store({signedControl});
    MenuBarControlDetailsViewModel details(
        runtime(), signedControl.id, m_scheduler, m_scheduler, harness.theme(), english);
    QQuickItem *root = harness.show(popupView("MenuBarControlDetailsView"),
        {{u"viewModel"_s, QVariant::fromValue(&details)}, {u"width"_s, pageWidth}, {u"height"_s, 612}},
        QSize(446, 640));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(harness.find<QQuickItem>(u"signatureFooter"_s)->isVisible());
    EXPECT_TRUE(harness.find<QQuickItem>(u"challengeButton"_s)->isVisible());
    // The full sentence at 18 points sits above the footer without touching it.
    QQuickItem *sentence = ViewRenderHarness::findItem(root, u"detailsSummary"_s);
    ASSERT_NE(sentence, nullptr);
    EXPECT_FALSE(details.summary()->isCompact());
    EXPECT_EQ(details.summary()->isDark(), GetParam());
    QQuickItem *firstWord = ViewRenderHarness::findItem(sentence, u"text-0-0-Ongoing,"_s);
    ASSERT_NE(firstWord, nullptr);
    EXPECT_NEAR(firstWord->height(), 18 * 1.2, 5);
    const QRectF sentenceBox = sentence->mapRectToScene(sentence->boundingRect());
    QQuickItem *footer = harness.find<QQuickItem>(u"signatureFooter"_s);
    // Both boxes are in scene coordinates, where y grows downwards, so the sentence must end at or
    // above the footer's top.
    EXPECT_LE(sentenceBox.bottom(), footer->mapRectToScene(footer->boundingRect()).top());
    // A line at 18 points is about 21.6 high, so more than 54 means at least three lines.
    EXPECT_GT(sentenceBox.height(), 3 * 18.0);
    harness.grab(u"control-details"_s, u"signed"_s);

    // The confirmation drops in over the fading "Challenge a friend"; "Don't delete" brings the button back.
    harness.theme().setAppearance(ViewAppearance {.isDark = GetParam()});
    // An edit of the control lets its changed values rise into place.
    Control edited = signedControl;
    // Replaces the rule of 30 and 5 that sampleControl set. The id is unchanged, so the open
    // details follow the edit.
    edited.openingRule = someTime(45, 10);
    store({edited});
    harness.advance(0.1);
    // The new value is part of the object name, so this item can be found only once the sentence
    // has taken up the 10.
    QQuickItem *changedWord = ViewRenderHarness::findItem(sentence, u"text-6-0-10"_s);
    ASSERT_NE(changedWord, nullptr);
    EXPECT_LT(changedWord->opacity(), 0.95);
    // Words the edit left alone must stay fully opaque; just the changed values are animated.
    EXPECT_EQ(ViewRenderHarness::findItem(sentence, u"text-0-0-Ongoing,"_s)->opacity(), 1);
    harness.grab(u"control-details"_s, u"sentence-settling"_s);
    harness.finishAnimations();
    EXPECT_EQ(changedWord->opacity(), 1);
    details.beginDeleteConfirmation();
    // Stops within the cross-fade, while both items are visible. The challenge button must already
    // be disabled, so a click on it during the fade does nothing.
    harness.advance(0.08);
    QQuickItem *confirmation = harness.find<QQuickItem>(u"deleteConfirmation"_s);
    QQuickItem *challenge = harness.find<QQuickItem>(u"challengeButton"_s);
    EXPECT_TRUE(confirmation->isVisible());
    EXPECT_TRUE(challenge->isVisible());
    EXPECT_FALSE(challenge->isEnabled());
    EXPECT_LT(confirmation->opacity(), 1);
    harness.grab(u"control-details"_s, u"confirmation-arriving"_s);
    harness.finishAnimations();
    // The button must end up hidden and not merely transparent, and cancelling has to undo exactly
    // that.
    EXPECT_FALSE(challenge->isVisible());
    details.cancelDeleteConfirmation();
    harness.finishAnimations();
    EXPECT_TRUE(challenge->isVisible());
    EXPECT_FALSE(confirmation->isVisible());
    EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
    harness.close();

    // The confirmation begins while no view is open, so the new view must come up already asking,
    // without a change to react to.
    details.beginDeleteConfirmation();
    harness.show(popupView("MenuBarControlDetailsView"),
        {{u"viewModel"_s, QVariant::fromValue(&details)}, {u"width"_s, pageWidth}, {u"height"_s, 612}},
        QSize(446, 640));
    EXPECT_TRUE(harness.find<QQuickItem>(u"deleteConfirmation"_s)->isVisible());
    harness.grab(u"control-details"_s, u"confirming-delete"_s);
    harness.close();
}

// The suffixes "light" and "dark" stand in for the parameter's index in the test names; googletest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Schemes, ControlsRender, ::testing::Values(false, true),
    [](const auto &info) { return info.param ? std::string("dark") : std::string("light"); });

} // namespace
} // namespace quorvane
