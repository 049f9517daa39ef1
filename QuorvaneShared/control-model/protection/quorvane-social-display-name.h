#pragma once

#include <QString>
#include <QStringView>

namespace quorvane {

/// How the social screens and the protection texts name a person in little room.
namespace QuorvaneSocialDisplayName {

inline constexpr QStringView unnamedProfile = u"Unnamed profile";

/// The first word with an upper-cased first character, then, when there are several words, the last word's
/// upper-cased initial and "."; "Unnamed profile" for a name without words. Only spaces separate words.
[[nodiscard]] QString shortName(const QString &name);
/// Up to two letters: the first characters of the first two words, upper-cased; "QV" for a name without words.
[[nodiscard]] QString initials(const QString &name);

} // namespace QuorvaneSocialDisplayName

} // namespace quorvane
