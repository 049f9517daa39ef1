#pragma once

#include "focus-runtime/unlock/focus-allowed-session.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// A button of the live-state card. Titles tell the buttons of one card apart.
struct MenuBarPopupAction {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupAction)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(bool isPrimary MEMBER isPrimary CONSTANT FINAL)
    Q_PROPERTY(bool isDisabled MEMBER isDisabled CONSTANT FINAL)
public:
    QString title;
    bool isPrimary = false;
    bool isDisabled = false;

    friend bool operator==(const MenuBarPopupAction &, const MenuBarPopupAction &) = default;
};

/// Everything the live-state card shows of what the runtime is doing now. The one state it knows is a running
/// allowed session, counted down to its end.
struct MenuBarLiveStateSnapshot {
    /// Identity of the state shown; the card animates when it changes.
    QString id;
    QString symbolName;
    QColor tint;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> valueText;
    std::optional<QString> detail;
    /// A change of `valueText` rolls its digits downwards.
    bool countsDown = false;
    QList<MenuBarPopupAction> actions;
    bool showsOpenControlsHint = false;

    /// The card for `session`: none unless the session is live now (`isSessionLive`, read from the clock at the
    /// call), else the countdown at `now`, the ticker's last second, so it never shows less than 00:01 while shown.
    [[nodiscard]] static std::optional<MenuBarLiveStateSnapshot> make(
        const std::optional<FocusAllowedSession> &session, bool isSessionLive, Date now);

    friend bool operator==(const MenuBarLiveStateSnapshot &, const MenuBarLiveStateSnapshot &) = default;
};

} // namespace quorvane
