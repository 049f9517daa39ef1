/*
 * Renders the composer's editors from QML gallery pages, once in light and once in dark, and takes
 * named pictures of their states. Each test fills view models, passes them to the page through
 * harness.show(), lets loading and animations settle, and grabs the window; some also click, press
 * keys or query accessibility and then look at the draft. The view models live on the test's stack
 * and the page binds to them, so the harness is closed before they go out of scope. Favicons come
 * from a local source, which keeps the pictures independent of the network.
 */
#include "composer-steps/menu-bar-date-pill.h"
#include "composer-steps/model/control-draft-model.h"
#include "composer/editors/control-summary-view.h"
#include "composer/editors/menu-bar-control-option-rows.h"
#include "composer/menu-bar-control-inline-limits.h"
#include "popup-chrome/favicons/site-favicon-provider.h"
#include "view-render-harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Step = ControlComposerStep;

/// Icons at hand at once: a coloured square per known domain, nothing for the others.
class SampleFavicons final : public SiteFaviconSource {
public:
    // Calls done before returning, with a null image for a domain it does not know, so a view's
    // fallback for missing icons gets drawn too.
    void requestFavicon(const QString &domain, std::function<void(QImage)> done) override
    {
        static const QHash<QString, QColor> colours {{u"youtube.com"_s, QColor(230, 30, 40)},
            {u"reddit.com"_s, QColor(255, 90, 20)}, {u"x.com"_s, QColor(20, 20, 20)},
            {u"news.ycombinator.com"_s, QColor(255, 102, 0)}};
        if (!colours.contains(domain)) {
            done({});
            return;
        }
        QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
        icon.fill(QColor::fromRgbF(0.96f, 0.96f, 0.96f));
        // Paints pixels 12 to 51 both ways, a 40 by 40 square centred in the 64 by 64 icon.
        for (int y = 12; y < 52; ++y)
            for (int x = 12; x < 52; ++x)
                icon.setPixelColor(x, y, colours.value(domain));
        done(icon);
    }
};

// The parameter is true for the dark scheme; it goes to the harness and to the view models that
// have a dark flag of their own.
class EditorsRender : public ::testing::TestWithParam<bool> {
protected:
    ViewRenderHarness harness {u"composer"_s, GetParam()};
    SampleFavicons favicons;

    void SetUp() override
    {
        // The id has to be free before the sample provider is registered under it, since the QML
        // image addresses refer to that id.
        harness.engine().removeImageProvider(QString::fromLatin1(SiteFaviconProvider::providerId));
        auto link = std::make_shared<SiteFaviconLink>();
        // The link refers to a fixture member, so the source has to exist as long as icons can be
        // requested; TearDown closes the harness while it still does.
        link->source = &favicons;
        // The engine takes ownership of the provider, hence the bare new without a matching
        // delete.
        harness.engine().addImageProvider(
            QString::fromLatin1(SiteFaviconProvider::providerId), new SiteFaviconProvider(link));
    }
    // Also runs after a test that closed the harness itself, and covers one that left early on a
    // failed ASSERT.
    void TearDown() override { harness.close(); }

    /// Lets the favicon answers cross the image loader's thread, then draws.
    void settle()
    {
        // Waiting runs the event loop, and an icon that arrives may start a new animation, so both
        // steps alternate. The twenty rounds take at least 100 ms in total.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(5);
            harness.finishAnimations();
        }
    }
    /// Items a repeater made hang in the item tree only.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        // A null item and a match leave by the same return, so callers get either the item or
        // nullptr. The search goes depth first and the first match wins, which makes duplicate
        // names ambiguous.
        if (!item || item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *find(const QString &name) const { return findIn(harness.root(), name); }
    /// A view sized by wrapped text learns its height only once a frame laid it out, after the window was sized to
    /// it: the window fits the view again, else the picture cuts its lower lines off.
    QImage grabFitted(const QString &view, const QString &state)
    {
        settle();
        // Layout items place their children when the window polishes them for a frame.
        (void)harness.window().grabWindow();
        settle();
        QQuickItem *root = harness.root();
        // A root that measured 0 when shown was given that height for good; its children still know theirs.
        const double height = std::max(root->height(), root->childrenRect().bottom());
        // An ASSERT needs a function that returns void, so a failed height check here is recorded
        // and the picture is still taken.
        EXPECT_GT(height, 0) << view.toStdString() << '-' << state.toStdString();
        constexpr int margin = ViewRenderHarness::margin;
        // Rounds up so that a fraction of a pixel is not cut off: a height of 100.2 gets 101, plus
        // the margin on both sides.
        harness.window().resize(qCeil(root->width()) + 2 * margin, qCeil(height) + 2 * margin);
        root->setPosition(QPointF(margin, margin));
        // The resize and the move call for another layout pass before the picture.
        settle();
        return harness.grab(view, state);
    }
};

