#pragma once

#include "control-model/draft/control-draft.h"
#include "control-model/record/control.h"

#include <QUuid>

namespace quorvane {

/// The control a committed draft becomes. For an edit, `id` and `createdAt` are the edited control's and
/// `fallbackName` its name; for a new control both are absent and the fallback is the next default name. The draft
/// is validated at the creation moment (`now` for a new control); throws the first `ControlValidationError`.
[[nodiscard]] Control controlFromDraft(const ControlDraft &draft, std::optional<QUuid> id,
    std::optional<Date> createdAt, Date now, const QString &fallbackName, const Calendar &calendar);

} // namespace quorvane
