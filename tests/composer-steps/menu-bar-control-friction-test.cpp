/*
 * Drives the friction picker, the friction settings step and the unlock settings step against a
 * plain ControlDraftModel, with no runtime behind it. Each of them holds a pointer to the model: a
 * setter writes into the draft, and the tests then read the result back from the draft or through
 * the same object. The draft is thus the one shared state, and it can also be replaced from
 * outside between two calls. The cases concentrate on what a write must leave alone: other
 * configurations, the second value of the same configuration, and the draft itself when there is
 * nothing to write to.
 */
#include "composer-steps-test-support.h"

#include "composer-steps/friction-stack-count-picker.h"
#include "composer-steps/menu-bar-control-friction-step.h"
#include "composer-steps/menu-bar-control-unlock-binding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Preset = QuorvaneControlFrictionPreset;
using Configuration = QuorvaneControlFrictionConfiguration;
using Settings = QuorvaneControlFrictionSettings;

// Keeps order and duplicates, so a comparison also catches a friction that landed in the wrong
// place or was added twice.
QList<Preset> optionsOf(const QList<Configuration> &pool)
{
    QList<Preset> options;
    for (const Configuration &configuration : pool)
        options.append(configuration.option);
    return options;
}

class FrictionPicker : public ::testing::Test {
protected:
    // The default draft's pool and count are cleared so that each test starts with no friction on
    // and no difficulty. The model must stay declared before the picker, which is given its
    // address.
    ControlDraftModel draft {[] {
        ControlDraft value = ControlDraft::initDefault();
        value.setFrictionConfigurations({});
        value.frictionStackCount = 0;
        return value;
    }()};
    QList<QUrl> opened;
    std::optional<QUrl> previewAddress = QUrl(u"https://quorvane.app/shield/v1?preview=friction"_s);
    // The first callback reads previewAddress at the time of the call, so a test can change or
    // reset the address after the picker is built. The second records the address in place of
    // opening it.
    FrictionStackCountPicker picker {&draft, [this](Preset) { return previewAddress; },
        [this](const QUrl &url) {
            opened.append(url);
            return true;
        }};
};

TEST_F(FrictionPicker, countIsKeptWithinZeroToFiveAndTheListRestsAtZero)
{
    constexpr struct {
        int asked, stored;
    } cases[] = {{7, 5}, {-2, 0}, {3, 3}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        picker.setCount(c.asked);
        EXPECT_EQ(draft.draft().frictionStackCount, c.stored);
        EXPECT_EQ(picker.isListEnabled(), c.stored > 0);
        // Without difficulty nothing is asked of the list, even with no friction on.
        EXPECT_EQ(picker.showsRequirement(), c.stored > 0);
    }
    // With a count of 1, one friction in the pool is enough to clear the requirement.
    picker.setCount(1);
    picker.setOption(Preset::FactsAndQuotes, true);
    EXPECT_FALSE(picker.showsRequirement());
}

TEST_F(FrictionPicker, switchingAppendsTheDefaultAndOffRemovesEveryOne)
{
    QList<Preset> offered;
    for (const FrictionStackRow &row : picker.rows())
        offered.append(row.option);
    EXPECT_EQ(offered, (QList<Preset> {Preset::Minigame, Preset::ShortWait, Preset::MindfulBreath,
                           Preset::FactsAndQuotes}));

    // The pool keeps the order of switching on. Turning ShortWait off and on again takes it from
    // first to last, behind MindfulBreath, and gives it the default wait of 15.
    picker.setOption(Preset::ShortWait, true);
    picker.setOption(Preset::MindfulBreath, true);
    picker.toggleOption(Preset::ShortWait);
    picker.toggleOption(Preset::ShortWait);
    const QList<Configuration> pool = picker.configurations();
    EXPECT_EQ(optionsOf(pool), (QList<Preset> {Preset::MindfulBreath, Preset::ShortWait}));
    EXPECT_EQ(pool.constLast().settings, Settings::wait(15));

    ControlDraft twice = draft.draft();
    // Nothing stops a draft from holding the same friction twice. The row then shows the first
    // entry's wait, 30, and setWaitSeconds changes that entry alone: 30 becomes 10 while the later
    // 60 stays. Switching the friction off removes both.
    twice.setFrictionConfigurations({{Preset::ShortWait, Settings::wait(30)}, {Preset::FactsAndQuotes, Settings::wait(5)},
        {Preset::ShortWait, Settings::wait(60)}});
    draft.setDraft(twice);
    const FrictionStackRow shortWait = picker.rows().at(1);
    EXPECT_TRUE(shortWait.isSelected);
    EXPECT_TRUE(shortWait.showsCustomize);
    EXPECT_EQ(shortWait.waitSeconds, 30);
    // FactsAndQuotes is in the pool with a wait of its own, yet its row offers no customizing.
    EXPECT_FALSE(picker.rows().at(3).showsCustomize);
    picker.setWaitSeconds(Preset::ShortWait, 10);
    EXPECT_EQ(picker.configurations().constFirst().settings, Settings::wait(10));
    EXPECT_EQ(picker.configurations().constLast().settings, Settings::wait(60));

    picker.setOption(Preset::ShortWait, false);
    EXPECT_EQ(optionsOf(picker.configurations()), QList<Preset> {Preset::FactsAndQuotes});
    // A write from a card whose friction went off meanwhile changes nothing.
    const ControlDraft before = draft.draft();
    picker.setWaitSeconds(Preset::ShortWait, 30);
    EXPECT_EQ(draft.draft(), before);
}

