#pragma once

#include "focus-runtime/block-rules/browser-block-match.h"

#include "control-model/record/control.h"
#include "focus-runtime/plan/runtime-plan.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace quorvane {

/// Whether a tab URL is caught by the plan's strictest control, and by which of its sites. Only that control is
/// consulted; the first of its sites, in stored order, that the URL's normalised host falls under decides, and a
/// site on the product's own website never does, so the blocked page is never caught itself.
[[nodiscard]] std::optional<BrowserBlockMatch> blockMatch(
    const QList<Control> &controls, const RuntimePlan &plan, const QUrl &url);
[[nodiscard]] std::optional<BrowserBlockMatch> blockMatch(
    const QList<Control> &controls, const RuntimePlan &plan, const VisitAddress &visit);

} // namespace quorvane
