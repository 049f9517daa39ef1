#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include "views-base/menu-bar-daily-recap-step.h"

#include "control-model/draft/mac-control-challenge-import-failure.h"
#include "control-model/prompts/quorvane-explainer-paragraph.h"
#include "control-model/record/control.h"
#include "popup-chrome/trays/menu-bar-popup-explainer.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quorvane {

/// Which tray rises over the popup, and what every explainer tray shows: its title, the symbol of its header and
/// its paragraphs. Routes are equal when their case and payload are: the same recap step, an equal control with
/// the same shared challenge preview (or none on both), an equal import failure.
class MenuBarPopupTrayRoute {
public:
    /// In declaration order, the cases with a payload first.
    enum class Kind {
        DailyRecapInfo,
        ControlChallenge,
        ControlChallengeImportError,
        ControlsInfo,
        SocialLink,
        QuitConfirmation,
        AccountDeletion,
        AccessInfo,
        FrictionInfo,
        OverrideInfo,
        HardcoreInfo,
    };

    /// Explains the recap page `step` is about.
    [[nodiscard]] static MenuBarPopupTrayRoute dailyRecapInfo(MenuBarDailyRecapStep step);
    /// Offers `control` as a challenge; `preview` is the challenge it was composed from, if any.
    [[nodiscard]] static MenuBarPopupTrayRoute controlChallenge(
        Control control, std::shared_ptr<const QuorvaneControlChallengePreview> preview = {});
    [[nodiscard]] static MenuBarPopupTrayRoute controlChallengeImportError(MacControlChallengeImportFailure failure);
    [[nodiscard]] static MenuBarPopupTrayRoute controlsInfo() { return MenuBarPopupTrayRoute(Kind::ControlsInfo); }
    [[nodiscard]] static MenuBarPopupTrayRoute socialLink() { return MenuBarPopupTrayRoute(Kind::SocialLink); }
    [[nodiscard]] static MenuBarPopupTrayRoute quitConfirmation()
    {
        return MenuBarPopupTrayRoute(Kind::QuitConfirmation);
    }
    [[nodiscard]] static MenuBarPopupTrayRoute accountDeletion()
    {
        return MenuBarPopupTrayRoute(Kind::AccountDeletion);
    }
    [[nodiscard]] static MenuBarPopupTrayRoute accessInfo() { return MenuBarPopupTrayRoute(Kind::AccessInfo); }
    [[nodiscard]] static MenuBarPopupTrayRoute frictionInfo() { return MenuBarPopupTrayRoute(Kind::FrictionInfo); }
    [[nodiscard]] static MenuBarPopupTrayRoute overrideInfo() { return MenuBarPopupTrayRoute(Kind::OverrideInfo); }
    [[nodiscard]] static MenuBarPopupTrayRoute hardcoreInfo() { return MenuBarPopupTrayRoute(Kind::HardcoreInfo); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const std::optional<MenuBarDailyRecapStep> &recapStep() const { return m_recapStep; }
    [[nodiscard]] const std::optional<Control> &control() const { return m_control; }
    [[nodiscard]] const std::shared_ptr<const QuorvaneControlChallengePreview> &challengePreview() const
    {
        return m_challengePreview;
    }
    [[nodiscard]] const std::optional<MacControlChallengeImportFailure> &importFailure() const
    {
        return m_importFailure;
    }

    /// The tray's heading. The trays that are not explainers draw their own; the route still answers for them.
    [[nodiscard]] QString title() const;
    /// The symbol of the header's circular icon.
    [[nodiscard]] QString systemImage() const;
    /// Shown under the header, in order.
    [[nodiscard]] QList<QuorvaneExplainerParagraph> explainerParagraphs() const;
    /// The route itself for the eight routes that the explainer body shows, none for the challenge trays and the
    /// account deletion, which have bodies of their own.
    [[nodiscard]] std::optional<MenuBarPopupTrayRoute> explainerRoute() const;
    /// What the explainer body draws for this route; none where `explainerRoute` is none.
    [[nodiscard]] std::optional<MenuBarPopupExplainer> explainer() const;

    friend bool operator==(const MenuBarPopupTrayRoute &, const MenuBarPopupTrayRoute &) = default;

private:
    explicit MenuBarPopupTrayRoute(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    std::optional<MenuBarDailyRecapStep> m_recapStep;
    std::optional<Control> m_control;
    /// Compared by the preview it shares, as route requests do: a preview is never changed once made.
    std::shared_ptr<const QuorvaneControlChallengePreview> m_challengePreview;
    std::optional<MacControlChallengeImportFailure> m_importFailure;
};

} // namespace quorvane
