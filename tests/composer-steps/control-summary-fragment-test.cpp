/*
 * Checks the pure functions that end a summary sentence and give an animated fragment its look,
 * the equality of fragments, and the layout that wraps items into lines. The layout is tested at
 * two levels: first frames() and fittingSize() on plain measures, then place() on an item with
 * real children. Every expected number is written out, so a changed spacing, limit or curve shows
 * up here as a failed case.
 */
#include "composer-steps/control-summary-fragment.h"
#include "composer-steps/control-wrap-layout.h"

#include "control-model/summary/sentence-punctuation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(SummaryFragments, punctuationNeverDoublesOrReplacesAMark)
{
    // Text that already ends in a comma or a full stop is returned as it is, even when the other
    // mark is asked for, so "every day." never becomes "every day.,". Empty text has no last
    // character to inspect and yields just the mark.
    constexpr struct {
        char mark;
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {',', u"I limit example.com", u"I limit example.com,"},
        {',', u"every day.", u"every day."},
        {'.', u"every day,", u"every day,"},
        {'.', u"done.", u"done."},
        {'.', u"", u"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(appendingSentencePunctuation(QChar::fromLatin1(c.mark), QString::fromUtf16(c.text)),
            QString::fromUtf16(c.expected));
    }
}

TEST(SummaryFragments, equalityIncludesTheStepTheFragmentTells)
{
    const ControlSummaryFragment sites {u"example.com"_s, ControlSummaryFragmentStyle::Variable,
        ControlComposerStep::Scope};
    // Only the step differs between the two fragments. If equality left it out, a fragment that
    // moved to another step with the same text and style would count as unchanged.
    ControlSummaryFragment later = sites;
    later.progressAnchor = ControlComposerStep::Friction;
    EXPECT_NE(sites, later);
    EXPECT_EQ(sites, (ControlSummaryFragment {u"example.com"_s, ControlSummaryFragmentStyle::Variable,
                         ControlComposerStep::Scope}));
}

TEST(SummaryFragments, aChangedValueRisesIntoPlaceUnlessMotionIsReduced)
{
    // Opacity runs in a straight line from 0.18 to 1, while blur falls from 2 and the drop from 8,
    // both to 0. Halfway that gives 0.18 + 0.82 * 0.5 = 0.59, 1 and 4. Reduced motion, or a
    // fragment that isn't animated, gets the resting look at any progress.
    constexpr struct {
        bool isAnimated;
        double progress;
        bool reducesMotion;
        double opacity, blur, drop;
    } cases[] = {
        {true, 0.5, false, 0.59, 1, 4},
        {true, 0, false, 0.18, 2, 8},
        {true, 1, false, 1, 0, 0},
        {true, 0.5, true, 1, 0, 0},
        {false, 0, false, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        const ControlAnimatedFragmentAppearance look
            = animatedFragmentAppearance(c.isAnimated, c.progress, c.reducesMotion);
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
        EXPECT_DOUBLE_EQ(look.blurRadius, c.blur);
        EXPECT_DOUBLE_EQ(look.offsetY, c.drop);
    }
}

TEST(WrapLayout, fillsLinesLeftToRightAndWrapsOnlyAfterTheFirstItem)
{
    using Measure = ControlWrapLayout::Measure;
    struct Case {
        const char *name;
        QList<Measure> items;
        double maximumWidth;
        double horizontal;
        double vertical;
        QList<QRectF> frames;
        QSizeF size;
    };
    // Spacing counts only between items and between lines. In "wraps the third", 100 + 4 + 150 =
    // 254 fits in 260, but another 4 + 100 doesn't, so the third item starts at y = 24 + 6 = 30
    // and the size is 254 by 50. A line may end exactly at the maximum width: 154 holds both
    // items, 153 doesn't.
    const Case cases[] = {
        {"none", {}, 260, 4, 6, {}, {0, 0}},
        {"wraps the third", {{100, 20}, {150, 24}, {100, 20}}, 260, 4, 6,
            {{0, 0, 100, 20}, {104, 0, 150, 24}, {0, 30, 100, 20}}, {254, 50}},
        {"ends exactly at the width", {{100, 16}, {50, 20}}, 154, 4, 3, {{0, 0, 100, 16}, {104, 0, 50, 20}},
            {154, 20}},
        {"one point short", {{100, 16}, {50, 20}}, 153, 4, 3, {{0, 0, 100, 16}, {0, 19, 50, 20}}, {100, 39}},
        // An item wider than the line is capped to the width; nothing wraps before the first item of a line.
        {"wide first item stays", {{400, 20}, {10, 10}}, 300, 4, 3, {{0, 0, 300, 20}, {0, 23, 10, 10}}, {300, 33}},
        {"wide later item wraps", {{10, 10}, {400, 20}}, 300, 4, 3, {{0, 0, 10, 10}, {0, 13, 300, 20}}, {300, 33}},
        {"second line below the taller item", {{50, 16}, {50, 20}, {300, 10}}, 320, 4, 3,
            {{0, 0, 50, 16}, {54, 0, 50, 20}, {0, 23, 300, 10}}, {300, 33}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QRectF> frames = ControlWrapLayout::frames(c.items, c.maximumWidth, c.horizontal, c.vertical);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(ControlWrapLayout::fittingSize(frames), c.size);
    }
}

TEST(WrapLayout, placesItsChildrenAtTheWidthItIsGivenOr320WithoutOne)
{
    ControlWrapLayout layout;
    layout.setHorizontalSpacing(4);
    layout.setVerticalSpacing(6);
    QList<QQuickItem *> children;
    for (const double width : {200.0, 110.0, 60.0}) {
        // The layout is the parent, so the children are laid out by it and deleted with it.
        auto *child = new QQuickItem(&layout);
        child->setImplicitWidth(width);
        child->setImplicitHeight(20);
        children.append(child);
    }
    // Calling place() directly lets the positions be read at once, without a window or an event
    // loop. The implicit width becomes the widest line, 200 + 4 + 110 = 314, not the limit of 320.
    layout.place();
    // 314 + 4 + 60 passes 320: the third item starts line two.
    EXPECT_EQ(children[1]->position(), QPointF(204, 0));
    EXPECT_EQ(children[2]->position(), QPointF(0, 26));
    EXPECT_EQ(QSizeF(layout.implicitWidth(), layout.implicitHeight()), QSizeF(314, 46));

    // At 400 all three fit on one line: 314 + 4 + 60 = 378, and the implicit height drops back to
    // a single row.
    layout.setWidth(400);
    layout.place();
    EXPECT_EQ(children[2]->position(), QPointF(318, 0));
    EXPECT_EQ(QSizeF(layout.implicitWidth(), layout.implicitHeight()), QSizeF(378, 20));
}

} // namespace
} // namespace quorvane
