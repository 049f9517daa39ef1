#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The composer's colours for one colour scheme. Most are the primary ink at a fixed opacity; only fills that sit
/// on the popup's material change with the scheme.
struct MenuBarControlComposerLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlComposerLook)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryInk MEMBER secondaryInk CONSTANT FINAL)
    Q_PROPERTY(QColor capsuleTrack MEMBER capsuleTrack CONSTANT FINAL)
    Q_PROPERTY(QColor error MEMBER error CONSTANT FINAL)
    Q_PROPERTY(QColor pillFill MEMBER pillFill CONSTANT FINAL)
    Q_PROPERTY(QColor pillBorder MEMBER pillBorder CONSTANT FINAL)
    Q_PROPERTY(QColor rowBorder MEMBER rowBorder CONSTANT FINAL)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT FINAL)
    Q_PROPERTY(QColor focusedFieldBorder MEMBER focusedFieldBorder CONSTANT FINAL)
    Q_PROPERTY(QColor settingsFill MEMBER settingsFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipSelectedFill MEMBER chipSelectedFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipFill MEMBER chipFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipBorder MEMBER chipBorder CONSTANT FINAL)
    Q_PROPERTY(QColor scheduleStroke MEMBER scheduleStroke CONSTANT FINAL)
    Q_PROPERTY(QColor partnerBadge MEMBER partnerBadge CONSTANT FINAL)
    Q_PROPERTY(QColor fade MEMBER fade CONSTANT FINAL)
    Q_PROPERTY(QColor fadeClear MEMBER fadeClear CONSTANT FINAL)
public:
    QColor ink;
    QColor secondaryInk;
    /// A capsule of the progress bar not reached yet: the secondary ink at 0.22.
    QColor capsuleTrack;
    QColor error;
    /// Pills and the hardcore row: white at 0.16 with the ink at 0.06 (0.08 for rows) inside the edge.
    QColor pillFill;
    QColor pillBorder;
    QColor rowBorder;
    /// The review step's name field: the text background at 0.65, its edge the ink at 0.18, or 0.5 with focus.
    QColor fieldFill;
    QColor fieldBorder;
    QColor focusedFieldBorder;
    /// A settings card hanging under an option.
    QColor settingsFill;
    QColor chipSelectedFill;
    QColor chipFill;
    QColor chipBorder;
    /// The outline of the footer's Edit schedule button.
    QColor scheduleStroke;
    QColor partnerBadge;
    /// What the scroll area's edges fade into.
    QColor fade;
    QColor fadeClear;

    [[nodiscard]] static MenuBarControlComposerLook make(bool isDark);
    friend bool operator==(const MenuBarControlComposerLook &, const MenuBarControlComposerLook &) = default;
};

/// Looks, measures and timings of the composer's views. Timings are zero under reduced motion except the step
/// change, which keeps its slide because it tells the direction of the move.
class MenuBarControlComposerStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The popup's page size when nothing sizes the page: the popup's width and a usual height.
    Q_PROPERTY(double pageWidth READ pageWidth CONSTANT FINAL)
    Q_PROPERTY(double pageHeight READ pageHeight CONSTANT FINAL)
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT FINAL)
    Q_PROPERTY(double bottomPadding READ bottomPadding CONSTANT FINAL)
    Q_PROPERTY(double topFadeHeight READ topFadeHeight CONSTANT FINAL)
    Q_PROPERTY(double bottomFadeHeight READ bottomFadeHeight CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static double pageWidth() { return 446; }
    [[nodiscard]] static double pageHeight() { return 640; }
    [[nodiscard]] static double sidePadding() { return 16; }
    [[nodiscard]] static double bottomPadding() { return 16; }
    [[nodiscard]] static double topFadeHeight() { return 80; }
    [[nodiscard]] static double bottomFadeHeight() { return 24; }

    Q_INVOKABLE [[nodiscard]] static quorvane::MenuBarControlComposerLook look(bool isDark);
    /// The step's slide and fade, in milliseconds.
    Q_INVOKABLE [[nodiscard]] static int stepDuration(bool reducesMotion);
    /// Where the incoming step starts, across a body `width` wide: after a move forward (a direction above 0) it
    /// comes in from the trailing edge, otherwise from the leading one. The outgoing step leaves by the opposite
    /// offset, so the two travel together.
    Q_INVOKABLE [[nodiscard]] static double stepEntryOffset(int navigationDirection, double width);
    /// Confirmations and the footer's alternative line appearing.
    Q_INVOKABLE [[nodiscard]] static int confirmationDuration(bool reducesMotion);
    /// Expanding a settings card and markers moving inside an editor.
    Q_INVOKABLE [[nodiscard]] static int expansionDuration(bool reducesMotion);
};

} // namespace quorvane
