/*
 * Shortens a list of control names to the first name and a count of the rest.
 */
#include "quorvane-control-protection-copy.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneControlProtectionCopy {

QString affectedControlsPhrase(const QStringList &controlNames)
{
    if (controlNames.isEmpty())
        return u"a control"_s;
    if (controlNames.size() == 1)
        return controlNames.constFirst();
    // Four names starting with "Focus" give 3 others and "Focus +3 more controls"; two names give
    // "+1 more control".
    const qsizetype others = controlNames.size() - 1;
    return controlNames.constFirst() + u" +"_s + QString::number(others) + u" more "_s
        + (others == 1 ? u"control"_s : u"controls"_s);
}

} // namespace quorvane::QuorvaneControlProtectionCopy
