/*
 * Converts the account data to and from JSON and picks the provider that stands for the account.
 * The date encoding is handed down to the user and the creation date, so both directions must be
 * given the same one for a round trip to work.
 */
#include "quorvane-account-me-data.h"

namespace quorvane {

std::optional<QuorvaneAccountProvider> QuorvaneAccountMeData::primaryProvider() const
{
    if (sessionProvider)
        return sessionProvider;
    // With no session provider, a list of just Google gives Google, but Apple and Google together
    // are ambiguous and give none.
    if (linkedProviders.size() == 1)
        return linkedProviders.front();
    return std::nullopt;
}

void encodeJson(Json &json, const QuorvaneAccountMeData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "user", data.user, coding);
    encodeOptional(json, "createdAt", data.createdAt, coding);
    encode(json, "isNewUser", data.isNewUser);
    encode(json, "linkedProviders", data.linkedProviders);
    encodeOptional(json, "sessionProvider", data.sessionProvider);
}

void decodeJson(const Json &json, QuorvaneAccountMeData &data, DateEncoding coding)
{
    requireObject(json);
    data.user = decode<QuorvaneAccountUser>(json, "user", coding);
    data.createdAt = decodeOptional<Date>(json, "createdAt", coding);
    // Written every time but optional on reading.
    data.isNewUser = decodeOptional<bool>(json, "isNewUser").value_or(false);
    data.linkedProviders = decodeOptional<QList<QuorvaneAccountProvider>>(json, "linkedProviders")
                               .value_or(QList<QuorvaneAccountProvider> {});
    data.sessionProvider = decodeOptional<QuorvaneAccountProvider>(json, "sessionProvider");
}

} // namespace quorvane
