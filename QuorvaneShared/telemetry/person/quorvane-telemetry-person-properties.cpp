/*
 * Validates person properties and flattens them into one JSON object. An absent field passes
 * isValid() and adds no key in payload(), so an empty struct is valid and gives an empty object.
 * payload() does not check anything itself, so isValid() has to be asked first, as the hub does
 * for properties its callers pass in.
 */
#include "quorvane-telemetry-person-properties.h"

#include "foundation/json-coding.h"
#include "telemetry/vocabulary/telemetry-date-text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorvane {

const QStringList &QuorvaneTelemetryPersonProperties::signupSourceValues()
{
    static const QStringList values {u"direct"_s, u"social_link"_s, u"challenge"_s};
    return values;
}

namespace {

bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    // hasMatch() is also true for a match inside a longer text; the whole-text rule comes from
    // anchoredPattern() in the two patterns below.
    return pattern.match(text).hasMatch();
}

const QRegularExpression &dayPattern()
{
    // Built on first use and then reused; C++ runs this initialisation once even when several
    // threads arrive together. "2024-13-99" passes because only digits are counted, while
    // "2024-1-05" fails.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[0-9]{4}-[0-9]{2}-[0-9]{2}"_s));
    return pattern;
}

const QRegularExpression &monthPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[0-9]{4}-[0-9]{2}"_s));
    return pattern;
}

void merge(Json &into, const Json &entries)
{
    // An existing key is overwritten, which makes the order of the merges in payload() matter.
    for (const auto &[key, value] : entries.items())
        into[key] = value;
}

} // namespace

bool QuorvaneTelemetryPersonProperties::isValid() const
{
    for (const auto &count :
        {allTimeXP, bestStreak, currentStreak, currentXP, iosControlCount, macosControlCount, socialConnectionCount}) {
        // Zero is valid; only a present, negative figure fails.
        if (count && *count < 0)
            return false;
    }
    for (const auto &metrics : {iosMetrics, macosMetrics}) {
        if (metrics && !metrics->isValid())
            return false;
    }
    for (const auto &report : {iosControlReport, macosControlReport}) {
        if (report && !report->snapshot.isConsistent())
            return false;
    }
    if (signupSource && !signupSourceValues().contains(*signupSource))
        return false;
    if (signupDate && !matchesWhole(dayPattern(), *signupDate))
        return false;
    if (signupCohort && !matchesWhole(monthPattern(), *signupCohort))
        return false;
    return true;
}

Json QuorvaneTelemetryPersonProperties::payload() const
{
    Json entries = Json::object();
    // A present but empty list still writes an empty array, whereas an absent one writes no key.
    if (activePlatforms) {
        Json platforms = Json::array();
        for (const QuorvaneTelemetryPlatform platform : *activePlatforms)
            platforms.push_back(rawValue(platform));
        entries["active_platforms"] = std::move(platforms);
    }
    // Tests the optional, not the number, so a count of 0 is sent.
    const auto addCount = [&](const char *key, const std::optional<qint64> &value) {
        if (value)
            entries[key] = *value;
    };
    addCount("all_time_xp", allTimeXP);
    addCount("best_streak", bestStreak);
    addCount("current_streak", currentStreak);
    addCount("current_xp", currentXP);
    addCount("ios_control_count", iosControlCount);
    addCount("macos_control_count", macosControlCount);
    // Has to follow the plain counts above so that the report wins: with iosControlCount at 3 and
    // a report counting 5, "ios_control_count" ends as 5.
    if (iosControlReport)
        merge(entries, iosControlReport->personProperties(QuorvaneTelemetryPlatform::Ios));
    if (macosControlReport)
        merge(entries, macosControlReport->personProperties(QuorvaneTelemetryPlatform::Macos));
    // These keys carry the platform prefix, so "ios_current_streak" stands beside the plain
    // "current_streak" without replacing it.
    if (iosMetrics)
        merge(entries, iosMetrics->payload(QuorvaneTelemetryPlatform::Ios));
    if (macosMetrics)
        merge(entries, macosMetrics->payload(QuorvaneTelemetryPlatform::Macos));
    if (iosLastObservedAt)
        entries["ios_last_observed_at"] = telemetryDateText(*iosLastObservedAt);
    if (macosLastObservedAt)
        entries["macos_last_observed_at"] = telemetryDateText(*macosLastObservedAt);
    addCount("social_connection_count", socialConnectionCount);
    if (signupCohort)
        entries["signup_cohort"] = *signupCohort;
    if (signupDate)
        entries["signup_date"] = *signupDate;
    if (signupPlatform)
        entries["signup_platform"] = rawValue(*signupPlatform);
    if (signupSource)
        entries["signup_source"] = *signupSource;
    if (iosScreenTimePermissionStatus)
        entries["ios_screen_time_permission_status"] = rawValue(*iosScreenTimePermissionStatus);
    if (iosNotificationPermissionStatus)
        entries["ios_notification_permission_status"] = rawValue(*iosNotificationPermissionStatus);
    return entries;
}

} // namespace quorvane
