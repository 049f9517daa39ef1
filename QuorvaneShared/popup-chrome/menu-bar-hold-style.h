#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The hold button's colours for one scheme: a base, a fill that sweeps over it, the label's colour over each,
/// and the capsule's border.
struct MenuBarHoldLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarHoldLook)
    Q_PROPERTY(QColor base MEMBER base CONSTANT FINAL)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor baseText MEMBER baseText CONSTANT FINAL)
    Q_PROPERTY(QColor fillText MEMBER fillText CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
public:
    QColor base;
    QColor fill;
    QColor baseText;
    QColor fillText;
    QColor border;

    [[nodiscard]] static MenuBarHoldLook make(bool isDark);
    friend bool operator==(const MenuBarHoldLook &, const MenuBarHoldLook &) = default;
};

/// Looks and measures of the hold-to-confirm button and of the popover menus.
class MenuBarHoldStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fontSize READ fontSize CONSTANT FINAL)
    Q_PROPERTY(double minimumFontScale READ minimumFontScale CONSTANT FINAL)
    Q_PROPERTY(int labelPadding READ labelPadding CONSTANT FINAL)
    Q_PROPERTY(double hiddenLabelScale READ hiddenLabelScale CONSTANT FINAL)
    /// The blur of the label that is not shown, in points: a label blurs in and out as it cross-fades.
    Q_PROPERTY(double hiddenLabelBlur READ hiddenLabelBlur CONSTANT FINAL)
public:
    using QObject::QObject;
    [[nodiscard]] int fontSize() const { return 15; }
    /// Long titles shrink down to this scale before they elide.
    [[nodiscard]] double minimumFontScale() const { return 0.72; }
    [[nodiscard]] int labelPadding() const { return 12; }
    [[nodiscard]] double hiddenLabelScale() const { return 0.98; }
    [[nodiscard]] double hiddenLabelBlur() const { return 5; }
};

} // namespace quorvane
