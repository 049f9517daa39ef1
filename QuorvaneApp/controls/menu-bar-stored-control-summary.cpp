/*
 * Makes the summary view model for either place: it picks one of two fixed looks, applies it with
 * the locale and calendar, then ties dark mode and reduced motion to the theme.
 */
#include "controls/menu-bar-stored-control-summary.h"

#include "composer/editors/control-summary-view.h"
#include "popup-chrome/view-theme.h"

namespace quorvane::MenuBarStoredControlSummary {

namespace {

struct Look {
    bool isCompact;
    double fontSize;
    double lineSpacing;
};

constexpr Look listCardLook {.isCompact = true, .fontSize = 13, .lineSpacing = 3};
constexpr Look detailsLook {.isCompact = false, .fontSize = 18, .lineSpacing = 6};

} // namespace

ControlSummaryViewModel *make(
    Place place, const ViewTheme &theme, const QLocale &locale, const Calendar &calendar, QObject *parent)
{
    const Look &look = place == Place::ListCard ? listCardLook : detailsLook;
    auto *summary = new ControlSummaryViewModel(parent);
    summary->setLocale(locale);
    summary->setCalendar(calendar);
    summary->setCompact(look.isCompact);
    summary->setFontSize(look.fontSize);
    summary->setLineSpacing(look.lineSpacing);
    summary->setAnimatesVariableChanges(true);
    const auto followTheme = [summary, &theme] {
        summary->setDark(theme.isDark());
        summary->setReducesMotion(theme.reducesMotion());
    };
    // The connection reports only later changes, so the theme's present state has to be applied
    // once by hand.
    followTheme();
    // With the summary as context object, Qt drops the connection when either the theme or the
    // summary is destroyed, so the captured pointer and reference are not used afterwards.
    QObject::connect(&theme, &ViewTheme::appearanceChanged, summary, followTheme);
    return summary;
}

} // namespace quorvane::MenuBarStoredControlSummary