// Fixed limits of 15 minutes a session and 60 a day keep the summary's text, and the object names
// derived from it, the same from run to run.
ControlDraft sampleDraft(const QString &sites)
{
    ControlDraft draft = ControlDraft::initDefault();
    draft.siteInput = sites;
    draft.sessionMinutes = 15;
    draft.dayLimitMinutes = 60;
    return draft;
}

TEST_P(EditorsRender, summarySentences)
{
    ControlDraftModel draft(sampleDraft(u"youtube.com, reddit.com"_s));
    ControlSummaryViewModel summary;
    summary.setDark(GetParam());
    summary.setDraftModel(&draft);
    summary.setEditable(true);
    summary.setHighlightedStep(int(Step::Scope));
    summary.setProgressStep(int(Step::Scope));
    ASSERT_NE(harness.show(QUrl(u"qrc:/ComposerTests/qml/SummaryGallery.qml"_s),
                  {{u"summary"_s, QVariant::fromValue(&summary)}}),
        nullptr);
    (void)grabFitted(u"control-summary-view"_s, u"scope-step"_s);
    QQuickItem *sites = find(u"sites-4"_s);
    ASSERT_NE(sites, nullptr);
    // With the progress at Scope the sites can be clicked, while the limit's value is shown but
    // not enabled yet.
    EXPECT_TRUE(sites->isEnabled());
    QQuickItem *limit = find(u"text-6-0-15"_s);
    ASSERT_NE(limit, nullptr);
    EXPECT_FALSE(limit->isEnabled());

    // Clicking a value asks to edit its step.
    QSignalSpy edits(&summary, &ControlSummaryViewModel::editValueRequested);
    // The object name ends with the text shown, so the comma belongs to it; a change in the
    // sentence's punctuation means changing the name here.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*find(u"text-0-0-Ongoing,"_s)));
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toInt(), int(Step::Duration));

    struct State {
        const char *name;
        QString sites;
        Step highlighted;
        Step progress;
        std::optional<QuorvaneOverrideMethod> unlock;
    };
    // The states range from five sites through one to none, each with a different unlock method.
    const State states[] = {
        {"access-step", u"youtube.com, reddit.com, x.com, news.ycombinator.com, example.org"_s, Step::Access,
            Step::Access, QuorvaneOverrideMethod::PartnerCode},
        {"review-no-way-out", u"youtube.com"_s, Step::Review, Step::Review, QuorvaneOverrideMethod::NoWayOut},
        {"no-sites-yet", u""_s, Step::Scope, Step::Scope, QuorvaneOverrideMethod::LongWait},
    };
    // The page stays open between states, so these pictures also depend on its bindings following
    // the changed models.
    for (const State &state : states) {
        ControlDraft next = sampleDraft(state.sites);
        next.unlockMethod = state.unlock;
        draft.setDraft(next);
        summary.setHighlightedStep(int(state.highlighted));
        summary.setProgressStep(int(state.progress));
        (void)grabFitted(u"control-summary-view"_s, QString::fromLatin1(state.name));
    }
    // An error in a QML binding only produces a warning, and the picture might still look
    // plausible, so the list is checked explicitly.
    EXPECT_EQ(harness.qmlWarnings(), QStringList());
    // The window binds to this test's view models: it goes first.
    harness.close();
}

