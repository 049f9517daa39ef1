/*
 * Supplies the fixed data behind the previews: sites, controls, a challenge, browser states and
 * made-up usage figures. The make functions place a control's dates relative to the `now` they are
 * given, while the sample accessors build one from the system clock on first use and keep it until
 * the process ends. Fixed identifiers tie a control to its usage: sampleTrackedSeconds picks a
 * day's total by identifier, and sampleSiteTrackedSeconds divides such a total among that
 * control's sites. The usage figures depend on their arguments alone, so the same day offset gives
 * the same numbers again.
 */
#include "previews/preview-sample-data.h"

#include "browser-monitoring/browsers/supported-browser.h"
#include "control-model/draft/control-challenge-conversions.h"
#include "control-model/quorvane-control-time-limited-allowance.h"
#include "web-api/hosts/quorvane-hosts.h"

#include "foundation/system-clock.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane::PreviewSampleData {

namespace {

// 18 × 86,400 seconds. Together with twelveDays it makes the 30 days of the "Morning news"
// lifetime, so change the two together.
constexpr TimeInterval eighteenDays = 1'555'200;
constexpr TimeInterval twelveDays = 1'036'800;

/// Minutes of "Everyday focus", eight days ago first.
constexpr std::array<qint64, 9> everydayMinutes {61, 88, 54, 74, 49, 95, 67, 81, 58};
// The shares add up to 1 and there is one for each site of "Everyday focus".
// sampleSiteTrackedSeconds relies on both.
constexpr std::array<double, 5> everydaySiteShares {0.34, 0.25, 0.18, 0.14, 0.09};
constexpr qint64 workdaySeconds = 1'080;
constexpr qint64 otherControlSeconds = 540;

// The % operator keeps the sign of its left operand, so -1 % 9 is -1; adding the modulus and
// reducing again gives 8, a valid array index.
int positiveModulo(int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

/// A text that does not parse gives a fresh identifier rather than a null one.
QUuid parsedID(QStringView text)
{
    // The fallback differs on each call, so a mistyped literal in an identifier function would
    // make its result unequal to the control built from it, and the comparisons in the usage
    // functions would fail.
    const QUuid id = QUuid::fromString(text);
    return id.isNull() ? QUuid::createUuid() : id;
}

// The normalized domain also serves as the key in the map from sampleSiteTrackedSeconds.
WebsiteTarget site(QStringView domain, QString displayName)
{
    return WebsiteTarget {.domain = WebsiteTarget::normalizeDomain(domain), .displayName = std::move(displayName)};
}

QuorvaneControlOpeningRule allowance(qint64 sessionMinutes, qint64 dayLimitMinutes)
{
    return QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        QuorvaneControlFrictionPreset::ShortWait, 10, std::nullopt, std::nullopt, std::nullopt, sessionMinutes,
        dayLimitMinutes));
}

// The window is given in minutes of the day: 540 to 1,020 is 9:00 to 17:00, and 420 to 600 is 7:00
// to 10:00.
QuorvaneControlSchedule schedule(QuorvaneWeekdaySet days, qint64 startMinutes, qint64 endMinutes)
{
    return QuorvaneControlSchedule {
        .days = std::move(days), .timeWindow = QuorvaneControlTimeWindow {startMinutes, endMinutes}};
}

QuorvaneWeekdaySet allDays()
{
    return {QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday, QuorvaneWeekday::Wednesday, QuorvaneWeekday::Thursday,
        QuorvaneWeekday::Friday, QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};
}

// Sets no end date, so `createdAt` has to lie more than an hour before now for the one-hour
// lifetime to be over.
Control expiredHourControl(QStringView id, QString name, Date createdAt, WebsiteTarget target)
{
    return Control {.id = parsedID(id),
        .createdAt = createdAt,
        .name = std::move(name),
        .duration = QuorvaneControlLifetime::Next1Hour,
        .schedule = QuorvaneControlSchedule::everyDay(),
        .sites = {std::move(target)},
        .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
        .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
}

BrowserInstrumentSurface onboardingSurface(SupportedBrowser browser, BrowserAutomationStatus status, QString message,
    bool isInstalled, bool isRunning, bool isFrontmost)
{
    return BrowserInstrumentSurface {.browser = browser,
        .status = status,
        .message = std::move(message),
        .isInstalled = isInstalled,
        .isRunning = isRunning,
        .isFrontmost = isFrontmost,
        .isIncludedInBlocking = true,
        .tabs = {}};
}

} // namespace

