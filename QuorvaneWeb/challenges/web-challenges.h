#pragma once

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-preview.h"
#include "challenges/stored-challenge-preset.h"
#include "web-api/web-service-database.h"

#include <QString>

#include <optional>

namespace quorvane {

using WebChallengePreview = QuorvaneControlChallengePreviewOf<StoredChallengePreset>;

/// The challenges accounts have shared, and the one each account has accepted and not yet claimed in the app. A
/// challenge is found by its code; its web link is "<origin>/challenge/<code>". Every function runs inside one of
/// the database's transactions.
namespace WebChallenges {

[[nodiscard]] WebChallengePreview create(WebServiceDatabase &database, const QString &origin,
    const QString &challengerID, const StoredChallengePreset &preset, Date now);
[[nodiscard]] std::optional<WebChallengePreview> find(
    WebServiceDatabase &database, const QString &origin, const QString &slug);
/// Remembers the challenge for the account's app to claim, in place of any earlier one.
void setPending(WebServiceDatabase &database, const QString &accountID, const QString &slug);
/// Accepts the challenge for the account: connects it with the challenger (refused as "control_challenge_owner" for
/// the challenger themself, and for a hidden connection) and leaves the challenge for the account's app to claim.
/// Throws `notFound` for an unknown challenge.
[[nodiscard]] QuorvaneAcceptControlChallengeDataOf<StoredChallengePreset> accept(
    WebServiceDatabase &database, const QString &origin, const QString &slug, const QString &accountID);
/// The challenge waiting for the account, which no longer waits; none when there is none or it was withdrawn.
[[nodiscard]] std::optional<WebChallengePreview> claimPending(
    WebServiceDatabase &database, const QString &origin, const QString &accountID);

} // namespace WebChallenges

} // namespace quorvane
