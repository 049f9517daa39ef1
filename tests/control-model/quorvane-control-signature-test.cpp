/*
 * Checks how a drawn signature is built, scaled into a target box, stored as JSON and compared. A
 * signature is a list of strokes, themselves lists of points, beside a canvas width and height.
 * Cleaning happens in initFromStrokes, while decoding and direct field assignment leave odd values
 * in place, so fittedPoint has to cope with a canvas below 1 itself. Equality and JSON are both
 * held to exact doubles, with no rounding or tolerance.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-signature.h"

#include <cmath>

namespace quorvane {
namespace {

using namespace testing_support;

using Point = QuorvaneControlSignaturePoint;

TEST(QuorvaneControlSignature, initFromStrokesDropsEmptyStrokesAndFloorsTheCanvas)
{
    // Two of the three strokes have no points and are dropped; the width of 0 is raised to 1 while
    // the height of 40 passes through.
    const auto signature = QuorvaneControlSignature::initFromStrokes({{}, {{1, 2}}, {}}, 0, 40);
    EXPECT_EQ(signature.strokes, (QList<QList<Point>> {{{1, 2}}}));
    EXPECT_EQ(signature.canvasWidth, 1.0);
    EXPECT_EQ(signature.canvasHeight, 40.0);

    // Points are not clamped to the canvas: -5 and 500 survive, and just the height of -2 is
    // raised to 1.
    const auto unclamped = QuorvaneControlSignature::initFromStrokes({{{-5, 500}, {3.25, 4}}, {{7, 8}}}, 300, -2);
    EXPECT_EQ(unclamped.strokes, (QList<QList<Point>> {{{-5, 500}, {3.25, 4}}, {{7, 8}}}));
    EXPECT_EQ(unclamped.canvasWidth, 300.0);
    EXPECT_EQ(unclamped.canvasHeight, 1.0);
}

TEST(QuorvaneControlSignature, fittedPointKeepsProportionsAndCentres)
{
    // Sets the fields directly, because initFromStrokes would already raise 0 and -3 to 1 before
    // fittedPoint saw them.
    const auto canvas = [](double width, double height) {
        QuorvaneControlSignature signature;
        signature.canvasWidth = width;
        signature.canvasHeight = height;
        return signature;
    };
    // The smaller of the two ratios is the scale, and the spare room is split evenly. For 220 by
    // 80 into 110 by 80 the scale is min(0.5, 1) = 0.5, so the drawing is 40 high, 20 is left
    // above it, and the far corner lands at (110, 20 + 40).
    const struct {
        const char *name;
        QuorvaneControlSignature signature;
        Point point;
        double targetWidth;
        double targetHeight;
        Point expected;
    } cases[] = {
        {"half size, origin", canvas(220, 80), {0, 0}, 110, 80, {0, 20}},
        {"half size, far corner", canvas(220, 80), {220, 80}, 110, 80, {110, 60}},
        {"wider target centres horizontally", canvas(100, 100), {0, 0}, 300, 100, {100, 0}},
        {"stored zero canvas counts as one", canvas(0, -3), {1, 1}, 10, 10, {10, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.signature.fittedPoint(c.point, c.targetWidth, c.targetHeight), c.expected);
    }
}

TEST(QuorvaneControlSignature, jsonRoundTripIsExact)
{
    const auto signature
        = QuorvaneControlSignature::initFromStrokes({{{0.1, 0.2}, {1.0 / 3.0, 2.5e-7}}, {{123456.789, -0.0}}}, 220, 80);
    const std::string written = dumpJson(Json(signature));
    const auto read = decodeValue<QuorvaneControlSignature>(parseJson(written));
    EXPECT_EQ(read, signature);
    // Comparing the text catches what equality cannot: -0.0 equals 0.0, so a sign lost in reading
    // would show up here alone.
    EXPECT_EQ(dumpJson(Json(read)), written);
    EXPECT_EQ(dumpJson(Json(QuorvaneControlSignature::initFromStrokes({{{1.5, 2}}}, 220, 80))),
        R"({"canvasWidth":220.0,"canvasHeight":80.0,"strokes":[[{"x":1.5,"y":2.0}]]})");

    // Integers are numbers too; a stored canvas of 0 is kept.
    const auto stored = decodeValue<QuorvaneControlSignature>(
        json(R"({"canvasWidth":0,"canvasHeight":80,"strokes":[[{"x":1,"y":2}],[]]})"));
    EXPECT_EQ(stored.canvasWidth, 0.0);
    // The empty second stroke is kept as well, so decoding does not run the cleaning that
    // initFromStrokes does.
    EXPECT_EQ(stored.strokes.size(), 2);
}

TEST(QuorvaneControlSignature, equalityIsExact)
{
    QuorvaneControlSignature a = QuorvaneControlSignature::initFromStrokes({{{10.123456789012345, 5}}}, 220, 80);
    QuorvaneControlSignature b = a;
    EXPECT_EQ(a, b);
    // Moves x to the neighbouring double towards 11, the smallest change possible, so a comparison
    // with any tolerance would fail here.
    b.strokes[0][0].x = std::nextafter(a.strokes[0][0].x, 11.0);
    EXPECT_NE(a, b);
    b = a;
    b.strokes.append(QList<Point> {});
    EXPECT_NE(a, b);
}

TEST(QuorvaneControlSignature, rejectsBadForms)
{
    // Path parts are zero-based positions in the stored arrays. "strokes.1.0.y" is the first point
    // of the second stroke, and the empty stroke before it still counts.
    const struct {
        const char *stored;
        const char16_t *path;
    } cases[] = {
        {R"({"canvasHeight":80,"strokes":[]})", u"canvasWidth"},
        {R"({"canvasWidth":"220","canvasHeight":80,"strokes":[]})", u"canvasWidth"},
        {R"({"canvasWidth":220,"canvasHeight":80,"strokes":[{"x":1,"y":2}]})", u"strokes.0"},
        {R"({"canvasWidth":220,"canvasHeight":80,"strokes":[[{"x":1}]]})", u"strokes.0.0.y"},
        {R"({"canvasWidth":220,"canvasHeight":80,"strokes":[[],[{"x":1,"y":true}]]})", u"strokes.1.0.y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto error = decodingError<QuorvaneControlSignature>(c.stored);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }
}

} // namespace
} // namespace quorvane
