#pragma once

#include "quorvane-explainer-paragraph.h"

#include "control-model/quorvane-platform-availability.h"

#include <QList>
#include <QString>

namespace quorvane {

/// The wording that presents an accountability partner, someone who approves extra time with a code.
namespace QuorvaneAccountabilityCopy {

[[nodiscard]] QString followThroughBoost();
[[nodiscard]] QString partnerCodeSummary();
[[nodiscard]] QString inviteHeadline();
[[nodiscard]] QString inviteAcceptanceNote();

/// Three paragraphs: staying on track together, inviting, privacy. Only the privacy sentence depends on the
/// platform (websites on the Mac, apps on the phone).
[[nodiscard]] QList<QuorvaneExplainerParagraph> explainerParagraphs(QuorvanePlatform platform);

} // namespace QuorvaneAccountabilityCopy

} // namespace quorvane
