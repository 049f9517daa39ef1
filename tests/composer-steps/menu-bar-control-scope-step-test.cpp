/*
 * Covers the step that builds a control's website list: typing an entry, adding a recent site, and
 * removing a chip. Entries pass from the pending field through normalisation and the refusal rules
 * into the draft's siteInput, a text with one domain per line, from which the chips are derived. A
 * refused entry leaves that text alone and shows a message until the entry is edited. Locked and
 * recent sites are given at construction, so tests that need them build a second step over the
 * same draft.
 */
#include "composer-steps-test-support.h"

#include "composer-steps/menu-bar-control-scope-step.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Compared word for word, so a change to the wording shown to the user has to be made here as
// well.
constexpr auto invalid = u"Enter a valid domain, such as example.com.";
constexpr auto ownWebsite = u"Quorvane\u2019s website can\u2019t be added to a control.";
constexpr auto duplicate = u"This website is already included.";

class ScopeStep : public ComposerStepsFixture {
protected:
    // Declared before the step, which takes its address: members are built in this order and
    // destroyed in reverse. One site is already in the list, so that duplicates can be refused.
    ControlDraftModel draft {[] {
        ControlDraft value = ControlDraft::initDefault();
        value.siteInput = u"news.example"_s;
        return value;
    }()};
    MenuBarControlScopeStep step {&draft, {}, {}, m_scheduler};
};

TEST_F(ScopeStep, typedEntriesBecomeNormalisedDomainsOrTheirExactRefusal)
{
    // Exactly one of added and refusal is set in each row. Own domains are matched by whole
    // labels: app.quorvane.app is refused while notquorvane.app passes. An international name is
    // taken only in its xn-- form, and the field accepts one domain at a time, so "a.com, b.com"
    // is refused.
    constexpr struct {
        const char16_t *typed;
        const char16_t *added;
        const char16_t *refusal;
    } cases[] = {
        {u"https://WWW.Example.com/path?q=1#top", u"example.com", nullptr},
        {u"www.example.org", u"example.org", nullptr},
        {u"EXAMPLE.NET", u"example.net", nullptr},
        {u"example.com/some/page", u"example.com", nullptr},
        {u"xn--bcher-kva.de", u"xn--bcher-kva.de", nullptr},
        {u"notquorvane.app", u"notquorvane.app", nullptr},
        {u"news.example", nullptr, duplicate},
        {u"https://www.news.example/", nullptr, duplicate},
        {u"quorvane.app", nullptr, ownWebsite},
        {u"https://www.app.quorvane.app/x", nullptr, ownWebsite},
        {u"bücher.de", nullptr, invalid},
        {u"a.com, b.com", nullptr, invalid},
        {u"localhost", nullptr, invalid},
        {u"example.c", nullptr, invalid},
        {u"-bad.com", nullptr, invalid},
        {u"exa mple.com", nullptr, invalid},
        {u"", nullptr, invalid},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ControlDraft reset = draft.draft();
        // An accepted case leaves a second line in the draft, which would spoil the exact text
        // expected in the next round.
        reset.siteInput = u"news.example"_s;
        draft.setDraft(reset);
        step.setPendingSite(typed);
        step.addPendingSite();
        if (c.added) {
            EXPECT_FALSE(step.hasValidationMessage());
            EXPECT_EQ(draft.draft().siteInput, u"news.example\n"_s + QString::fromUtf16(c.added));
            EXPECT_EQ(step.pendingSite(), QString());
            // The emptied field keeps the cursor, so the next site can be typed straight away.
            EXPECT_TRUE(step.isInputFocused());
        } else {
            EXPECT_EQ(step.validationMessage(), QString::fromUtf16(c.refusal));
            EXPECT_EQ(draft.draft().siteInput, u"news.example"_s);
            // The refused text stays in the field for the user to correct.
            EXPECT_EQ(step.pendingSite(), typed);
        }
    }
}

