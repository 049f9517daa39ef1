/*
 * Finds where a value sits in a list of options and moves by index from there, so plus and minus
 * also work for a value that is not in the list. The index is worked out anew on each call, and
 * nothing is cached.
 */
#include "menu-bar-stepper-pill-model.h"

#include "control-model/prompts/quorvane-allowance-options.h"

#include <QLocale>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorvane {

int MenuBarStepperPill::position(const QList<int> &options, int value)
{
    if (options.size() < 2)
        return 0;
    int nearest = 0;
    for (int i = 1; i < options.size(); ++i) {
        // The subtraction runs in 64 bits, so values far apart can't overflow. With options 5, 15,
        // 30 and value 20 the distances are 15, 5, 10, which gives index 1.
        if (std::abs(qint64(options[i]) - value) < std::abs(qint64(options[nearest]) - value))
            nearest = i;
    }
    return nearest;
}

QString MenuBarStepperPill::valueText(int value, const QString &suffix, const QString &valueLabel)
{
    if (!valueLabel.isEmpty())
        return valueLabel;
    if (suffix == u"minutes")
        return QuorvaneAllowanceOptions::minutesLabel(value);
    if (suffix.contains(u':'))
        return suffix;
    return QLocale().toString(value) + u' ' + suffix;
}

bool MenuBarStepperPillModel::canIncrement() const
{
    // An empty list gives 0 + 1 < 0 and a single option 1 < 1, both false.
    return MenuBarStepperPill::position(m_options, m_value) + 1 < m_options.size();
}

bool MenuBarStepperPillModel::canDecrement() const
{
    return MenuBarStepperPill::position(m_options, m_value) > 0;
}

int MenuBarStepperPillModel::valueAt(int position) const
{
    return position >= 0 && position < m_options.size() ? m_options[position] : m_value;
}

int MenuBarStepperPillModel::incrementedValue() const
{
    return valueAt(MenuBarStepperPill::position(m_options, m_value) + 1);
}

int MenuBarStepperPillModel::decrementedValue() const
{
    return valueAt(MenuBarStepperPill::position(m_options, m_value) - 1);
}

} // namespace quorvane
