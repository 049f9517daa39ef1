/*
 * Words the friction stack as a short label and as a full sentence, both treating a count below 1
 * as no friction.
 */
#include "quorvane-control-friction-stack-texts.h"

#include "quorvane-control-option-metadata.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneControlFrictionStackSettings {

QString stackLabel(qint64 stackCount, const QList<QuorvaneControlFrictionConfiguration> &pool)
{
    if (stackCount < 1)
        return u"No friction"_s;
    const QString prefix = QString::number(stackCount) + u"x "_s;
    if (pool.size() == 1) {
        const QuorvaneControlFrictionPreset only = pool.constFirst().option;
        // A single Random entry still means a varied choice, so it takes the generic wording
        // below. A lone short wait with count 2 gives "2x short wait".
        if (only != QuorvaneControlFrictionPreset::Random && only != QuorvaneControlFrictionPreset::NoFriction)
            return prefix + metadata(only).title.toLower();
    }
    // The plural follows the stack count, not the pool size.
    return prefix + (stackCount == 1 ? u"random friction"_s : u"random frictions"_s);
}

QString stackSentence(qint64 stackCount)
{
    if (stackCount < 1)
        return u"No friction before access."_s;
    return u"To open a limited website, complete "_s + QString::number(stackCount) + u" random "_s
        + (stackCount == 1 ? u"friction"_s : u"frictions"_s) + u'.';
}

} // namespace quorvane::QuorvaneControlFrictionStackSettings
