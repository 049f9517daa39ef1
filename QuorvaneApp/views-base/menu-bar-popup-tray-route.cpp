/*
 * Maps a tray kind and its payload to the title, symbol and paragraphs of the tray. The factories
 * fill only the payload of their own kind, and the switches then choose by kind, looking at the
 * recap step where one kind has two texts. explainer ties the parts together: it asks
 * explainerRoute whether the shared explainer body applies, gathers the texts and picks the
 * footer. A new kind needs a case in each of the four switches, since none has a default.
 */
#include "menu-bar-popup-tray-route.h"

#include "control-model/quorvane-platform-availability.h"
#include "popup-chrome/trays/quorvane-explainer-topic.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Paragraphs = QList<QuorvaneExplainerParagraph>;

/// The quit confirmation's own copy.
const Paragraphs &quitParagraphs()
{
    // Built on the first call and kept for the life of the process, which is why a reference can
    // be returned.
    static const Paragraphs paragraphs {
        {u"Monitoring stops when Quorvane closes."_s,
            u"Your controlled targets won't be monitored until you open the app again."_s},
    };
    return paragraphs;
}

/// The hardcore tray's own copy: the shared topic's, with the Mac's protections in place of its first
/// explanation.
const Paragraphs &hardcoreParagraphs()
{
    // Only the first entry is written here. The second is taken from the shared Hardcore topic at
    // index 1, so that topic must keep at least two paragraphs, with the one wanted here in second
    // place.
    static const Paragraphs paragraphs {
        {u"Extra protection, all the time."_s,
            u"Harden editing requires your chosen Override method before editing or deleting this control. Harden "
            u"quitting requires authorization before quitting Quorvane, signing out, turning off browser blocking, "
            u"or pausing monitoring. Every current control with Harden quitting must be authorized, even outside "
            u"its Schedule. Authorization lasts one hour and does not change your streak or grant target access. "
            u"Force Quit, process termination, crashes, and shutdown stay outside this protection."_s},
        QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::Hardcore).at(1),
    };
    return paragraphs;
}

} // namespace

MenuBarPopupTrayRoute MenuBarPopupTrayRoute::dailyRecapInfo(MenuBarDailyRecapStep step)
{
    MenuBarPopupTrayRoute route(Kind::DailyRecapInfo);
    route.m_recapStep = step;
    return route;
}

MenuBarPopupTrayRoute MenuBarPopupTrayRoute::controlChallenge(
    Control control, std::shared_ptr<const QuorvaneControlChallengePreview> preview)
{
    MenuBarPopupTrayRoute route(Kind::ControlChallenge);
    // The control is taken by value and moved in, while the preview stays shared with whoever else
    // holds it and may be null.
    route.m_control = std::move(control);
    route.m_challengePreview = std::move(preview);
    return route;
}

MenuBarPopupTrayRoute MenuBarPopupTrayRoute::controlChallengeImportError(MacControlChallengeImportFailure failure)
{
    MenuBarPopupTrayRoute route(Kind::ControlChallengeImportError);
    route.m_importFailure = std::move(failure);
    return route;
}

QString MenuBarPopupTrayRoute::title() const
{
    switch (m_kind) {
    case Kind::DailyRecapInfo:
        // Comparing the optional with Xp is false for an empty optional as well, so anything but
        // Xp gets the streak text. The symbol and the paragraphs choose the same way and must stay
        // in step with this line.
        return m_recapStep == MenuBarDailyRecapStep::Xp ? u"XP rewards progress"_s : u"Keep your promise"_s;
    case Kind::ControlChallenge:
    case Kind::ControlChallengeImportError:
    case Kind::ControlsInfo:
        // The two challenge kinds share the controls title, although explainer returns none for
        // them.
        return u"What is a control?"_s;
    case Kind::SocialLink:
        return u"Invite your friends"_s;
    case Kind::QuitConfirmation:
        return u"Quit Quorvane?"_s;
    case Kind::AccountDeletion:
        return u"Delete account"_s;
    case Kind::AccessInfo:
        return u"How strict?"_s;
    case Kind::FrictionInfo:
        return u"Friction"_s;
    case Kind::OverrideInfo:
        return u"Override"_s;
    case Kind::HardcoreInfo:
        return u"Hardcore mode"_s;
    }
    // Reaching this point is undefined behaviour, so each Kind value must return from the switch
    // above.
    Q_UNREACHABLE();
}

