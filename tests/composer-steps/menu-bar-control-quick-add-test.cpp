/*
 * Checks that websites can be added to a control that is already stored, both through the
 * quick-add page's view model and straight through the runtime's control editing. Each test stores
 * a control with the fixture, then edits a page opened on a copy of it or calls
 * quickAddWebsiteControl, and compares signals, error text and the stored control. The page's
 * scope step edits the site list; save() hands that list to the runtime and reports through saved
 * and savedControlId or through an error message. The fixture's m_store lies beneath both paths,
 * so its failure switch and write counter steer and observe them.
 */
#include "composer-steps-test-support.h"

#include "composer-steps/menu-bar-control-quick-add-view-model.h"

#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "focus-runtime/quick-add/mac-quick-add-error.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

class QuickAdd : public ComposerStepsFixture {};

TEST_F(QuickAdd, addsSitesToTheStoredControlWithItsOldSitesLocked)
{
    const Control control = storeControl(u"news.example\nvideo.example"_s);
    MenuBarControlQuickAddViewModel page(runtime(), m_scheduler, control);
    EXPECT_EQ(page.siteInput(), u"news.example\nvideo.example"_s);
    // On opening, the list still equals the stored one, so there is nothing to save.
    EXPECT_FALSE(page.isSaveEnabled());
    for (const MenuBarScopeSite &chip : page.scopeStep()->chips())
        EXPECT_FALSE(chip.isRemovable) << chip.domain.toStdString();
    EXPECT_TRUE(page.scopeStep()->visibleRecentSites().isEmpty());

    // The spy starts after construction and counts the flips alone: true on adding, false on
    // removing, true on adding again.
    QSignalSpy enabled(&page, &MenuBarControlQuickAddViewModel::isSaveEnabledChanged);
    // Scheme, www, capital and path are stripped on adding, which is why the site can be removed
    // as shop.example below.
    page.scopeStep()->setPendingSite(u"https://www.Shop.example/cart"_s);
    page.scopeStep()->addPendingSite();
    EXPECT_TRUE(page.isSaveEnabled());
    // A site added on this page is not locked, and taking it out brings the list back to the
    // stored one.
    page.scopeStep()->removeSite(u"shop.example"_s);
    EXPECT_FALSE(page.isSaveEnabled());
    page.scopeStep()->setPendingSite(u"shop.example"_s);
    page.scopeStep()->addPendingSite();
    EXPECT_EQ(enabled.count(), 3);

    QSignalSpy saved(&page, &MenuBarControlQuickAddViewModel::saved);
    QSignalSpy savedId(&page, &MenuBarControlQuickAddViewModel::savedControlId);
    page.save();
    ASSERT_EQ(saved.count(), 1);
    const auto stored = saved.at(0).at(0).value<Control>();
    EXPECT_EQ(domainsOf(stored.sites), (QStringList {u"news.example"_s, u"video.example"_s, u"shop.example"_s}));
    EXPECT_TRUE(saved.at(0).at(1).toBool());
    ASSERT_EQ(savedId.count(), 1);
    EXPECT_EQ(savedId.at(0).at(0).toString(), control.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(page.hasErrorMessage());

    // Only the sites changed, and the change is stored.
    const std::optional<Control> live = storedControl(control.id);
    // The next check dereferences the optional, so an absent control has to end the test here.
    ASSERT_TRUE(live);
    EXPECT_EQ(*live, stored);
    // Swapping only the sites into a copy of the original makes the equality fail if the save
    // altered another compared field.
    Control expected = control;
    expected.sites = stored.sites;
    EXPECT_EQ(stored, expected);
}

TEST_F(QuickAdd, aHardenedControlCanOnlyGrowStricterAndNeedsNoProtectionStep)
{
    QuorvaneHardcoreMode hardened = QuorvaneHardcoreMode::disabled();
    hardened.hardenEditing = true;
    const Control control = storeControl(u"news.example"_s, hardened);
    // Precondition of the test: the control really asks for protection before an ordinary edit, so
    // the quick add below gets through despite it.
    ASSERT_TRUE(FocusRuntimeControlProtection::editRequirement(control, m_scheduler.now(), Calendar::system()));

    // The list must repeat the old site to keep it; shop.example is passed twice and stored once.
    const Control stored
        = runtime().controlEditing().quickAddWebsiteControl(control.id, {WebsiteTarget::fromDomain(u"news.example"_s),
                                                           WebsiteTarget::fromDomain(u"shop.example"_s),
                                                           WebsiteTarget::fromDomain(u"shop.example"_s)});
    EXPECT_EQ(domainsOf(stored.sites), (QStringList {u"news.example"_s, u"shop.example"_s}));
    EXPECT_EQ(stored.hardcoreMode(), control.hardcoreMode());
    EXPECT_EQ(stored.openingRule, control.openingRule);
}

TEST_F(QuickAdd, refusalsShowTheirOwnReasonAndKeepTheTypedSites)
{
    const Control control = storeControl(u"news.example"_s);
    // A second control serves the deletion case, so that the first one survives for the other
    // rounds and the final check.
    const Control other = storeControl(u"video.example"_s);
    constexpr struct {
        const char *name;
        const char16_t *message;
    } cases[] = {
        {"deleted_meanwhile", u"This control no longer exists."},
        {"site_refused_by_the_runtime", u"Enter a valid website outside Quorvane's own domains."},
        {"store_failed", u"Changes couldn\u2019t be saved. Try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        Control opened = name == "deleted_meanwhile" ? other : control;
        if (name == "deleted_meanwhile") {
            ASSERT_TRUE(runtime().controlEditing().deleteControl(other.id));
        }
        // The site is slipped into the copy the page opens on, because the scope step would refuse
        // it when typed; the refusal then has to come from save().
        if (name == "site_refused_by_the_runtime") {
            opened.sites.append(WebsiteTarget::fromDomain(u"app.quorvane.app"_s));
        }
        m_store->failsWrites = name == "store_failed";
        MenuBarControlQuickAddViewModel page(runtime(), m_scheduler, opened);
        page.scopeStep()->setPendingSite(u"shop.example"_s);
        page.scopeStep()->addPendingSite();
        // Taken after shop.example was added, so the comparison after the failed save covers the
        // user's new entry too.
        const QString typed = page.siteInput();
        QSignalSpy saved(&page, &MenuBarControlQuickAddViewModel::saved);
        page.save();
        EXPECT_EQ(page.errorMessage(), QString::fromUtf16(c.message));
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(page.siteInput(), typed);
        m_store->failsWrites = false;
    }
    // Three refused saves later, the store still holds the one original site.
    ASSERT_TRUE(storedControl(control.id));
    EXPECT_EQ(domainsOf(storedControl(control.id)->sites), (QStringList {u"news.example"_s}));
}

TEST_F(QuickAdd, anUnchangedListStoresNothingAndCancelOnlyReports)
{
    Control control = storeControl(u"news.example"_s);
    // Read after storeControl, so that whatever storing wrote stays out of the comparison.
    const int writes = m_store->writeCount;
    EXPECT_EQ(runtime().controlEditing().quickAddWebsiteControl(control.id, control.sites), control);
    EXPECT_EQ(m_store->writeCount, writes);

    MenuBarControlQuickAddViewModel page(runtime(), m_scheduler, control);
    QSignalSpy cancelled(&page, &MenuBarControlQuickAddViewModel::cancelled);
    page.cancel();
    EXPECT_EQ(cancelled.count(), 1);
}

} // namespace
} // namespace quorvane
