#pragma once

#include "control-model/draft/control-composer-step.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

namespace ControlSummaryFragmentStyles {
Q_NAMESPACE
QML_NAMED_ELEMENT(ControlSummaryFragmentStyle)

/// How strongly a fragment of the summary sentence stands out.
enum class ControlSummaryFragmentStyle {
    /// Connecting words.
    Body,
    /// A value taken from the control.
    Variable,
    /// The value of the step being edited.
    HighlightedVariable,
};
Q_ENUM_NS(ControlSummaryFragmentStyle)

} // namespace ControlSummaryFragmentStyles

using ControlSummaryFragmentStyle = ControlSummaryFragmentStyles::ControlSummaryFragmentStyle;

/// One word group of the summary sentence: a unit of the wrap layout, telling the setting of `progressAnchor`.
struct ControlSummaryFragment {
    Q_GADGET
    QML_VALUE_TYPE(controlSummaryFragment)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(int style READ styleValue CONSTANT FINAL)
    Q_PROPERTY(int progressAnchor READ progressAnchorValue CONSTANT FINAL)
public:
    QString text;
    ControlSummaryFragmentStyle style = ControlSummaryFragmentStyle::Body;
    ControlComposerStep progressAnchor = ControlComposerStep::Scope;

    /// A value taken from the control rather than connecting words.
    [[nodiscard]] bool isValue() const { return style != ControlSummaryFragmentStyle::Body; }
    [[nodiscard]] int styleValue() const { return static_cast<int>(style); }
    [[nodiscard]] int progressAnchorValue() const { return static_cast<int>(progressAnchor); }
    friend bool operator==(const ControlSummaryFragment &, const ControlSummaryFragment &) = default;
};

/// How a fragment is drawn while a changed value settles into place.
struct ControlAnimatedFragmentAppearance {
    Q_GADGET
    QML_VALUE_TYPE(controlAnimatedFragmentAppearance)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT FINAL)
    Q_PROPERTY(double blurRadius MEMBER blurRadius CONSTANT FINAL)
    Q_PROPERTY(double offsetY MEMBER offsetY CONSTANT FINAL)
public:
    double opacity = 1;
    double blurRadius = 0;
    /// Points below the fragment's place.
    double offsetY = 0;

    friend bool operator==(const ControlAnimatedFragmentAppearance &, const ControlAnimatedFragmentAppearance &)
        = default;
};

/// A changed fragment starts faint, blurred and 8 points low and rises into place as `progress` runs from 0 to 1;
/// an unchanged one, or any under reduced motion, is drawn as it is.
[[nodiscard]] ControlAnimatedFragmentAppearance animatedFragmentAppearance(
    bool isAnimated, double progress, bool reducesMotion);

/// The animated-fragment rule for QML.
class ControlAnimatedFragmentModifier final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] static quorvane::ControlAnimatedFragmentAppearance appearance(
        bool isAnimated, double progress, bool reducesMotion)
    {
        return animatedFragmentAppearance(isAnimated, progress, reducesMotion);
    }
};

} // namespace quorvane