const Sites &sites()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const Sites sites {
        .photoSharing = site(u"instagram.com", u"Instagram"_s),
        .video = site(u"youtube.com", u"YouTube"_s),
        .discussionForum = site(u"reddit.com", u"Reddit"_s),
        .shortVideo = site(u"tiktok.com", u"TikTok"_s),
        .microblogging = site(u"x.com", u"X"_s),
        .technologyNews = site(u"news.ycombinator.com", u"Hacker News"_s),
        .professionalNetwork = site(u"linkedin.com", u"LinkedIn"_s),
        .secondMicroblogging = site(u"threads.net", u"Threads"_s),
        .offline = site(u"offline.example", u"Offline"_s),
        .example = site(u"example.com", u"Example"_s),
    };
    return sites;
}

QUuid everydayFocusID()
{
    return parsedID(u"E6156F83-0F9A-4EF2-A3BB-53BCA5982F52");
}

QUuid socialBalanceID()
{
    return parsedID(u"6FE7635D-A37B-43CE-9079-142BD12A0068");
}

QUuid workdayFocusID()
{
    return parsedID(u"FF8C7ABF-2651-4C66-8E6F-BE4F85F8431D");
}

QUuid morningNewsID()
{
    return parsedID(u"1F478A69-3063-4E4A-9173-919935C0779F");
}

// Keep the site count equal to that of everydaySiteShares. With a sixth site the first five would
// use up all the shares and leave the last one nothing but rounding leftovers.
Control makeEverydayFocus(Date now)
{
    const Sites &s = sites();
    return Control {.id = everydayFocusID(),
        .createdAt = now.addingSeconds(-eighteenDays),
        .name = u"Everyday focus"_s,
        .schedule = QuorvaneControlSchedule::everyDay(),
        .sites = {s.photoSharing, s.video, s.discussionForum, s.shortVideo, s.microblogging},
        .openingRule = allowance(10, 60),
        .unlockMethod = QuorvaneOverrideMethod::LongWait};
}

Control makeSocialBalance(Date now)
{
    return Control {.id = socialBalanceID(),
        .createdAt = now.addingSeconds(-eighteenDays),
        .name = u"Social media balance"_s,
        .schedule = QuorvaneControlSchedule::everyDay(),
        .sites = {sites().microblogging},
        .openingRule = allowance(5, 30),
        .unlockMethod = QuorvaneOverrideMethod::LongWait};
}

