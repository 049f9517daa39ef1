#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// The record of a switch of the stored snapshot from one account to another, kept while the switch is under way so
/// that an interrupted switch can be undone: the snapshot and owner before it, and the snapshot and account it
/// saves.
struct FocusRuntimePendingAccountSwitch {
    /// The owner of `previousSnapshot`; none when the snapshot belonged to nobody.
    std::optional<QString> previousAccountID {};
    FocusRuntimeSnapshot previousSnapshot {};
    /// The account being loaded.
    QString nextAccountID {};
    FocusRuntimeSnapshot nextSnapshot {};

    /// Whether the switch leaves or enters the account, compared after trimming white space.
    [[nodiscard]] bool involves(const QString &accountID) const;

    /// "previousAccountID" only when present, then "previousSnapshot", "nextAccountID" and "nextSnapshot"; dates as
    /// seconds since the reference date.
    [[nodiscard]] Json toJson() const;
    /// Both snapshots and "nextAccountID" are required; "previousAccountID" may be missing or null. A pending request
    /// inside a snapshot that lacks its creation moment is taken as created at `decodedAt`. Throws `DecodingError`
    /// naming the key path of the first problem.
    [[nodiscard]] static FocusRuntimePendingAccountSwitch fromJson(const Json &json, Date decodedAt);

    /// The stored form: compact UTF-8 JSON.
    [[nodiscard]] QByteArray encoded() const;
    /// Malformed text throws `DecodingError` with `Case::Malformed`; otherwise as `fromJson`.
    [[nodiscard]] static FocusRuntimePendingAccountSwitch decoded(const QByteArray &data, Date decodedAt);

    friend bool operator==(const FocusRuntimePendingAccountSwitch &, const FocusRuntimePendingAccountSwitch &)
        = default;
};

void to_json(Json &json, const FocusRuntimePendingAccountSwitch &record);
/// Decoded at the current moment.
void from_json(const Json &json, FocusRuntimePendingAccountSwitch &record);

} // namespace quorvane
