#pragma once

#include "foundation/quorvane-json-date-coding.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The signed-in user as the server describes it.
struct QuorvaneAccountUser {
    QString id {};
    QString name {};
    QString email {};
    bool emailVerified = false;
    std::optional<QString> image {};
    std::optional<Date> createdAt {};

    /// A short form of a person's name: one word stays as it is, several become the first word and the upper-cased
    /// first character of the last ("Kiri Tamsen" → "Kiri T"). None for blank text or text holding an "@".
    [[nodiscard]] static std::optional<QString> compactName(const QString &name);

    /// The compact name, else the trimmed e-mail.
    [[nodiscard]] QString displayName() const;
    /// Up to two upper-case letters from the display name, "QV" when it is empty.
    [[nodiscard]] QString initials() const;
    /// Whether the e-mail is worth showing under the display name (compared without regard to case).
    [[nodiscard]] bool displayNameDiffersFromEmail() const;

    friend bool operator==(const QuorvaneAccountUser &, const QuorvaneAccountUser &) = default;
};

void encodeJson(Json &json, const QuorvaneAccountUser &user, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneAccountUser &user, DateEncoding coding);

} // namespace quorvane
