#pragma once

#include "control-model/prompts/quorvane-explainer-paragraph.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

class QuorvaneTelemetry;

/// What an explainer tray shows: the header's symbol and title, the paragraphs and which footer follows them.
struct MenuBarPopupExplainer {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupExplainer)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString systemImage MEMBER systemImage CONSTANT FINAL)
    /// The header's symbol sits on a dark disc in the light scheme (the controls explainer) instead of a faint
    /// tint of the primary colour.
    Q_PROPERTY(bool hasInvertedIcon MEMBER hasInvertedIcon CONSTANT FINAL)
    Q_PROPERTY(bool showsGotIt READ showsGotIt CONSTANT FINAL)
    Q_PROPERTY(bool showsQuitButtons READ showsQuitButtons CONSTANT FINAL)
    Q_PROPERTY(bool showsInviteLink READ showsInviteLink CONSTANT FINAL)
public:
    enum class Footer {
        None,
        /// "Got it", which closes the tray.
        GotIt,
        /// "Keep running" and "Quit Quorvane".
        QuitButtons,
        /// The invite link's share button, its loading row or its failure with a retry.
        InviteLink,
    };

    QString title;
    QString systemImage;
    QList<QuorvaneExplainerParagraph> paragraphs;
    Footer footer = Footer::None;
    bool hasInvertedIcon = false;

    [[nodiscard]] bool showsGotIt() const { return footer == Footer::GotIt; }
    [[nodiscard]] bool showsQuitButtons() const { return footer == Footer::QuitButtons; }
    [[nodiscard]] bool showsInviteLink() const { return footer == Footer::InviteLink; }

    /// Counts a share of the invite link: called each time its share picker is presented, not when the tray shows.
    static void recordInviteShareStarted(QuorvaneTelemetry &telemetry);

    friend bool operator==(const MenuBarPopupExplainer &, const MenuBarPopupExplainer &) = default;
};

} // namespace quorvane