TEST_P(EditorsRender, compactSummaryOfAControlsRow)
{
    ControlSummaryViewModel summary;
    summary.setDark(GetParam());
    summary.setCompact(true);
    summary.setFontSize(13);
    // Set by name through the meta-object: a misspelt name would not fail to compile but quietly
    // create a dynamic property.
    summary.setProperty("lineSpacing", 3);
    // The compact row takes its draft directly, without a draft model to follow.
    summary.setDraft(sampleDraft(u"youtube.com, x.com"_s));
    ASSERT_NE(harness.show(QUrl(u"qrc:/ComposerTests/qml/SummaryGallery.qml"_s),
                  {{u"summary"_s, QVariant::fromValue(&summary)}}),
        nullptr);
    (void)grabFitted(u"control-summary-view"_s, u"compact"_s);
    EXPECT_EQ(harness.qmlWarnings(), QStringList());
    harness.close();
}

TEST_P(EditorsRender, stepEditors)
{
    ControlDraft start = sampleDraft(u"youtube.com"_s);
    start.unlockMethod = QuorvaneOverrideMethod::LongWait;
    start.unlockSettings = QuorvaneOverrideSettings::timedSession(15);
    start.hardcoreMode.hardenEditing = true;
    // Allowing some time is what makes the limits card visible for the checks in the access round.
    start.accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    ControlDraftModel draft(start);
    MenuBarControlOptionRows options;
    options.setDraftModel(&draft);
    MenuBarControlInlineLimits limits(&draft);
    for (const char *editor : {"access", "unlock", "hardcore", "friction", "names"}) {
        SCOPED_TRACE(editor);
        // The page is shown afresh for each editor and closed at the end of the round; the
        // editor's name selects what it displays.
        ASSERT_NE(harness.show(QUrl(u"qrc:/ComposerTests/qml/StepEditorsGallery.qml"_s),
                      {{u"draftModel"_s, QVariant::fromValue(&draft)},
                          {u"options"_s, QVariant::fromValue(&options)}, {u"limits"_s, QVariant::fromValue(&limits)},
                          {u"editor"_s, QString::fromLatin1(editor)}}),
            nullptr);
        (void)grabFitted(u"step-editors"_s, QString::fromLatin1(editor));
        // Comparing through string_view compares the characters; comparing the two pointers would
        // not.
        if (std::string_view(editor) == "access") {
            // The limits hang under "Allow some time", above "Allow no time".
            const auto option = [&](QuorvaneControlAccessModeChoice choice) {
                // Option rows are named by the numeric values of kind and choice, so the name is
                // built from the enumerators instead of being written out.
                return find(u"option-%1-%2"_s.arg(int(MenuBarControlOptionKind::Access)).arg(int(choice)));
            };
            QQuickItem *someTime = option(QuorvaneControlAccessModeChoice::AllowSomeTime);
            QQuickItem *noTime = option(QuorvaneControlAccessModeChoice::AllowNoTime);
            QQuickItem *allowance = find(u"allowanceSettings"_s);
            // The three items are dereferenced next, so a missing one must stop the test.
            ASSERT_TRUE(someTime && noTime && allowance);
            EXPECT_TRUE(allowance->isVisible());
            // The items may have different parents, so their positions can only be compared in
            // scene coordinates.
            const QRectF card = allowance->mapRectToScene(allowance->boundingRect());
            // Allows one pixel of overlap for rounding.
            EXPECT_GE(card.top(), someTime->mapRectToScene(someTime->boundingRect()).bottom() - 1);
            EXPECT_LE(card.bottom(), noTime->mapRectToScene(noTime->boundingRect()).top());
            // Guards against a card that is visible but collapsed, which would pass both position
            // checks.
            EXPECT_GT(card.height(), 60);
        }
        harness.close();
    }
}

