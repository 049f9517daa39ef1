#pragma once

#include "control-model/quorvane-hardcore-mode.h"
#include "control-model/quorvane-override-settings.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// A run of the confirmation's detail sentence; a highlighted run names what becomes hard.
struct QuorvaneHardcoreModeSummaryFragment {
    QString text;
    bool isHighlighted = false;

    friend bool operator==(const QuorvaneHardcoreModeSummaryFragment &, const QuorvaneHardcoreModeSummaryFragment &)
        = default;
};

/// The confirmation shown when the user enables hardcore mode: what becomes hard and what unlocking will take.
struct QuorvaneHardcoreModeSummary {
    QString title;
    QList<QuorvaneHardcoreModeSummaryFragment> detailFragments;

    /// `partnerDisplayName` is the accountability partner's name as the social data reports it.
    [[nodiscard]] static QuorvaneHardcoreModeSummary make(const QuorvaneHardcoreMode &mode,
        QuorvaneOverrideMethod method, const std::optional<QuorvaneOverrideSettings> &settings,
        QuorvaneControlHardcoreModePlatform platform, const std::optional<QString> &partnerDisplayName);

    /// The hardened actions joined with " or "; only the given platform's own flag counts beside editing. Empty
    /// when nothing is hardened.
    [[nodiscard]] static QString blockedActionsPhrase(
        const QuorvaneHardcoreMode &mode, QuorvaneControlHardcoreModePlatform platform);

    /// The fragments' texts run together.
    [[nodiscard]] QString detailText() const;
    /// The detail as Qt styled text: highlighted runs in bold, every run escaped, so a partner's name is shown as
    /// written and never read as markup.
    [[nodiscard]] QString attributedDetail() const;

    friend bool operator==(const QuorvaneHardcoreModeSummary &, const QuorvaneHardcoreModeSummary &) = default;
};

} // namespace quorvane
