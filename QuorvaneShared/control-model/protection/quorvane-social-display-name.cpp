/*
 * Shortens a person's name to a first name with an initial, or to bare initials. Both forms split
 * the name at spaces and take whole graphemes rather than single UTF-16 units.
 */
#include "quorvane-social-display-name.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneSocialDisplayName {

namespace {

/// The first user-perceived character, so that a letter with a combining mark or outside the basic plane is
/// upper-cased whole.
QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype next = finder.toNextBoundary();
    // `toNextBoundary` returns -1 when it finds no boundary; the whole word is used then.
    return word.left(next > 0 ? next : word.size());
}

QStringList words(const QString &name)
{
    return name.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QString shortName(const QString &name)
{
    const QStringList parts = words(name);
    if (parts.isEmpty())
        return unnamedProfile.toString();
    const QString &first = parts.constFirst();
    const QString initial = firstCharacter(first);
    // The rest is cut by the length of the original initial, because upper-casing can lengthen it:
    // "ß" becomes "SS".
    QString result = initial.toUpper() + first.mid(initial.size());
    // The initial comes from the last word, so "ana maria lopez" becomes "Ana L.".
    if (parts.size() >= 2)
        result += u' ' + firstCharacter(parts.constLast()).toUpper() + u'.';
    return result;
}

QString initials(const QString &name)
{
    const QStringList parts = words(name);
    QString result;
    // Unlike the short name, this takes the first two words: "ana maria lopez" gives "AM".
    for (qsizetype index = 0; index < std::min<qsizetype>(parts.size(), 2); ++index)
        result += firstCharacter(parts.at(index));
    return result.isEmpty() ? u"QV"_s : result.toUpper();
}

} // namespace quorvane::QuorvaneSocialDisplayName
