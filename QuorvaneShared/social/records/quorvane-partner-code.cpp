/*
 * Works out how long a partner code stays valid by adding elapsed local time to the server's
 * clock, and maps the record to and from JSON.
 */
#include "quorvane-partner-code.h"

#include <cmath>

namespace quorvane {

namespace {

/// Negative and undefined differences count as none.
double atLeastZero(double seconds)
{
    // NaN needs its own test, because NaN < 0 is false and would pass through.
    return std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
}

} // namespace

double QuorvanePartnerCode::remainingSeconds(Date now, Date localStartedAt) const
{
    const double elapsed = atLeastZero(now.secondsSinceReference() - localStartedAt.secondsSinceReference());
    // With serverNow 100, expiresAt 160 and 20 local seconds elapsed, 160 - (100 + 20) leaves 40.
    return atLeastZero(expiresAt.secondsSinceReference() - (serverNow.secondsSinceReference() + elapsed));
}

double QuorvanePartnerCode::remainingFraction(Date now, Date localStartedAt) const
{
    const double total = expiresAt.secondsSinceReference() - generatedAt.secondsSinceReference();
    if (std::isnan(total) || !(total > 0))
        return 0.0;
    // The cap matters when serverNow lies before generatedAt, where the remaining time exceeds the
    // lifetime.
    return std::min(remainingSeconds(now, localStartedAt) / total, 1.0);
}

void encodeJson(Json &json, const QuorvanePartnerCode &partnerCode, DateEncoding coding)
{
    json = Json::object();
    encode(json, "code", partnerCode.code);
    encode(json, "generatedAt", partnerCode.generatedAt, coding);
    encode(json, "expiresAt", partnerCode.expiresAt, coding);
    encode(json, "serverNow", partnerCode.serverNow, coding);
}

void decodeJson(const Json &json, QuorvanePartnerCode &partnerCode, DateEncoding coding)
{
    requireObject(json);
    // The record is built whole before it is assigned, so a field that throws leaves partnerCode
    // as it was.
    partnerCode = QuorvanePartnerCode {.code = decode<QString>(json, "code"),
        .generatedAt = decode<Date>(json, "generatedAt", coding),
        .expiresAt = decode<Date>(json, "expiresAt", coding),
        .serverNow = decode<Date>(json, "serverNow", coding)};
}

} // namespace quorvane
