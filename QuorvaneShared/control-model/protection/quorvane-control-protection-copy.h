#pragma once

#include <QStringList>

namespace quorvane {

/// Wording shared by the protection screens.
namespace QuorvaneControlProtectionCopy {

/// Names the controls that protect an action, in the order given: "a control" for none, the one name as it is,
/// or "Focus +3 more controls".
[[nodiscard]] QString affectedControlsPhrase(const QStringList &controlNames);

} // namespace QuorvaneControlProtectionCopy

} // namespace quorvane
