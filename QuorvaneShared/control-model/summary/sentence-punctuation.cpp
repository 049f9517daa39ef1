/*
 * Adds a closing mark only where a phrase lacks one, so that joined phrases avoid doubled
 * punctuation.
 */
#include "sentence-punctuation.h"

namespace quorvane {

QString appendingSentencePunctuation(QChar mark, const QString &text)
{
    if (text.isEmpty())
        return QString(mark);
    const QChar last = text.back();
    if (last == mark || last == u'.' || last == u',')
        return text;
    return text + mark;
}

} // namespace quorvane