QString MenuBarPopupTrayRoute::systemImage() const
{
    switch (m_kind) {
    case Kind::DailyRecapInfo:
        return m_recapStep == MenuBarDailyRecapStep::Xp ? u"sparkles"_s : u"flame.fill"_s;
    case Kind::ControlChallenge:
        return u"person.2.wave.2.fill"_s;
    case Kind::ControlChallengeImportError:
        return u"person.2.slash"_s;
    case Kind::ControlsInfo:
        return u"lock.square.stack.fill"_s;
    case Kind::SocialLink:
        return u"person.2.fill"_s;
    case Kind::QuitConfirmation:
        return u"power"_s;
    case Kind::AccountDeletion:
        return u"trash.fill"_s;
    case Kind::AccessInfo:
        return u"slider.horizontal.3"_s;
    case Kind::FrictionInfo:
        return u"hourglass"_s;
    case Kind::OverrideInfo:
        return u"lock.open.fill"_s;
    case Kind::HardcoreInfo:
        return u"shield.lefthalf.filled"_s;
    }
    Q_UNREACHABLE();
}

QList<QuorvaneExplainerParagraph> MenuBarPopupTrayRoute::explainerParagraphs() const
{
    switch (m_kind) {
    case Kind::DailyRecapInfo:
        // A recap step picks a topic, not a text: Xp leads to the Xp topic, and the streak step to
        // the Streak topic.
        return QuorvaneExplainerCopy::paragraphs(
            m_recapStep == MenuBarDailyRecapStep::Xp ? QuorvaneExplainerTopic::Xp : QuorvaneExplainerTopic::Streak);
    case Kind::ControlChallenge:
    case Kind::ControlChallengeImportError:
    case Kind::ControlsInfo:
    case Kind::AccountDeletion:
        // Three of these four kinds have no explainer, so for them this is only an answer to a
        // direct call; ControlsInfo is the one whose paragraphs reach explainer.
        return QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::Control);
    case Kind::SocialLink:
        return QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::SocialLink);
    case Kind::QuitConfirmation:
        return quitParagraphs();
    case Kind::AccessInfo:
        // The only topic here that is asked for with a platform, so its paragraphs are those for
        // macOS.
        return QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::Access, QuorvanePlatform::Macos);
    case Kind::FrictionInfo:
        return QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::Friction);
    case Kind::OverrideInfo:
        return QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic::Override);
    case Kind::HardcoreInfo:
        return hardcoreParagraphs();
    }
    Q_UNREACHABLE();
}

std::optional<MenuBarPopupTrayRoute> MenuBarPopupTrayRoute::explainerRoute() const
{
    // This switch is the single place that decides which kinds use the explainer body. Moving a
    // kind between the two groups also changes what explainer returns.
    switch (m_kind) {
    case Kind::ControlChallenge:
    case Kind::ControlChallengeImportError:
    case Kind::AccountDeletion:
        return std::nullopt;
    case Kind::DailyRecapInfo:
    case Kind::ControlsInfo:
    case Kind::SocialLink:
    case Kind::QuitConfirmation:
    case Kind::AccessInfo:
    case Kind::FrictionInfo:
    case Kind::OverrideInfo:
    case Kind::HardcoreInfo:
        return *this;
    }
    Q_UNREACHABLE();
}

std::optional<MenuBarPopupExplainer> MenuBarPopupTrayRoute::explainer() const
{
    // Without this check the challenge and account deletion trays would get an explainer too,
    // because title, systemImage and explainerParagraphs answer for them as well.
    if (!explainerRoute())
        return std::nullopt;
    // The common case is filled in first: a GotIt footer, and an inverted icon for ControlsInfo
    // alone.
    MenuBarPopupExplainer explainer {.title = title(),
        .systemImage = systemImage(),
        .paragraphs = explainerParagraphs(),
        .footer = MenuBarPopupExplainer::Footer::GotIt,
        .hasInvertedIcon = m_kind == Kind::ControlsInfo};
    // Two kinds replace the default footer. For example, QuitConfirmation ends with QuitButtons,
    // while FrictionInfo keeps GotIt.
    if (m_kind == Kind::SocialLink)
        explainer.footer = MenuBarPopupExplainer::Footer::InviteLink;
    else if (m_kind == Kind::QuitConfirmation)
        explainer.footer = MenuBarPopupExplainer::Footer::QuitButtons;
    return explainer;
}

} // namespace quorvane
