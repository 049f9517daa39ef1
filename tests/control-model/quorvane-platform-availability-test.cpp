/*
 * Checks on which platforms friction presets, override methods and access modes are available, and
 * which of them are offered. Each option maps to one of four availability values, and includes
 * turns such a value into a yes or no for a platform. availableOptions filters a list through that
 * answer. Retired options stay in the enumerations with the value None, so they drop out of what
 * is offered without vanishing from the types. Two smaller tests cover leaving the partner code
 * method and the texts of the access modes.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-friction-preset.h"
#include "control-model/quorvane-override-method.h"

namespace quorvane {
namespace {

using P = QuorvaneControlFrictionPreset;
using M = QuorvaneOverrideMethod;
using A = QuorvaneControlAccessModeChoice;

TEST(QuorvanePlatformAvailability, includes)
{
    const struct {
        QuorvanePlatformAvailability availability;
        bool onIos;
        bool onMacos;
    } cases[] = {
        {QuorvanePlatformAvailability::Ios, true, false},
        {QuorvanePlatformAvailability::Macos, false, true},
        {QuorvanePlatformAvailability::Both, true, true},
        {QuorvanePlatformAvailability::None, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.availability).toStdString());
        EXPECT_EQ(includes(c.availability, QuorvanePlatform::Ios), c.onIos);
        EXPECT_EQ(includes(c.availability, QuorvanePlatform::Macos), c.onMacos);
    }
}

TEST(QuorvanePlatformAvailability, scopedOptionsReportTheirTables)
{
    // The list is matched by position against allCases, so adding or moving a preset means
    // changing it at the same place. The None entries are the first two and the last.
    const QList<QuorvanePlatformAvailability> presets {QuorvanePlatformAvailability::None,
        QuorvanePlatformAvailability::None, QuorvanePlatformAvailability::Both, QuorvanePlatformAvailability::Both,
        QuorvanePlatformAvailability::Both, QuorvanePlatformAvailability::Both, QuorvanePlatformAvailability::None};
    // The third entry, None, is MindfulPause.
    const QList<QuorvanePlatformAvailability> methods {QuorvanePlatformAvailability::Both,
        QuorvanePlatformAvailability::Both, QuorvanePlatformAvailability::None, QuorvanePlatformAvailability::Both};
    QList<QuorvanePlatformAvailability> reported;
    for (const P preset : allCases<P>())
        reported.append(availability(preset));
    EXPECT_EQ(reported, presets);
    // Emptied before reuse, or the methods would be appended to the seven presets and the
    // comparison would fail.
    reported.clear();
    for (const M method : allCases<M>())
        reported.append(availability(method));
    EXPECT_EQ(reported, methods);
    EXPECT_EQ(availability(A::AllowSomeTime), QuorvanePlatformAvailability::Both);
    EXPECT_EQ(availability(A::AllowNoTime), QuorvanePlatformAvailability::Both);
}

TEST(QuorvanePlatformAvailability, offeredOptionsLeaveOutRetiredOnes)
{
    // Random, NoFriction and Legacy60SecondWait are the presets missing here, and both platforms
    // give the same list.
    const QList<P> offeredPresets {P::ShortWait, P::MindfulBreath, P::FactsAndQuotes, P::Minigame};
    EXPECT_EQ(offeredFrictionPresets(), offeredPresets);
    EXPECT_EQ(availableOptions(allCases<P>(), QuorvanePlatform::Macos), offeredPresets);
    EXPECT_EQ(availableOptions(allCases<P>(), QuorvanePlatform::Ios), offeredPresets);

    const QList<M> offeredMethods {M::PartnerCode, M::LongWait, M::NoWayOut};
    EXPECT_EQ(offeredOverrideMethods(), offeredMethods);
    EXPECT_EQ(availableOptions(allCases<M>(), QuorvanePlatform::Macos), offeredMethods);
    // MindfulPause is still a case with a raw value, so stored settings that use it can be read
    // although it is no longer offered.
    EXPECT_FALSE(isAvailable(M::MindfulPause, QuorvanePlatform::Macos));

    EXPECT_EQ(offeredAccessModeChoices(), (QList<A> {A::AllowSomeTime, A::AllowNoTime}));
    // The order given is kept.
    EXPECT_EQ(availableOptions(QList<P> {P::Minigame, P::Random, P::ShortWait}, QuorvanePlatform::Macos),
        (QList<P> {P::Minigame, P::ShortWait}));
}

TEST(QuorvaneOverrideMethod, switchFromPartnerCode)
{
    // The answer is true for a change from PartnerCode to another method that is offered.
    // MindfulPause, available nowhere, gives false as a target, as do PartnerCode itself and a
    // missing value on either side.
    const struct {
        std::optional<M> from;
        std::optional<M> to;
        bool expected;
    } cases[] = {
        {M::PartnerCode, M::LongWait, true},
        {M::PartnerCode, M::NoWayOut, true},
        {M::PartnerCode, M::MindfulPause, false},
        {M::PartnerCode, M::PartnerCode, false},
        {M::LongWait, M::NoWayOut, false},
        {std::nullopt, M::LongWait, false},
        {M::PartnerCode, std::nullopt, false},
    };
    for (const auto &c : cases) {
        // PrintToString can also print an empty optional, which rawValue could not take.
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        EXPECT_EQ(isSwitchFromPartnerCode(c.from, c.to), c.expected);
    }
}

TEST(QuorvaneControlAccessModeChoice, texts)
{
    EXPECT_EQ(title(A::AllowSomeTime), QStringLiteral("Allow some time"));
    EXPECT_EQ(detailText(A::AllowSomeTime), QStringLiteral("Set a time allowance and add friction before opening."));
    EXPECT_EQ(title(A::AllowNoTime), QStringLiteral("Allow no time"));
    EXPECT_EQ(detailText(A::AllowNoTime), QStringLiteral("No time is allowed while the control is active."));
}

} // namespace
} // namespace quorvane