TEST_P(EditorsRender, difficultyAtEachStop)
{
    ControlDraftModel draft(sampleDraft(u"youtube.com"_s));
    MenuBarControlOptionRows options;
    MenuBarControlInlineLimits limits(&draft);
    // Both ends are included, so there are six stops and six pictures.
    for (int count = 0; count <= 5; ++count) {
        ControlDraft next = draft.draft();
        next.frictionStackCount = count;
        draft.setDraft(next);
        ASSERT_NE(harness.show(QUrl(u"qrc:/ComposerTests/qml/StepEditorsGallery.qml"_s),
                      {{u"draftModel"_s, QVariant::fromValue(&draft)},
                          {u"options"_s, QVariant::fromValue(&options)}, {u"limits"_s, QVariant::fromValue(&limits)}, {u"editor"_s, u"difficulty"_s}}),
            nullptr);
        settle();
        (void)harness.grab(u"friction-difficulty-control"_s, u"count-%1"_s.arg(count));
        // The interaction is tried at one stop only. From 2, a press near the right end must
        // visibly move the value, and the steps back down do not run into the lower end.
        if (count == 2) {
            // A press on the track sets the value under it; the arrow keys step it.
            QQuickItem *track = find(u"difficultyTrack"_s);
            ASSERT_NE(track, nullptr);
            const QPointF right = track->mapToScene(QPointF(track->width() - 20, track->height() / 2));
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, right.toPoint());
            EXPECT_EQ(draft.draft().frictionStackCount, 5);
            // Needs the press above, which puts the track in charge of the keys; the value steps
            // from 5 to 4.
            QTest::keyClick(&harness.window(), Qt::Key_Left);
            EXPECT_EQ(draft.draft().frictionStackCount, 4);
            // Asks the way a screen reader does: role, name, value and range have to be exposed,
            // and the decrease action must change the draft itself, from 4 to 3.
            QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(track);
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->role(), QAccessible::Slider);
            EXPECT_EQ(slider->text(QAccessible::Name), u"Difficulty"_s);
            ASSERT_NE(slider->valueInterface(), nullptr);
            EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 4);
            EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 5);
            slider->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
            EXPECT_EQ(draft.draft().frictionStackCount, 3);
            next.frictionStackCount = count;
            // Puts the draft back to this round's stop after the press, the key and the action
            // have moved it.
            draft.setDraft(next);
        }
        EXPECT_EQ(harness.qmlWarnings(), QStringList());
        harness.close();
    }
}

TEST_P(EditorsRender, dateAndDurationPills)
{
    // A fixed date, the UTC zone and an explicit locale make the month grid the same on any
    // machine and any day.
    const QDateTime minimum(QDate(2026, 3, 5), QTime(15, 0), QTimeZone::utc());
    MenuBarDatePillModel datePill(Calendar(QTimeZone::utc()), QLocale(QLocale::English, QLocale::UnitedStates));
    datePill.setProperty("title", u"Date"_s);
    datePill.setProperty("isDark", GetParam());
    datePill.setMinimumDate(minimum);
    // Four days after the minimum is 9 March, so the selection and the earliest allowed day can be
    // told apart in the grid.
    datePill.setSelection(minimum.addDays(4));
    // The edit signal is wired back to the setter, so a date picked in the pill becomes its
    // selection, as an owner accepting the edit would do.
    QObject::connect(&datePill, &MenuBarDatePillModel::selectionEdited, &datePill, &MenuBarDatePillModel::setSelection);
    MenuBarDurationPillModel durationPill;
    durationPill.setCount(3);
    durationPill.setUnitIndex(1);
    ASSERT_NE(harness.show(QUrl(u"qrc:/ComposerTests/qml/PillsGallery.qml"_s),
                  {{u"datePill"_s, QVariant::fromValue(&datePill)},
                      {u"durationPill"_s, QVariant::fromValue(&durationPill)}}),
        nullptr);
    settle();
    (void)harness.grab(u"date-duration-pills"_s, u"closed"_s);
    QQuickItem *date = find(u"datePillDate"_s);
    ASSERT_NE(date, nullptr);
    // Pressing the date opens the month grid, which the second picture shows.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, harness.centreOf(*date));
    settle();
    (void)harness.grab(u"date-duration-pills"_s, u"month-grid"_s);
    EXPECT_EQ(harness.qmlWarnings(), QStringList());
    harness.close();
}

// Runs each test for false and true. The suffix becomes part of the test's name, where googletest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, EditorsRender, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace quorvane