TEST_F(FrictionPicker, previewOpensTheAddressAndLeavesTheSelection)
{
    picker.openPreview(Preset::Minigame);
    EXPECT_EQ(opened, QList<QUrl> {*previewAddress});
    EXPECT_TRUE(picker.configurations().isEmpty());
    // Without an address the opener isn't called, so the count of opened addresses stays at one.
    previewAddress.reset();
    picker.openPreview(Preset::Minigame);
    EXPECT_EQ(opened.size(), 1);
}

TEST(FrictionSettingsStep, writesKeepTheOtherValueOfTheConfiguration)
{
    ControlDraft value = ControlDraft::initDefault();
    // Random and FactsAndQuotes carry wait settings too but get no pill, so four configurations
    // give two pills, in pool order. The breath entry is stored as a wait of 20 and still reads as
    // one breath.
    value.setFrictionConfigurations({{Preset::Random, Settings::wait(10)}, {Preset::ShortWait, Settings::wait(15, true)},
        {Preset::FactsAndQuotes, Settings::wait(5)}, {Preset::MindfulBreath, Settings::wait(20)}});
    ControlDraftModel draft(value);
    MenuBarControlFrictionSettingsStep step(&draft);
    const QList<MenuBarFrictionSettingsPill> pills = step.pills();
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills[0].option, Preset::ShortWait);
    EXPECT_TRUE(pills[0].increasesOverTime);
    EXPECT_TRUE(pills[1].isBreath);
    EXPECT_EQ(pills[1].breathCount, 1);

    // The wait and its growth over time sit in one settings value, so changing either must carry
    // the other along: 30 keeps the true flag, and clearing the flag keeps the 30.
    step.setWaitSeconds(Preset::ShortWait, 30);
    EXPECT_EQ(configurableFrictionConfigurations(draft.draft()).constFirst().settings, Settings::wait(30, true));
    step.setIncreasesOverTime(Preset::ShortWait, false);
    EXPECT_EQ(configurableFrictionConfigurations(draft.draft()).constFirst().settings, Settings::wait(30, false));
    step.setBreathCount(Preset::MindfulBreath, 5);
    EXPECT_EQ(configurableFrictionConfigurations(draft.draft()).constLast().settings, Settings::mindfulBreath(5));

    ControlDraft noSettings = ControlDraft::initDefault();
    noSettings.setFrictionConfigurations({{Preset::Random, Settings::wait(10)}, {Preset::Minigame, Settings::wait(0)}});
    EXPECT_TRUE(configurableFrictionConfigurations(noSettings).isEmpty());
}

TEST(UnlockSettingsStep, theLongWaitBindingReadsTenUntilAWaitIsChosen)
{
    struct Case {
        const char *name;
        std::optional<QuorvaneOverrideMethod> method;
        std::optional<QuorvaneOverrideSettings> settings;
        qint64 reads;
        bool hasWait;
    };
    // A stored wait is shown even when it isn't one of the offered choices, as with 15. Every
    // other method reads as 10 with hasWaitMinutes false, which tells the fallback from a real
    // choice.
    const Case cases[] = {
        {"no_override", std::nullopt, std::nullopt, 10, false},
        {"partner_code", QuorvaneOverrideMethod::PartnerCode, QuorvaneOverrideSettings::partnerCode(), 10, false},
        {"stored_fifteen", QuorvaneOverrideMethod::LongWait, QuorvaneOverrideSettings::timedSession(15), 15, true},
        {"no_way_out", QuorvaneOverrideMethod::NoWayOut, QuorvaneOverrideSettings::noWayOut(), 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlDraft value = ControlDraft::initDefault();
        value.unlockMethod = c.method;
        value.unlockSettings = c.settings;
        ControlDraftModel draft(value);
        MenuBarControlUnlockSettingsStep step(&draft);
        EXPECT_EQ(step.waitMinutes(), c.reads);
        EXPECT_EQ(step.hasWaitMinutes(), c.hasWait);
        // Reading must not write the fallback into the draft, or merely showing the step would
        // change the control.
        EXPECT_EQ(draft.draft(), value);
        // Choosing a wait also switches the method to LongWait, whatever was set before, and
        // replaces the settings to match.
        step.setWaitMinutes(60);
        EXPECT_EQ(draft.draft().unlockMethod, QuorvaneOverrideMethod::LongWait);
        EXPECT_EQ(draft.draft().unlockSettings, QuorvaneOverrideSettings::timedSession(60));
    }
    EXPECT_EQ(MenuBarControlUnlockSettingsStep::waitMinuteTitles(),
        (QStringList {u"5m"_s, u"10m"_s, u"30m"_s, u"1h"_s, u"2h"_s}));
    // Whole hours are shortened, as 60 to "1h", but 90 isn't one and stays in minutes.
    EXPECT_EQ(unlockDelayTitle(90), u"90m"_s);
}

} // namespace
} // namespace quorvane
