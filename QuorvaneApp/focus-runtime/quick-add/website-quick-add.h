#pragma once

#include "control-model/record/control.h"

#include <QList>
#include <QStringView>
#include <QUuid>

namespace quorvane {

/// Adding websites to an existing control from its details, without the composer.
namespace WebsiteQuickAdd {

/// At least two labels separated by "."; the last of at least 2 characters; every label of 1 to 63 characters made
/// of letters and numbers (any script) and "-", neither starting nor ending with "-".
[[nodiscard]] bool isValidWebsiteDomain(QStringView domain);

/// The control `controlID` of `controls` with the targets it does not have yet appended to its sites, in input
/// order; a domain already on the control, or earlier in the input, is skipped (domains compare exactly). Every
/// target is checked before anything is added. Equal to the stored control when nothing is new.
///
/// Throws `ControlValidationError` (missing stored control) when no control has the id, and `MacQuickAddError`
/// (invalid website) when any target's domain is not valid or is the product's own website or a subdomain of it.
[[nodiscard]] Control controlAddingWebsites(
    const QList<Control> &controls, const QUuid &controlID, const QList<WebsiteTarget> &targets);

} // namespace WebsiteQuickAdd

} // namespace quorvane
