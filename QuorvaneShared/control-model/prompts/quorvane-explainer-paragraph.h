#pragma once

#include <QString>

namespace quorvane {

/// One paragraph of an explainer: a short heading and the sentence it introduces.
struct QuorvaneExplainerParagraph {
    QString lead;
    QString explanation;

    friend bool operator==(const QuorvaneExplainerParagraph &, const QuorvaneExplainerParagraph &) = default;
};

} // namespace quorvane
