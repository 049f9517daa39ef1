/*
 * Exercises adding websites to an existing control: the domain syntax check, the merge into the
 * control's site list, and the errors. The control is looked up first, then the websites are
 * validated, and only then are new ones appended to the returned control. One bad website rejects
 * the entire input, so callers get either a complete result or an exception.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/quick-add/mac-quick-add-error.h"
#include "focus-runtime/quick-add/website-quick-add.h"

#include "control-model/draft/control-validation-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// The two controls hold different sites, which lets the tests tell a duplicate within the edited
// control from a domain used by the other one.
QList<Control> controls()
{
    return {control(firstID, {u"news.example"_s}, someTime(30, 10), Date {7.0e8}),
        control(secondID, {u"video.example"_s}, someTime(30, 10), Date {7.0e8})};
}

WebsiteTarget target(const QString &domain, const QString &displayName = {})
{
    return WebsiteTarget {.domain = domain, .displayName = displayName.isEmpty() ? domain : displayName};
}

TEST(WebsiteQuickAdd, domainRuleTable)
{
    // A domain needs at least two labels, and the last must have two characters or more. Labels
    // hold 1 to 63 characters, so 63 letters pass and 64 fail, and they may not begin or end with
    // a hyphen. Non-ASCII letters and combining marks count as valid, as do digits alone. A
    // trailing dot fails because it leaves an empty label.
    const struct {
        QString domain;
        bool valid;
    } cases[] = {
        {u"example.com"_s, true},
        {u"sub.example.co"_s, true},
        {u"my-site.example"_s, true},
        {u"bücher.example"_s, true},
        {u"例え.テスト"_s, true},
        {u"cafe\u0301.example"_s, true},
        {u"123.45"_s, true},
        {QString(63, u'a') + u".com"_s, true},
        {u"example"_s, false},
        {u"example.c"_s, false},
        {u"-example.com"_s, false},
        {u"example-.com"_s, false},
        {u"exa_mple.com"_s, false},
        {u"example..com"_s, false},
        {u".example.com"_s, false},
        {u"example.com."_s, false},
        {u"ex ample.com"_s, false},
        {u""_s, false},
        {QString(64, u'a') + u".com"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        EXPECT_EQ(WebsiteQuickAdd::isValidWebsiteDomain(c.domain), c.valid);
    }
}

TEST(WebsiteQuickAdd, appendsNewDomainsInInputOrderOnce)
{
    // The first mention of a domain wins, including its display name, so Clips twice is dropped.
    // The site news.example is already in this control, while video.example belongs only to the
    // other control and is therefore still added.
    const Control added = WebsiteQuickAdd::controlAddingWebsites(controls(), firstID,
        {target(u"clips.example"_s, u"Clips"_s), target(u"news.example"_s, u"News again"_s),
            target(u"clips.example"_s, u"Clips twice"_s), target(u"video.example"_s)});
    Control expected = controls().first();
    expected.sites.append(target(u"clips.example"_s, u"Clips"_s));
    expected.sites.append(target(u"video.example"_s));
    EXPECT_EQ(added, expected);
}

TEST(WebsiteQuickAdd, nothingNewLeavesTheControlEqual)
{
    EXPECT_EQ(WebsiteQuickAdd::controlAddingWebsites(controls(), firstID, {}), controls().first());
    // A domain already present is skipped even with another display name; adding never renames a
    // stored site.
    EXPECT_EQ(
        WebsiteQuickAdd::controlAddingWebsites(controls(), secondID, {target(u"video.example"_s, u"Other name"_s)}),
        controls().last());
}

TEST(WebsiteQuickAdd, refusesTheWholeInputForOneBadWebsite)
{
    const struct {
        const char *name;
        QList<WebsiteTarget> targets;
    } cases[] = {
        {"one invalid among valid ones", {target(u"clips.example"_s), target(u"exa_mple.com"_s)}},
        {"the product's website", {target(u"quorvane.app"_s)}},
        {"a subdomain of the product's website", {target(u"clips.example"_s), target(u"blog.quorvane.app"_s)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = errorOf<MacQuickAddError>(
            [&] { (void)WebsiteQuickAdd::controlAddingWebsites(controls(), firstID, c.targets); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), MacQuickAddError::Case::InvalidWebsite);
        EXPECT_EQ(error->message(), u"Enter a valid website outside Quorvane's own domains."_s);
    }
    // The own-domain rule works on whole labels: notquorvane.app merely ends with the same text,
    // so it joins the one existing site and makes 2.
    EXPECT_EQ(
        WebsiteQuickAdd::controlAddingWebsites(controls(), firstID, {target(u"notquorvane.app"_s)}).sites.size(), 2);
}

// Both the control ID and the website are wrong here, so the error type reveals that the lookup
// comes first.
TEST(WebsiteQuickAdd, aControlThatIsGoneIsReportedBeforeTheWebsites)
{
    const auto error = errorOf<ControlValidationError>([&] {
        (void)WebsiteQuickAdd::controlAddingWebsites(
            controls(), uuid(u"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), {target(u"exa_mple.com"_s)});
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorCase(), ControlValidationError::Case::MissingStoredControl);
    EXPECT_EQ(error->message(), u"This control no longer exists."_s);
}

} // namespace
} // namespace quorvane
