/*
 * Checks the arithmetic behind a stepper pill: finding the option nearest to a value, stepping to
 * its neighbours, and turning the value into text. The model is filled through its properties by
 * name, while position() and valueText() are called as static functions.
 */
#include "composer-steps/menu-bar-stepper-pill-model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(StepperPill, walksPositionsOfTheOptionsAndOnlyEverWritesAnOption)
{
    // Steps start from the nearest option, not from the value. 26 is 4 away from 30 and 6 from 20,
    // so it counts as the last position: up is blocked and returns 26 itself, not 30, and down
    // gives 20. An empty list gives position 0 and leaves the value alone both ways.
    const struct {
        const char *name;
        QList<int> options;
        int value;
        int position;
        bool canUp, canDown;
        int up, down;
    } cases[] = {
        // 15 is as near to 10 as to 20: the earlier wins, and a step up snaps to 20.
        {"tie_goes_to_the_earlier", {10, 20, 30}, 15, 0, true, false, 20, 15},
        {"in_the_list", {10, 20, 30}, 20, 1, true, true, 30, 10},
        {"at_the_top", {10, 20, 30}, 30, 2, false, true, 30, 20},
        {"nearest_above", {10, 20, 30}, 26, 2, false, true, 26, 20},
        {"single_option", {10}, 10, 0, false, false, 10, 10},
        {"no_options", {}, 42, 0, false, false, 42, 42},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarStepperPillModel model;
        model.setProperty("options", QVariant::fromValue(c.options));
        model.setProperty("value", c.value);
        EXPECT_EQ(MenuBarStepperPill::position(c.options, c.value), c.position);
        EXPECT_EQ(model.canIncrement(), c.canUp);
        EXPECT_EQ(model.canDecrement(), c.canDown);
        EXPECT_EQ(model.incrementedValue(), c.up);
        EXPECT_EQ(model.decrementedValue(), c.down);
    }
}

TEST(StepperPill, valueTextFollowsTheLabelTheUnitOrTheNumber)
{
    // A label wins over everything. Minutes from 60 up are split into hours, so 90 reads as 1 hr
    // 30 min, and a suffix starting with "at" stands without the number.
    constexpr struct {
        int value;
        const char16_t *suffix;
        const char16_t *label;
        const char16_t *text;
    } cases[] = {
        {45, u"minutes", u"", u"45 min"},
        {60, u"minutes", u"", u"1 hr"},
        {120, u"minutes", u"", u"2 hr"},
        {90, u"minutes", u"", u"1 hr 30 min"},
        {90, u"minutes", u"Off", u"Off"},
        {3, u"breaths", u"", u"3 breaths"},
        {3, u"at 9:00", u"", u"at 9:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MenuBarStepperPill::valueText(c.value, QString::fromUtf16(c.suffix), QString::fromUtf16(c.label)),
            QString::fromUtf16(c.text));
    }
}

} // namespace
} // namespace quorvane
