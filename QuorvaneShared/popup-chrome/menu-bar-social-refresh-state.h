#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Where the social data's refresh stands; the header's refresh button follows it.
namespace MenuBarSocialRefresh {
Q_NAMESPACE
QML_ELEMENT
enum class State {
    Idle,
    Refreshing,
    Completed,
};
Q_ENUM_NS(State)
} // namespace MenuBarSocialRefresh

using MenuBarSocialRefreshState = MenuBarSocialRefresh::State;

} // namespace quorvane