TEST_F(ScopeStep, aRefusalStaysUntilTheEntryIsEdited)
{
    QSignalSpy messages(&step, &MenuBarControlScopeStep::validationMessageChanged);
    step.setPendingSite(u"news.example"_s);
    EXPECT_TRUE(step.isAddDisabled() == false);
    step.addPendingSite();
    EXPECT_EQ(step.validationMessage(), QString::fromUtf16(duplicate));
    // The same refusal again leaves the message unchanged, so no second signal is sent.
    step.addPendingSite();
    EXPECT_EQ(messages.count(), 1);
    step.setPendingSite(u"news.example."_s);
    EXPECT_FALSE(step.hasValidationMessage());
    EXPECT_EQ(messages.count(), 2);

    // Whitespace alone counts as empty for the Add button.
    step.setPendingSite(u" \n "_s);
    EXPECT_TRUE(step.isAddDisabled());
}

TEST_F(ScopeStep, removingAChipDropsEveryLineOfThatDomainAndRewritesTheList)
{
    ControlDraft value = draft.draft();
    value.siteInput = u"Example.com, news.example\nwww.example.com\n???"_s;
    draft.setDraft(value);
    QSignalSpy sites(&step, &MenuBarControlScopeStep::sitesChanged);
    step.removeSite(u"example.com"_s);
    EXPECT_EQ(draft.draft().siteInput, u"news.example"_s);
    // Two entries vanish in one change, so listeners are told once.
    EXPECT_EQ(sites.count(), 1);
    ASSERT_EQ(step.chips().size(), 1);
    EXPECT_EQ(step.chips().constFirst().actionAccessibleName, u"Remove news.example"_s);
}

TEST_F(ScopeStep, recentSitesLeaveOutChosenAndOwnDomainsAndAddWithoutTouchingTheEntry)
{
    // news.example is already chosen and quorvane.app is an own domain, which leaves two of the
    // four to offer.
    const QList<WebsiteTarget> recent {WebsiteTarget::fromDomain(u"news.example"_s),
        WebsiteTarget::fromDomain(u"quorvane.app"_s), WebsiteTarget::fromDomain(u"video.example"_s),
        WebsiteTarget::fromDomain(u"shop.example"_s)};
    MenuBarControlScopeStep withRecent(&draft, {}, recent, m_scheduler);
    withRecent.setPendingSite(u"half typed"_s);
    QStringList offered;
    for (const MenuBarScopeSite &site : withRecent.visibleRecentSites())
        offered.append(site.actionAccessibleName);
    EXPECT_EQ(offered, (QStringList {u"Add video.example"_s, u"Add shop.example"_s}));

    withRecent.addRecentSite(u"video.example"_s);
    // Repeating a site or passing an own domain is ignored without a message, even when the caller
    // bypasses the offered list.
    withRecent.addRecentSite(u"video.example"_s);
    withRecent.addRecentSite(u"quorvane.app"_s);
    EXPECT_EQ(draft.draft().siteInput, u"news.example\nvideo.example"_s);
    EXPECT_EQ(withRecent.pendingSite(), u"half typed"_s);
    withRecent.addRecentSite(u"shop.example"_s);
    EXPECT_TRUE(withRecent.visibleRecentSites().isEmpty());
}

TEST_F(ScopeStep, lockedSitesHaveNoRemoveButtonAndCannotBeRemoved)
{
    MenuBarControlScopeStep locked(&draft, {u"news.example"_s}, {}, m_scheduler);
    ASSERT_EQ(locked.chips().size(), 1);
    EXPECT_FALSE(locked.chips().constFirst().isRemovable);
    // Calls the removal directly: the lock must hold in the step itself, not merely through the
    // absent button.
    locked.removeSite(u"news.example"_s);
    EXPECT_EQ(draft.draft().siteInput, u"news.example"_s);
}

TEST_F(ScopeStep, theFieldTakesTheCursorAMomentAfterTheStepAppears)
{
    QSignalSpy focus(&step, &MenuBarControlScopeStep::isInputFocusedChanged);
    step.appear();
    // The scheduler's clock moves only by these calls. The cursor arrives after more than 0.11 and
    // at most 0.13 seconds.
    m_scheduler.advance(0.11);
    EXPECT_FALSE(step.isInputFocused());
    m_scheduler.advance(0.02);
    EXPECT_TRUE(step.isInputFocused());
    EXPECT_EQ(focus.count(), 1);
}

} // namespace
} // namespace quorvane
