/*
 * Supplies the fixed English wording around a control's name field: a lead-in, example names and a
 * closing "etc.", with a helper that sets a comma after a name.
 */
#include "control-name-suggestions.h"

using namespace Qt::StringLiterals;

namespace quorvane {

ControlNameSuggestions::ControlNameSuggestions(QObject *parent)
    : QObject(parent)
{
}

QString ControlNameSuggestions::leadIn()
{
    return u"Pick a name you'll recognize later, like"_s;
}

QStringList ControlNameSuggestions::suggestions()
{
    return {u"Social media fast"_s, u"Distraction-free mornings"_s, u"Weekend detox"_s, u"No takeout on weekdays"_s};
}

QString ControlNameSuggestions::closing()
{
    return u"etc."_s;
}

QString ControlNameSuggestions::buttonTitle(const QString &suggestion)
{
    return suggestion + u',';
}

} // namespace quorvane
