/*
 * Captures drawn strokes together with their canvas size and maps their points into a drawing area
 * of another size. Strokes keep their original coordinates; scaling happens per point at drawing
 * time, so repeated resizing loses no precision.
 */
#include "quorvane-control-signature.h"

#include "foundation/json-coding.h"

#include <algorithm>

namespace quorvane {

QuorvaneControlSignature QuorvaneControlSignature::initFromStrokes(
    const QList<QList<QuorvaneControlSignaturePoint>> &strokes, double width, double height)
{
    QuorvaneControlSignature signature;
    signature.canvasWidth = std::max(1.0, width);
    signature.canvasHeight = std::max(1.0, height);
    // Copying in order preserves the drawing order of the strokes that remain.
    std::copy_if(strokes.cbegin(), strokes.cend(), std::back_inserter(signature.strokes),
        [](const auto &stroke) { return !stroke.isEmpty(); });
    return signature;
}

QuorvaneControlSignaturePoint QuorvaneControlSignature::fittedPoint(
    QuorvaneControlSignaturePoint point, double targetWidth, double targetHeight) const
{
    // The floor is repeated here because reading from JSON bypasses `initFromStrokes`; a stored
    // side of 0 would otherwise divide by zero below.
    const double width = std::max(1.0, canvasWidth);
    const double height = std::max(1.0, canvasHeight);
    // The smaller ratio makes both sides fit, and the space left over is halved for centring. A
    // 200 × 100 canvas in a 100 × 100 target gives scale 0.5 and a vertical offset of 25, so the
    // point (200, 100) lands at (100, 75).
    const double scale = std::min(targetWidth / width, targetHeight / height);
    return QuorvaneControlSignaturePoint {.x = point.x * scale + (targetWidth - width * scale) / 2.0,
        .y = point.y * scale + (targetHeight - height * scale) / 2.0};
}

void to_json(Json &json, const QuorvaneControlSignaturePoint &point)
{
    json = Json::object();
    encode(json, "x", point.x);
    encode(json, "y", point.y);
}

void from_json(const Json &json, QuorvaneControlSignaturePoint &point)
{
    requireObject(json);
    point = QuorvaneControlSignaturePoint {.x = decode<double>(json, "x"), .y = decode<double>(json, "y")};
}

void to_json(Json &json, const QuorvaneControlSignature &signature)
{
    json = Json::object();
    encode(json, "canvasWidth", signature.canvasWidth);
    encode(json, "canvasHeight", signature.canvasHeight);
    encode(json, "strokes", signature.strokes);
}

void from_json(const Json &json, QuorvaneControlSignature &signature)
{
    requireObject(json);
    signature = QuorvaneControlSignature {.canvasWidth = decode<double>(json, "canvasWidth"),
        .canvasHeight = decode<double>(json, "canvasHeight"),
        .strokes = decode<QList<QList<QuorvaneControlSignaturePoint>>>(json, "strokes")};
}

} // namespace quorvane
