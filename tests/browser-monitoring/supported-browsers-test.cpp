/*
 * Checks the value types that describe a supported browser, its automation status, its setup issue
 * and its tabs, without starting a runtime. Most tests walk a table of cases and put the current
 * row into SCOPED_TRACE, so a failure names the input that broke. The surface() helper builds the
 * browser surfaces from which setup issues, toggle states and identity are derived. The address
 * test goes through the JSON decoder and, for accepted input, back out again. The tests share no
 * mutable state, so their order does not matter.
 */
#include "browser-monitoring-test-support.h"

#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "browser-monitoring/browsers/browser-setup-issue.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-monitoring/tabs/browser-tab-row.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::json;

using Status = BrowserAutomationStatus;

// Matching is exact and case-sensitive: "com.google.Chrome" gives Chrome, while
// "com.google.chrome" gives nothing.
TEST(SupportedBrowser, onlyExactBundleIdentifiersNameABrowser)
{
    // QList equality covers order as well as content, so adding, removing or moving a case fails
    // here. The table below does not follow allCases() by itself, so a new browser needs its own
    // row there too.
    EXPECT_EQ(allCases<SupportedBrowser>(),
        (QList {SupportedBrowser::GoogleChrome, SupportedBrowser::Safari, SupportedBrowser::MicrosoftEdge,
            SupportedBrowser::Brave, SupportedBrowser::Opera}));
    const struct {
        const char16_t *identifier;
        std::optional<SupportedBrowser> browser;
        const char16_t *shortName;
    } cases[] = {
        {u"com.google.Chrome", SupportedBrowser::GoogleChrome, u"Chrome"},
        {u"com.apple.Safari", SupportedBrowser::Safari, u"Safari"},
        {u"com.microsoft.edgemac", SupportedBrowser::MicrosoftEdge, u"Edge"},
        {u"com.brave.Browser", SupportedBrowser::Brave, u"Brave"},
        {u"com.operasoftware.Opera", SupportedBrowser::Opera, u"Opera"},
        {u"com.google.chrome", std::nullopt, nullptr},
        {u"org.mozilla.firefox", std::nullopt, nullptr},
        {u"", std::nullopt, nullptr},
    };
    for (const auto &c : cases) {
        const QString identifier = QString::fromUtf16(c.identifier);
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_EQ(supportedBrowserFromBundleIdentifier(identifier), c.browser);
        EXPECT_EQ(matchingSupportedBrowser(identifier), c.browser);
        // Dereferencing an empty optional is undefined, so rows that expect no browser stop after
        // the two lookups.
        if (c.browser) {
            EXPECT_EQ(shortName(*c.browser), QString::fromUtf16(c.shortName));
            // Set equality holds each browser to exactly one identifier; a second one for the same
            // browser would fail here.
            EXPECT_EQ(bundleIdentifiers(*c.browser), QSet<QString> {identifier});
            // A browser is encoded as its bare identifier in quotes, the same text that the lookup
            // accepts.
            EXPECT_EQ(dumpJson(Json(*c.browser)), '"' + identifier.toStdString() + '"');
        }
    }
    EXPECT_EQ(matchingSupportedBrowser(std::nullopt), std::nullopt);
    // Decoding is as strict about case as the lookup and throws instead of yielding an empty
    // value.
    EXPECT_THROW((void)decodeValue<SupportedBrowser>(json(R"("com.google.chrome")")), DecodingError);
}

// Installation is a separate input and is not derived from the status, so a row about a missing
// browser has to pass false itself. Leaving the default with BrowserNotInstalled builds a surface
// whose two fields disagree.
BrowserInstrumentSurface surface(SupportedBrowser browser, Status status, bool isInstalled = true)
{
    return BrowserInstrumentSurface {.browser = browser, .status = status, .isInstalled = isInstalled};
}

