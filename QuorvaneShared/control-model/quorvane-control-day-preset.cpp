/*
 * Translates between the schedule editor's presets and sets of weekdays. `days` holds the one
 * definition of each preset, and `matchingDays` compares a chosen set against it, so a changed
 * definition takes effect in both directions.
 */
#include "quorvane-control-day-preset.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString title(QuorvaneControlDayPreset preset)
{
    switch (preset) {
    case QuorvaneControlDayPreset::EveryDay:
        return u"Every day"_s;
    case QuorvaneControlDayPreset::Weekdays:
        return u"Weekdays"_s;
    case QuorvaneControlDayPreset::Weekends:
        return u"Weekends"_s;
    case QuorvaneControlDayPreset::Custom:
        return u"Custom"_s;
    }
    Q_UNREACHABLE();
}

QuorvaneWeekdaySet days(QuorvaneControlDayPreset preset)
{
    switch (preset) {
    case QuorvaneControlDayPreset::EveryDay: {
        // Built from the enum's own cases, so the full week is not listed a second time here.
        const QList<QuorvaneWeekday> every = allCases<QuorvaneWeekday>();
        return QuorvaneWeekdaySet(every.cbegin(), every.cend());
    }
    case QuorvaneControlDayPreset::Weekdays:
        return {QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday, QuorvaneWeekday::Wednesday,
            QuorvaneWeekday::Thursday, QuorvaneWeekday::Friday};
    case QuorvaneControlDayPreset::Weekends:
        return {QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};
    case QuorvaneControlDayPreset::Custom:
        return {};
    }
    // Each case returns, so only a value outside the enum could get here, and that would be
    // undefined behaviour.
    Q_UNREACHABLE();
}

QuorvaneControlDayPreset matchingDays(const QuorvaneWeekdaySet &chosen)
{
    // `Custom` is left out because it has no fixed days to compare; it is the answer when nothing
    // matches.
    for (const auto preset :
        {QuorvaneControlDayPreset::EveryDay, QuorvaneControlDayPreset::Weekdays, QuorvaneControlDayPreset::Weekends}) {
        // The sets must be equal, not merely overlap: Monday to Friday gives `Weekdays`, while
        // Monday to Thursday falls through to `Custom`. As the three presets differ in their days,
        // the order of the tests does not affect the result.
        if (chosen == days(preset))
            return preset;
    }
    return QuorvaneControlDayPreset::Custom;
}

} // namespace quorvane
