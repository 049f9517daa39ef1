#include "quorvane-partner-code-copy.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvanePartnerCodeCopy {

namespace {

constexpr QStringView unnamedPartner = u"your partner";

/// The first user-perceived character, so that a letter with a combining mark or outside the basic plane is
/// upper-cased whole.
qsizetype firstCharacterLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : text.size();
}

QString upperCasedFirstCharacter(const QString &text)
{
    const qsizetype length = firstCharacterLength(text);
    return text.left(length).toUpper() + text.mid(length);
}

/// The social short form of a display name: the first word with an upper-case first character, then the last
/// word's upper-cased initial and "." when there are several words. Only spaces separate words.
QString socialShortName(const QString &displayName)
{
    const QStringList words = displayName.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return u"Unnamed profile"_s;
    QString shortName = upperCasedFirstCharacter(words.constFirst());
    if (words.size() >= 2) {
        const QString &last = words.constLast();
        shortName += u' ' + last.left(firstCharacterLength(last)).toUpper() + u'.';
    }
    return shortName;
}

} // namespace

QString partnerName(const std::optional<QString> &displayName)
{
    const QString trimmed = displayName ? displayName->trimmed() : QString();
    if (trimmed.isEmpty())
        return unnamedPartner.toString();
    return socialShortName(trimmed);
}

QString partnerLabel(const std::optional<QString> &displayName)
{
    const QString name = partnerName(displayName);
    if (name == unnamedPartner)
        return name;
    return unnamedPartner.toString() + u" ("_s + name + u')';
}

QString askForCode(const std::optional<QString> &displayName)
{
    return u"Ask "_s + partnerName(displayName) + u" for their 6-digit code."_s;
}

} // namespace quorvane::QuorvanePartnerCodeCopy
