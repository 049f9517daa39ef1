#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

namespace PopupNavigationDirections {
Q_NAMESPACE
QML_NAMED_ELEMENT(PopupNavigationDirection)

/// Which way a move between pages, steps or titles goes: forward slides the new one in from the right, back from
/// the left, none cross-fades.
enum class PopupNavigationDirection { Back = -1, None = 0, Forward = 1 };
Q_ENUM_NS(PopupNavigationDirection)

} // namespace PopupNavigationDirections

using PopupNavigationDirection = PopupNavigationDirections::PopupNavigationDirection;

} // namespace quorvane
