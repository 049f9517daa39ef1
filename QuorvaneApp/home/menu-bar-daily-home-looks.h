#pragma once

#include "ledger/recap/home-calendar-day-state.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

namespace quorvane {

/// A spring of a response (the period of its undamped swing, in seconds) and a damping fraction, given in the terms
/// of Qt Quick's `SpringAnimation`; not animated with reduced motion.
struct MenuBarDailyHomeSpring {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeSpring)
    Q_PROPERTY(bool isAnimated MEMBER isAnimated CONSTANT FINAL)
    Q_PROPERTY(double spring MEMBER spring CONSTANT FINAL)
    Q_PROPERTY(double damping MEMBER damping CONSTANT FINAL)
    Q_PROPERTY(double epsilon MEMBER epsilon CONSTANT FINAL)
public:
    /// How often `SpringAnimation` moves its value, in seconds.
    static constexpr double step = 0.016;

    bool isAnimated = false;
    double spring = 0.0;
    double damping = 0.0;
    /// Where the spring comes to rest: closer than a thousandth of a point or of full opacity, and as slow.
    double epsilon = 0.001;

    [[nodiscard]] static MenuBarDailyHomeSpring make(double response, double dampingFraction, bool reducesMotion);
    friend bool operator==(const MenuBarDailyHomeSpring &, const MenuBarDailyHomeSpring &) = default;
};

/// The daily home's texts, sizes, springs and fixed colours, for the views.
class MenuBarDailyHomeLooks final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double activityChartHeight READ activityChartHeight CONSTANT FINAL)
    Q_PROPERTY(double trendPlotHeight READ trendPlotHeight CONSTANT FINAL)
    /// The period raw values, "day" and "month", in the picker's order, with their titles.
    Q_PROPERTY(QStringList periods READ periods CONSTANT FINAL)
    Q_PROPERTY(QStringList periodTitles READ periodTitles CONSTANT FINAL)
    /// Monday first.
    Q_PROPERTY(QStringList weekdayInitials READ weekdayInitials CONSTANT FINAL)
    /// The streak states the month calendar's legend explains, in its order.
    Q_PROPERTY(QList<int> legendStates READ legendStates CONSTANT FINAL)
public:
    explicit MenuBarDailyHomeLooks(QObject *parent = nullptr);
    [[nodiscard]] static double activityChartHeight();
    [[nodiscard]] static double trendPlotHeight();
    [[nodiscard]] static QStringList periods();
    [[nodiscard]] static QStringList periodTitles();
    [[nodiscard]] static QStringList weekdayInitials();
    [[nodiscard]] static QList<int> legendStates();
    /// "Controlled", "Neutral", "Grace" or "Reset".
    Q_INVOKABLE [[nodiscard]] QString legendTitle(quorvane::HomeCalendarDayStates::HomeCalendarDayState state) const;
    /// "7 days" or "30 days".
    Q_INVOKABLE [[nodiscard]] QString rangeTitle(int days) const;
    /// A usage row's capsule in a bar `barWidth` wide.
    Q_INVOKABLE [[nodiscard]] double capsuleWidth(double barWidth, double progress) const;
    /// Amber for the friction path, coral for overrides, in both schemes, at `opacity`.
    Q_INVOKABLE [[nodiscard]] QColor funnelColor(bool isFriction, double opacity) const;
    /// The score hero's springs: a chosen metric dims and brightens the rings (response 0.28 s, damping fraction
    /// 0.86), the centre row follows its new width (0.2 s, 0.85) and the picker's highlight slides (0.22 s, 0.85).
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarDailyHomeSpring selectionSpring(bool reducesMotion) const;
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarDailyHomeSpring centreRowSpring(bool reducesMotion) const;
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarDailyHomeSpring pickerSpring(bool reducesMotion) const;
};

} // namespace quorvane
