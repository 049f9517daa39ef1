/*
 * Checks what each tray route shows and how routes compare. A table pairs routes with their
 * expected title, symbol, copy and footer, and one parameterized test runs once per row, comparing
 * the route's own answers first and then the explainer built from it. A row without a footer
 * expects no explainer at all. A second table covers equality in both directions, including
 * payloads such as controls, failures and shared previews.
 */
#include "views-base/menu-bar-popup-tray-route.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Route = MenuBarPopupTrayRoute;
using Footer = MenuBarPopupExplainer::Footer;

// Holds bare pointers, so both halves must point at text that outlives the table; string literals
// do. They become QString only when compared.
struct Paragraph {
    const char16_t *lead;
    const char16_t *explanation;
};

struct RouteCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char *name;
    Route route;
    const char16_t *title;
    const char16_t *systemImage;
    std::vector<Paragraph> paragraphs;
    /// The explainer body's footer; none for the trays with bodies of their own.
    std::optional<Footer> footer;
};

// Four rows expect this same paragraph: both challenge trays, the controls explainer and account
// deletion. Changing it changes the expectation for all of them.
const std::vector<Paragraph> controlCopy {
    {u"A control is a boundary you set on apps or websites", u"to help you use your screen time more intentionally."}};

// The id is fixed rather than generated so that separate calls give equal controls, which the
// equality rows below depend on.
Control sampleControl()
{
    Control control;
    control.id = QUuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f"_s);
    control.name = u"Evenings"_s;
    return control;
}

/// Every route with what it shows, the copy exactly as the app words it.
const std::vector<RouteCase> &routeCases()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Text is compared exactly: the streak copy has a curly apostrophe in "don’t" while the
    // XP copy has a straight one in "you've", and the two are not interchangeable. Adjacent
    // literals join with nothing between them, so the trailing space on a split line is part of
    // the copy.
    static const std::vector<RouteCase> cases {
        {"dailyRecapInfoStreak", Route::dailyRecapInfo(MenuBarDailyRecapStep::Streak), u"Keep your promise",
            u"flame.fill",
            {{u"Scheduled days count.",
                 u"Your streak grows whenever at least one Control is scheduled and you don’t use an Override."},
                {u"Never miss twice.",
                    u"One missed scheduled day puts you in Grace. Keep your promise on the next scheduled day and "
                    u"your streak continues; miss again and it resets."},
                {u"Your streak only counts scheduled days.",
                    u"If your Controls are active but not scheduled today, your streak stays safe until the next "
                    u"scheduled day."}},
            Footer::GotIt},
        {"dailyRecapInfoXp", Route::dailyRecapInfo(MenuBarDailyRecapStep::Xp), u"XP rewards progress", u"sparkles",
            {{u"Earn XP every day.", u"Your finalized Daily Score is added to your XP total after the day ends."},
                {u"Consistency compounds.", u"Each Controlled day adds to the progress you've already made."}},
            Footer::GotIt},
        {"controlChallenge", Route::controlChallenge(sampleControl()), u"What is a control?", u"person.2.wave.2.fill",
            controlCopy, std::nullopt},
        {"controlChallengeImportError",
            Route::controlChallengeImportError({u"This challenge is no longer available."_s, false}),
            u"What is a control?", u"person.2.slash", controlCopy, std::nullopt},
        {"controlsInfo", Route::controlsInfo(), u"What is a control?", u"lock.square.stack.fill", controlCopy,
            Footer::GotIt},
        {"socialLink", Route::socialLink(), u"Invite your friends", u"person.2.fill",
            {{u"Accountability helps you follow through.",
                 u"Connect with friends or family who want to protect their attention too."},
                {u"Make progress visible.", u"Compare XP and streaks, and help each other stay on track."}},
            Footer::InviteLink},
        {"quitConfirmation", Route::quitConfirmation(), u"Quit Quorvane?", u"power",
            {{u"Monitoring stops when Quorvane closes.",
                u"Your controlled targets won't be monitored until you open the app again."}},
            Footer::QuitButtons},
        {"accountDeletion", Route::accountDeletion(), u"Delete account", u"trash.fill", controlCopy, std::nullopt},
        {"accessInfo", Route::accessInfo(), u"How strict?", u"slider.horizontal.3",
            {{u"Allow some time.",
                 u"Start sessions up to your limit. Add Friction before opening; pause and decide whether to "
                 u"continue."},
                {u"Allow no time.",
                    u"Block websites while this Control applies. Your Override determines whether you get extra "
                    u"time."},
                {u"Hardcore mode adds protection.",
                    u"Make it harder to edit or delete this Control, or disable its protection."}},
            Footer::GotIt},
        {"frictionInfo", Route::frictionInfo(), u"Friction", u"hourglass",
            {{u"A deliberate pause.", u"Friction asks you to complete a short step before an allowed session starts."},
                {u"Build awareness.",
                    u"It gives you a moment to decide whether opening the app still supports your intention."}},
            Footer::GotIt},
        {"overrideInfo", Route::overrideInfo(), u"Override", u"lock.open.fill",
            {{u"Once your daily time runs out.", u"Override lets you regain access beyond your set limit."},
                {u"Using an Override breaks your commitment.",
                    u"It records a missed day and lowers your daily score. One miss enters Grace; another before a "
                    u"Controlled day resets your streak."}},
            Footer::GotIt},
        {"hardcoreInfo", Route::hardcoreInfo(), u"Hardcore mode", u"shield.lefthalf.filled",
            {{u"Extra protection, all the time.",
                 u"Harden editing requires your chosen Override method before editing or deleting this control. "
                 u"Harden quitting requires authorization before quitting Quorvane, signing out, turning off browser "
                 u"blocking, or pausing monitoring. Every current control with Harden quitting must be authorized, "
                 u"even outside its Schedule. Authorization lasts one hour and does not change your streak or grant "
                 u"target access. Force Quit, process termination, crashes, and shutdown stay outside this "
                 u"protection."},
                {u"Life happens.",
                    u"Using an Override to update a control won’t break your streak—it simply adds friction to help "
                    u"you stay committed instead of giving in to impulse."}},
            Footer::GotIt},
    };
    return cases;
}

