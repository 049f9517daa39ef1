/*
 * Compares account session snapshots and carries them to and from JSON. The store's
 * `saveIfCurrent` rests on this equality: a difference here makes it refuse the replacement.
 */
#include "quorvane-account-session-snapshot.h"

namespace quorvane {

namespace {

bool canonicallyEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // An absent text equals only another absent one: nullopt and "" differ here, although
    // `isEmpty` treats them alike.
    if (!a || !b)
        return !a && !b;
    // The exact comparison comes first and spares equal texts the normalising. "é" as U+00E9
    // equals "e" followed by U+0301, since both normalise to U+00E9.
    return *a == *b || a->normalized(QString::NormalizationForm_C) == b->normalized(QString::NormalizationForm_C);
}

} // namespace

bool QuorvaneAccountSessionSnapshot::isEmpty() const
{
    return (!cookieHeader || cookieHeader->isEmpty()) && (!installationID || installationID->isEmpty());
}

bool operator==(const QuorvaneAccountSessionSnapshot &a, const QuorvaneAccountSessionSnapshot &b)
{
    return canonicallyEqual(a.cookieHeader, b.cookieHeader) && canonicallyEqual(a.installationID, b.installationID)
        && canonicallyEqual(a.accountID, b.accountID) && a.cachedAccount == b.cachedAccount;
}

void encodeJson(Json &json, const QuorvaneAccountSessionSnapshot &snapshot, DateEncoding coding)
{
    json = Json::object();
    encodeOptional(json, "cookieHeader", snapshot.cookieHeader);
    encodeOptional(json, "installationID", snapshot.installationID);
    encodeOptional(json, "accountID", snapshot.accountID);
    encodeOptional(json, "cachedAccount", snapshot.cachedAccount, coding);
}

void decodeJson(const Json &json, QuorvaneAccountSessionSnapshot &snapshot, DateEncoding coding)
{
    requireObject(json);
    // Every field is assigned, so nothing that `snapshot` held before survives a completed decode.
    snapshot.cookieHeader = decodeOptional<QString>(json, "cookieHeader");
    snapshot.installationID = decodeOptional<QString>(json, "installationID");
    snapshot.accountID = decodeOptional<QString>(json, "accountID");
    snapshot.cachedAccount = decodeOptional<QuorvaneAccountMeData>(json, "cachedAccount", coding);
}

} // namespace quorvane