// Only surfaces whose identifier is in the included set count, and one authorised browser among
// them is enough for no issue at all. For example, Chrome authorised and Safari denied gives
// nothing when both are included, but an authorised Chrome outside the set does not help a Safari
// that is not running.
TEST(BrowserSetupIssue, firstBlockingReasonAmongIncludedBrowsers)
{
    const QString chrome = bundleIdentifier(SupportedBrowser::GoogleChrome);
    const QString safari = bundleIdentifier(SupportedBrowser::Safari);
    const QString edge = bundleIdentifier(SupportedBrowser::MicrosoftEdge);
    // In "consent before unknown" the unknown surface comes first, yet the result is
    // PermissionNeeded from the second one, so list position does not decide there. Likewise a
    // missing Chrome listed first does not hide what an installed Safari reports.
    const struct {
        const char *name;
        QList<BrowserInstrumentSurface> surfaces;
        QSet<QString> included;
        std::optional<BrowserSetupIssue> issue;
    } cases[] = {
        {"nothing supported included", {surface(SupportedBrowser::GoogleChrome, Status::Authorized)},
            {u"org.mozilla.firefox"_s}, BrowserSetupIssue::ChooseBrowser},
        {"included browsers not installed",
            {surface(SupportedBrowser::GoogleChrome, Status::BrowserNotInstalled, false),
                surface(SupportedBrowser::Safari, Status::Authorized)},
            {chrome}, BrowserSetupIssue::InstallBrowser},
        {"installed one not running",
            {surface(SupportedBrowser::GoogleChrome, Status::BrowserNotInstalled, false),
                surface(SupportedBrowser::Safari, Status::BrowserNotRunning)},
            {chrome, safari}, BrowserSetupIssue::OpenBrowser},
        {"installed one denied",
            {surface(SupportedBrowser::GoogleChrome, Status::BrowserNotInstalled, false),
                surface(SupportedBrowser::Safari, Status::Denied)},
            {chrome, safari}, BrowserSetupIssue::PermissionNeeded},
        {"one authorised is enough",
            {surface(SupportedBrowser::GoogleChrome, Status::Authorized),
                surface(SupportedBrowser::Safari, Status::Denied)},
            {chrome, safari}, std::nullopt},
        {"consent before unknown",
            {surface(SupportedBrowser::GoogleChrome, Status::Unknown),
                surface(SupportedBrowser::MicrosoftEdge, Status::NeedsConsent)},
            {chrome, edge}, BrowserSetupIssue::PermissionNeeded},
        {"failed asks for setup",
            {surface(SupportedBrowser::GoogleChrome, Status::Failed),
                surface(SupportedBrowser::MicrosoftEdge, Status::BrowserNotRunning)},
            {chrome, edge}, BrowserSetupIssue::SetupNeeded},
        {"excluded authorised browser does not count",
            {surface(SupportedBrowser::GoogleChrome, Status::Authorized),
                surface(SupportedBrowser::Safari, Status::BrowserNotRunning)},
            {safari}, BrowserSetupIssue::OpenBrowser},
        {"installed but marked not installed", {surface(SupportedBrowser::Safari, Status::BrowserNotInstalled)},
            {safari}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browserSetupIssue(c.surfaces, c.included), c.issue);
    }
    EXPECT_EQ(statusText(BrowserSetupIssue::ChooseBrowser), u"Choose a browser for blocking"_s);
    EXPECT_EQ(statusText(BrowserSetupIssue::OpenBrowser), u"Open a browser to monitor"_s);
}

// Inclusion alone does not switch a row on: an included Safari that still needs consent is off,
// but stays enabled and asks for access.
TEST(BrowserInstrumentSurface, rowToggleStateFollowsAccessAndInclusion)
{
    // The empty braces expect a default-constructed state. The two consent rows differ only in
    // isRequesting, which shows that a running request replaces the needs-access state.
    const struct {
        const char *name;
        BrowserInstrumentSurface surface;
        bool isIncluded;
        bool isRequesting;
        BrowserRowToggleState state;
    } cases[] = {
        {"authorised, not included", surface(SupportedBrowser::GoogleChrome, Status::Authorized), false, false,
            {.isOn = false, .isEnabled = true, .needsAccess = false}},
        {"authorised and included", surface(SupportedBrowser::GoogleChrome, Status::Authorized), true, false,
            {.isOn = true, .isEnabled = true, .needsAccess = false}},
        {"needs consent", surface(SupportedBrowser::Safari, Status::NeedsConsent), true, false,
            {.isOn = false, .isEnabled = true, .needsAccess = true}},
        {"request running", surface(SupportedBrowser::Safari, Status::NeedsConsent), true, true, {}},
        {"not installed", surface(SupportedBrowser::Opera, Status::BrowserNotInstalled, false), true, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.surface.rowToggleState(c.isIncluded, c.isRequesting), c.state);
    }
}

