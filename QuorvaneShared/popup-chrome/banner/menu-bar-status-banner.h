#pragma once

#include "foundation/date.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// One request to show a toast: a short sentence, perhaps with Undo, and the moment its countdown bar starts to
/// drain. Every request has its own id, also when it repeats an earlier message.
struct MenuBarStatusBanner {
    Q_GADGET
    QML_VALUE_TYPE(menuBarStatusBanner)
    Q_PROPERTY(QString message MEMBER message CONSTANT FINAL)
    Q_PROPERTY(bool showsUndo MEMBER showsUndo CONSTANT FINAL)
    Q_PROPERTY(bool hasCountdown READ hasCountdown CONSTANT FINAL)
    /// In seconds since 2001, the clock's dates; 0 without a countdown.
    Q_PROPERTY(double countdownStartsAt READ countdownStartSeconds CONSTANT FINAL)
    /// In seconds: how long the bar takes to drain.
    Q_PROPERTY(double countdownLength READ countdownLength CONSTANT FINAL)
public:
    static constexpr TimeInterval undoCountdown = 5.0;
    static constexpr TimeInterval plainCountdown = 3.0;

    QUuid id;
    QString message;
    /// Offers Undo; also lengthens the countdown and makes the toast take clicks.
    bool showsUndo = false;
    std::optional<Date> countdownStartsAt;

    /// A fresh request without a countdown start, which showing fills in.
    [[nodiscard]] static MenuBarStatusBanner make(QString message, bool showsUndo)
    {
        return {QUuid::createUuid(), std::move(message), showsUndo, std::nullopt};
    }

    [[nodiscard]] bool hasCountdown() const { return countdownStartsAt.has_value(); }
    [[nodiscard]] double countdownStartSeconds() const
    {
        return countdownStartsAt ? countdownStartsAt->secondsSinceReference() : 0.0;
    }
    [[nodiscard]] TimeInterval countdownLength() const { return showsUndo ? undoCountdown : plainCountdown; }
    /// The share of the bar still full at `now`: 1 until the countdown starts, 0 from its end on (and without one).
    [[nodiscard]] double countdownProgress(Date now) const;

    friend bool operator==(const MenuBarStatusBanner &, const MenuBarStatusBanner &) = default;
};

} // namespace quorvane
