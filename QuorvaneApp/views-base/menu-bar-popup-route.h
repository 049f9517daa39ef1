#pragma once

#include "views-base/menu-bar-daily-recap-step.h"

#include <QHashFunctions>
#include <QObject>
#include <QUuid>

#include <optional>

namespace quorvane {

/// The kinds of page the popup shows; the views choose a page's component by them.
namespace MenuBarPopupRouteKinds {
Q_NAMESPACE

/// In declaration order; the order is part of the route's hash.
enum class Kind {
    Home,
    ControlsList,
    ControlDetails,
    Social,
    CreateControl,
    EditControl,
    AddControlTargets,
    Settings,
    DailyRecap,
};
Q_ENUM_NS(Kind)

} // namespace MenuBarPopupRouteKinds

/// The page the popup shows. Routes with a payload are equal only with an equal payload, so `controlDetails(a)`
/// and `editControl(a)` differ, as do `dailyRecap(streak)` and `dailyRecap(xp)`.
class MenuBarPopupRoute {
public:
    using Kind = MenuBarPopupRouteKinds::Kind;

    [[nodiscard]] static MenuBarPopupRoute home() { return MenuBarPopupRoute(Kind::Home); }
    [[nodiscard]] static MenuBarPopupRoute controlsList() { return MenuBarPopupRoute(Kind::ControlsList); }
    [[nodiscard]] static MenuBarPopupRoute controlDetails(const QUuid &controlId);
    [[nodiscard]] static MenuBarPopupRoute social() { return MenuBarPopupRoute(Kind::Social); }
    [[nodiscard]] static MenuBarPopupRoute createControl() { return MenuBarPopupRoute(Kind::CreateControl); }
    [[nodiscard]] static MenuBarPopupRoute editControl(const QUuid &controlId);
    [[nodiscard]] static MenuBarPopupRoute addControlTargets(const QUuid &controlId);
    [[nodiscard]] static MenuBarPopupRoute settings() { return MenuBarPopupRoute(Kind::Settings); }
    [[nodiscard]] static MenuBarPopupRoute dailyRecap(MenuBarDailyRecapStep step);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The control of `controlDetails`, `editControl` and `addControlTargets`.
    [[nodiscard]] std::optional<QUuid> controlId() const { return m_controlId; }
    /// The step of `dailyRecap`.
    [[nodiscard]] std::optional<MenuBarDailyRecapStep> recapStep() const { return m_recapStep; }
    /// `createControl`, `editControl` and `addControlTargets`: pages a close must not throw away.
    [[nodiscard]] bool isEditingRoute() const;

    friend bool operator==(const MenuBarPopupRoute &, const MenuBarPopupRoute &) = default;
    /// The case's index, the identifier and the step's raw value; an absent payload hashes as its empty value.
    friend size_t qHash(const MenuBarPopupRoute &route, size_t seed = 0)
    {
        return qHashMulti(seed, static_cast<int>(route.m_kind), route.m_controlId.value_or(QUuid()),
            route.m_recapStep ? rawValue(*route.m_recapStep) : QString());
    }

private:
    explicit MenuBarPopupRoute(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    std::optional<QUuid> m_controlId;
    std::optional<MenuBarDailyRecapStep> m_recapStep;
};

} // namespace quorvane
