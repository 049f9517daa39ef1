#pragma once

#include "foundation/calendar.h"

#include <QLocale>

class QObject;

namespace quorvane {

class ControlSummaryViewModel;
class ViewTheme;

/// The summary sentence of a stored control where it cannot be edited: compact on a card of the controls list, in
/// full on the control's details page. Values that change when the control is edited rise into place unless motion
/// is reduced, and the sentence follows the theme's scheme. The caller hands it the control's draft.
namespace MenuBarStoredControlSummary {

enum class Place { ListCard, Details };

[[nodiscard]] ControlSummaryViewModel *make(
    Place place, const ViewTheme &theme, const QLocale &locale, const Calendar &calendar, QObject *parent);

} // namespace MenuBarStoredControlSummary

} // namespace quorvane
