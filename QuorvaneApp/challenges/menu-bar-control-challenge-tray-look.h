#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The colours of the challenge trays that are their own, for one scheme; the scrim, card and border are the tray
/// container's. The link box is light with dark green content in both schemes, so a phone scans it alike.
struct MenuBarControlChallengeTrayLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlChallengeTrayLook)
    Q_PROPERTY(QColor headerIcon MEMBER headerIcon CONSTANT FINAL)
    Q_PROPERTY(QColor iconFill MEMBER iconFill CONSTANT FINAL)
    Q_PROPERTY(QColor iconRing MEMBER iconRing CONSTANT FINAL)
    Q_PROPERTY(QColor linkBox MEMBER linkBox CONSTANT FINAL)
    Q_PROPERTY(QColor codeStroke MEMBER codeStroke CONSTANT FINAL)
    Q_PROPERTY(QColor statusStroke MEMBER statusStroke CONSTANT FINAL)
    Q_PROPERTY(QColor linkContent MEMBER linkContent CONSTANT FINAL)
    Q_PROPERTY(QColor codeModules MEMBER codeModules CONSTANT FINAL)
    Q_PROPERTY(QColor errorDetail MEMBER errorDetail CONSTANT FINAL)
public:
    QColor headerIcon;
    /// The header icon's and the close button's disc.
    QColor iconFill;
    QColor iconRing;
    QColor linkBox;
    /// Around the QR code.
    QColor codeStroke;
    /// Around the creating and failed contents.
    QColor statusStroke;
    QColor linkContent;
    QColor codeModules;
    QColor errorDetail;

    [[nodiscard]] static MenuBarControlChallengeTrayLook make(bool isDark);
    friend bool operator==(const MenuBarControlChallengeTrayLook &, const MenuBarControlChallengeTrayLook &) = default;
};

/// The looks of the challenge trays by scheme.
class MenuBarControlChallengeTrayLooks final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarControlChallengeTrayLook look(bool isDark) const
    {
        return MenuBarControlChallengeTrayLook::make(isDark);
    }
};

} // namespace quorvane
