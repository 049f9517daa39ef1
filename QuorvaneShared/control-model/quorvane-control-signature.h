#pragma once

#include "foundation/json-forward.h"

#include <QList>

namespace quorvane {

/// One sample of a stroke, in the coordinates of the drawing area that produced it.
struct QuorvaneControlSignaturePoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const QuorvaneControlSignaturePoint &, const QuorvaneControlSignaturePoint &) = default;
};

/// The drawn signature that committed a control: its raw strokes with the size of the area they were drawn in,
/// so that it can be drawn again at any size. Coordinates compare exactly.
struct QuorvaneControlSignature {
    double canvasWidth = 1.0;
    double canvasHeight = 1.0;
    /// In drawing order, each stroke's points in drawing order.
    QList<QList<QuorvaneControlSignaturePoint>> strokes;

    /// Keeps the points as drawn (no smoothing, thinning or clamping), drops strokes without a point, and takes
    /// at least 1 for each side of the canvas.
    [[nodiscard]] static QuorvaneControlSignature initFromStrokes(
        const QList<QList<QuorvaneControlSignaturePoint>> &strokes, double width, double height);

    /// Where `point` lands when the signature is drawn into an area of the target size: scaled to fit, keeping
    /// proportions, and centred. A stored canvas side below 1 counts as 1.
    [[nodiscard]] QuorvaneControlSignaturePoint fittedPoint(
        QuorvaneControlSignaturePoint point, double targetWidth, double targetHeight) const;

    friend bool operator==(const QuorvaneControlSignature &, const QuorvaneControlSignature &) = default;
};

void to_json(Json &json, const QuorvaneControlSignaturePoint &point);
void from_json(const Json &json, QuorvaneControlSignaturePoint &point);
/// {"canvasWidth", "canvasHeight", "strokes"}, all required; the canvas is read as stored.
void to_json(Json &json, const QuorvaneControlSignature &signature);
void from_json(const Json &json, QuorvaneControlSignature &signature);

} // namespace quorvane