Control makeWorkdayFocus(Date now)
{
    const Sites &s = sites();
    return Control {.id = workdayFocusID(),
        .createdAt = now.addingSeconds(-eighteenDays),
        .name = u"Workday focus"_s,
        .schedule = schedule({QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday, QuorvaneWeekday::Wednesday,
                                 QuorvaneWeekday::Thursday, QuorvaneWeekday::Friday},
            540, 1'020),
        .sites = {s.photoSharing, s.microblogging},
        .openingRule = allowance(15, 30),
        .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
}

// Created 18 days ago and ending in 12, which agrees with the 30-day lifetime and shows the
// control partway through it.
Control makeMorningNews(Date now)
{
    const Sites &s = sites();
    return Control {.id = morningNewsID(),
        .createdAt = now.addingSeconds(-eighteenDays),
        .name = u"Morning news"_s,
        .duration = QuorvaneControlLifetime::Next30Days,
        .durationEndDate = now.addingSeconds(twelveDays),
        .schedule = schedule(allDays(), 420, 600),
        .sites = {s.discussionForum, s.technologyNews, s.video, s.professionalNetwork, s.secondMicroblogging,
            s.offline},
        .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
        .unlockMethod = QuorvaneOverrideMethod::LongWait};
}

// The controls began two, three and four hours before `now`, all past their single hour. Their
// identifiers differ in the last digit and must stay distinct.
QList<Control> makeControlStatusControls(Date now)
{
    const Sites &s = sites();
    return {
        expiredHourControl(u"8AB0D428-740A-4FCA-B5E5-19DEFF018721", u"One hour focus"_s, now.addingSeconds(-7'200),
            s.example),
        expiredHourControl(u"8AB0D428-740A-4FCA-B5E5-19DEFF018722", u"No Instagram before lunch"_s,
            now.addingSeconds(-10'800), s.photoSharing),
        expiredHourControl(u"8AB0D428-740A-4FCA-B5E5-19DEFF018723", u"A quieter evening without endless scrolling"_s,
            now.addingSeconds(-14'400), s.example),
    };
}

// `now` is read at the first call and then frozen, so the dates age while the process runs. Call
// makeEverydayFocus for a chosen moment.
const Control &everydayFocusSample()
{
    static const Control control = makeEverydayFocus(SystemClock().now());
    return control;
}

const Control &socialBalanceSample()
{
    static const Control control = makeSocialBalance(SystemClock().now());
    return control;
}

const Control &workdayFocusSample()
{
    static const Control control = makeWorkdayFocus(SystemClock().now());
    return control;
}

const Control &morningNewsSample()
{
    static const Control control = makeMorningNews(SystemClock().now());
    return control;
}

QuorvaneControlChallengePreview makeControlChallengePreview(const Control &control, const Calendar &calendar)
{
    // One slug feeds both the link's field and its address, so the two cannot drift apart.
    const QString slug = u"ABCDEFGHJKLM"_s;
    return QuorvaneControlChallengePreview {
        .link = {.slug = slug, .url = QuorvaneHosts::productionWebsiteOriginString() + u"/challenge/"_s + slug},
        .challenger = {.id = u"usr_preview"_s, .name = u"Robin Hale"_s, .image = std::nullopt},
        .preset = challengePreset(control, calendar),
        .summary = {.name = control.name, .details = {}}};
}

std::shared_ptr<const QuorvaneControlChallengePreview> controlChallengePreviewSample()
{
    // The system calendar is read at the first call; later calls share this same immutable object.
    static const auto preview = std::make_shared<const QuorvaneControlChallengePreview>(
        makeControlChallengePreview(workdayFocusSample(), Calendar::system()));
    return preview;
}

QList<BrowserInstrumentSurface> makeOnboardingPreviewBrowserSurfaces()
{
    using Status = BrowserAutomationStatus;
    return {
        onboardingSurface(SupportedBrowser::GoogleChrome, Status::NeedsConsent,
            u"Automation needs your consent for Google Chrome."_s, true, true, true),
        onboardingSurface(
            SupportedBrowser::Safari, Status::Authorized, u"This app can automate Safari."_s, true, true, false),
        onboardingSurface(SupportedBrowser::MicrosoftEdge, Status::BrowserNotInstalled,
            shortName(SupportedBrowser::MicrosoftEdge) + u" is not installed."_s, false, false, false),
        onboardingSurface(SupportedBrowser::Brave, Status::BrowserNotInstalled,
            shortName(SupportedBrowser::Brave) + u" is not installed."_s, false, false, false),
        onboardingSurface(
            SupportedBrowser::Opera, Status::BrowserNotRunning, u"Open Opera to check automation."_s, true, false, false),
    };
}

qint64 sampleTrackedSeconds(const QUuid &controlID, int dayOffset)
{
    if (controlID == workdayFocusID())
        return workdaySeconds;
    if (controlID != everydayFocusID())
        return otherControlSeconds;
    // Offset -8 gives index 0, 61 minutes or 3,660 seconds; offset 0, today, gives index 8, 58
    // minutes or 3,480 seconds. Offsets outside that range wrap around, so -9 gives 58 minutes
    // again.
    return 60 * everydayMinutes.at(static_cast<std::size_t>(positiveModulo(dayOffset + 8, 9)));
}

QMap<QString, qint64> sampleSiteTrackedSeconds(const Control &control, qint64 daySeconds, int dayOffset)
{
    QMap<QString, qint64> seconds;
    const QList<WebsiteTarget> &targets = control.sites;
    if (targets.isEmpty())
        return seconds;
    if (control.id != everydayFocusID()) {
        // Whole-number division drops the remainder: 540 seconds over six sites is 90 each, but
        // over seven it would be 77 each, one second short of the total.
        const qint64 share = daySeconds / targets.size();
        for (const WebsiteTarget &target : targets)
            seconds.insert(target.domain, share);
        return seconds;
    }
    // Moves the starting share on by one each day, so the same site does not lead every day.
    // Offset -8 starts at share 0, offset 0 at share 3.
    const int start = positiveModulo(dayOffset + 8, 5);
    qint64 assigned = 0;
    // Stops before the last site, which takes what is left over.
    for (qsizetype index = 0; index + 1 < targets.size(); ++index) {
        const double share = everydaySiteShares.at(static_cast<std::size_t>((start + index) % 5));
        // For offset 0 and 3,480 seconds the shares 0.14, 0.09, 0.34 and 0.25 give 487, 313, 1,183
        // and 870 seconds.
        const auto part = static_cast<qint64>(std::trunc(share * static_cast<double>(daySeconds)));
        seconds.insert(targets.at(index).domain, part);
        assigned += part;
    }
    // Taking the remainder keeps the sum equal to `daySeconds` despite the truncation: 3,480 -
    // 2,853 leaves 627, where the share of 0.18 would have been cut to 626.
    seconds.insert(targets.last().domain, daySeconds - assigned);
    return seconds;
}

} // namespace quorvane::PreviewSampleData