class TrayRoutes : public ::testing::TestWithParam<RouteCase> { };

// Runs once per table row. Title, symbol and paragraphs are checked for each route, including
// those with no explainer; the explainer checks follow only where the row names a footer.
TEST_P(TrayRoutes, titleSymbolParagraphsAndBody)
{
    const RouteCase &c = GetParam();
    EXPECT_EQ(c.route.title(), QString::fromUtf16(c.title));
    EXPECT_EQ(c.route.systemImage(), QString::fromUtf16(c.systemImage));
    QList<QuorvaneExplainerParagraph> expected;
    for (const Paragraph &p : c.paragraphs)
        expected.append({QString::fromUtf16(p.lead), QString::fromUtf16(p.explanation)});
    const QList<QuorvaneExplainerParagraph> paragraphs = c.route.explainerParagraphs();
    // A fatal check, because the loop indexes both lists by the expected size and a shorter result
    // would be read past its end.
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Adds the paragraph's index to a failure message, since the two comparisons below look
        // the same for each pass.
        SCOPED_TRACE(i);
        EXPECT_EQ(paragraphs.at(i).lead, expected.at(i).lead);
        EXPECT_EQ(paragraphs.at(i).explanation, expected.at(i).explanation);
    }

    const std::optional<MenuBarPopupExplainer> explainer = c.route.explainer();
    // The footer column doubles as the switch for both optionals: they must hold a value exactly
    // when the row has a footer. For socialLink both are expected, for accountDeletion neither.
    EXPECT_EQ(c.route.explainerRoute().has_value(), c.footer.has_value());
    EXPECT_EQ(explainer.has_value(), c.footer.has_value());
    // Rows without a footer expect empty optionals, so they leave before the dereferences below.
    if (!c.footer)
        return;
    // The explainer route is the same route again, and the explainer repeats that route's title,
    // symbol and paragraphs, so the two sources of text cannot drift apart unnoticed.
    EXPECT_EQ(*c.route.explainerRoute(), c.route);
    EXPECT_EQ(explainer->title, c.route.title());
    EXPECT_EQ(explainer->systemImage, c.route.systemImage());
    EXPECT_EQ(explainer->paragraphs, paragraphs);
    EXPECT_EQ(explainer->footer, *c.footer);
    // Only the controls explainer expects an inverted icon. The check goes by kind because the
    // challenge trays share its title and copy; another route with an inverted icon would need
    // this line widened.
    EXPECT_EQ(explainer->hasInvertedIcon, c.route.kind() == Route::Kind::ControlsInfo);
}