TEST(BrowserInstrumentSurface, identityIsTheBundleIdentifierAndEqualityComparesTabsInOrder)
{
    // With no process identifier or tab ID, the row's id is its position, window first and then
    // tab.
    const BrowserTabRow first {
        .address = {.window = 1, .tab = 1}, .title = u"A"_s, .url = QUrl(u"https://a.example"_s)};
    // With a process identifier and a tab ID, the id is built from these two, 7 and 9. Neither the
    // position 1,2 nor the window ID 3 appears in it.
    const BrowserTabRow second {
        .address = {.window = 1, .tab = 2, .processIdentifier = 7, .windowID = u"3"_s, .tabID = u"9"_s},
        .title = u"B"_s,
        .url = QUrl(u"https://b.example"_s)};
    EXPECT_EQ(first.id(), u"1,1"_s);
    EXPECT_EQ(second.id(), u"7:tab:9"_s);

    BrowserInstrumentSurface one = surface(SupportedBrowser::MicrosoftEdge, Status::Authorized);
    one.tabs = {first, second};
    BrowserInstrumentSurface other = one;
    EXPECT_EQ(one.id(), u"com.microsoft.edgemac"_s);
    EXPECT_EQ(one, other);
    // The same two tabs in swapped order make the surfaces unequal, so a pure reordering counts as
    // a change.
    other.tabs = {second, first};
    EXPECT_NE(one, other);
}

// Positions and process identifiers must be positive, as window 0 and processes 0 and -4 show. A
// window ID needs a tab ID beside it, and the pair needs a process identifier.
TEST(BrowserTabAddress, decodesOnlyValidAddresses)
{
    // A rejected address reports only its window and tab as the detail, even where a process
    // identifier was given: process -4 at window 1, tab 1 yields "1,1".
    const struct {
        const char *text;
        std::optional<QString> identifierText;
        const char *failureDetail;
    } cases[] = {
        {R"({"window":1,"tab":2})", u"1,2"_s, nullptr},
        {R"({"window":1,"tab":3,"processIdentifier":412})", u"1,3,412"_s, nullptr},
        {R"({"window":1,"tab":2,"processIdentifier":55,"windowID":"7","tabID":"9"})", u"55:tab:9"_s, nullptr},
        {R"({"window":1,"tab":2,"windowID":"7"})", std::nullopt, "1,2"},
        {R"({"window":1,"tab":2,"windowID":"7","tabID":"9"})", std::nullopt, "1,2"},
        {R"({"window":1,"tab":2,"processIdentifier":5,"windowID":"","tabID":"9"})", std::nullopt, "1,2"},
        {R"({"window":0,"tab":1})", std::nullopt, "0,1"},
        {R"({"window":1,"tab":1,"processIdentifier":0})", std::nullopt, "1,1"},
        {R"({"window":1,"tab":1,"processIdentifier":-4})", std::nullopt, "1,1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.identifierText) {
            const auto address = decodeValue<BrowserTabAddress>(json(c.text));
            EXPECT_EQ(address.identifierText(), *c.identifierText);
            // Both sides pass through dumpJson, so the comparison is about content and not about
            // the spacing of the literal. It also shows that absent optional fields are not
            // written out.
            EXPECT_EQ(dumpJson(Json(address)), dumpJson(json(c.text)));
        } else {
            const DecodingError error
                = testing_support::decodingError([&] { (void)decodeValue<BrowserTabAddress>(json(c.text)); });
            EXPECT_EQ(error.errorCase(), DecodingError::Case::InvalidValue);
            EXPECT_EQ(error.detail(), QString::fromUtf8(c.failureDetail));
        }
    }
    // A missing tab, a tab given as text and a fractional tab are errors of shape, which must stay
    // distinct from the InvalidValue reported for well-formed but unacceptable numbers.
    for (const char *text : {R"({"window":1})", R"({"window":1,"tab":"2"})", R"({"window":1,"tab":2.5})"}) {
        SCOPED_TRACE(text);
        const DecodingError error
            = testing_support::decodingError([&] { (void)decodeValue<BrowserTabAddress>(json(text)); });
        EXPECT_NE(error.errorCase(), DecodingError::Case::InvalidValue);
    }
}

} // namespace
} // namespace quorvane