// Names each instance after its row, for example
// Routes/TrayRoutes.titleSymbolParagraphsAndBody/socialLink, so a failing route can be filtered
// and rerun by name.
INSTANTIATE_TEST_SUITE_P(Routes, TrayRoutes, ::testing::ValuesIn(routeCases()),
    [](const auto &info) { return std::string(info.param.name); });

/// Stands for a shared challenge preview: routes compare only which preview they share.
std::shared_ptr<const QuorvaneControlChallengePreview> samplePreview(const std::shared_ptr<int> &owner)
{
    // Uses the aliasing constructor: the result shares ownership of the int but exposes its
    // address under the preview type. There is no preview object behind it, so it may be compared
    // but must not be dereferenced.
    return {owner, static_cast<const QuorvaneControlChallengePreview *>(static_cast<const void *>(owner.get()))};
}

TEST(TrayRouteEquality, sameCaseAndPayloadOnly)
{
    // One owner serves the whole table, so separate samplePreview calls give the same address.
    // That is what makes the sharedPreview row equal.
    const auto owner = std::make_shared<int>(0);
    Control edited = sampleControl();
    // Keeps the id and changes only the name, so the editedControl row fails if routes compare
    // controls by id alone.
    edited.name = u"Mornings"_s;
    // Each row pairs two separately built routes, so an equal result comes from their contents and
    // not from being the same object. The unequal rows with matching kinds change a single thing:
    // the step, the preview, the control's name or the retry flag.
    const struct {
        const char *name;
        Route a;
        Route b;
        bool isEqual;
    } cases[] = {
        {"sameStep", Route::dailyRecapInfo(MenuBarDailyRecapStep::Xp), Route::dailyRecapInfo(MenuBarDailyRecapStep::Xp),
            true},
        {"otherStep", Route::dailyRecapInfo(MenuBarDailyRecapStep::Streak),
            Route::dailyRecapInfo(MenuBarDailyRecapStep::Xp), false},
        {"equalControlsNoPreviews", Route::controlChallenge(sampleControl()), Route::controlChallenge(sampleControl()),
            true},
        {"onlyOneWithAPreview", Route::controlChallenge(sampleControl(), samplePreview(owner)),
            Route::controlChallenge(sampleControl()), false},
        {"sharedPreview", Route::controlChallenge(sampleControl(), samplePreview(owner)),
            Route::controlChallenge(sampleControl(), samplePreview(owner)), true},
        {"editedControl", Route::controlChallenge(sampleControl()), Route::controlChallenge(edited), false},
        {"sameFailure", Route::controlChallengeImportError({u"Gone."_s, true}),
            Route::controlChallengeImportError({u"Gone."_s, true}), true},
        {"otherRetryFlag", Route::controlChallengeImportError({u"Gone."_s, true}),
            Route::controlChallengeImportError({u"Gone."_s, false}), false},
        {"otherCase", Route::controlsInfo(), Route::accessInfo(), false},
        {"sameCase", Route::quitConfirmation(), Route::quitConfirmation(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.isEqual);
        // Repeats the comparison with the sides swapped, which matters for onlyOneWithAPreview,
        // where just one side holds a pointer.
        EXPECT_EQ(c.b == c.a, c.isEqual);
    }
}

} // namespace
} // namespace quorvane
