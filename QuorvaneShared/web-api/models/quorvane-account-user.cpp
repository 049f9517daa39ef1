/*
 * Derives the short name, display name and initials from the user's name and e-mail, and converts
 * the user to and from JSON. The display name builds on the compact name, and both the initials
 * and the e-mail comparison build on the display name, so a change to the compact form reaches
 * them all.
 */
#include "quorvane-account-user.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// The first user-perceived character, so that a letter with combining marks stays whole.
QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when it has no further boundary; the fallback of 1 still takes one
    // code unit, which exists because the text is not empty.
    return text.first(end > 0 ? end : 1);
}

QStringList whitespaceSeparatedWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        // Any white space separates words, tabs included, and a run of it adds no empty word.
        if (c.isSpace()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
        } else {
            word.append(c);
        }
    }
    // The last word has no space after it to trigger the append above.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace

std::optional<QString> QuorvaneAccountUser::compactName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'@'))
        return std::nullopt;
    // Trimmed text that is not empty holds at least one word, so front() and back() below are
    // valid.
    const QStringList words = whitespaceSeparatedWords(trimmed);
    if (words.size() == 1)
        return words.front();
    // Middle words are dropped: "Ana de Souza" becomes "Ana S".
    return words.front() + u' ' + firstCharacter(words.back()).toUpper();
}

QString QuorvaneAccountUser::displayName() const
{
    if (const auto compact = compactName(name))
        return *compact;
    return email.trimmed();
}

QString QuorvaneAccountUser::initials() const
{
    QString letters;
    // "Kiri T" gives "KT"; an e-mail without spaces is one piece and gives a single letter.
    const QStringList pieces = displayName().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype index = 0; index < std::min<qsizetype>(pieces.size(), 2); ++index)
        letters += firstCharacter(pieces[index]);
    return letters.isEmpty() ? u"QV"_s : letters.toUpper();
}

bool QuorvaneAccountUser::displayNameDiffersFromEmail() const
{
    // When the name has no compact form, both sides are the trimmed e-mail and the result is
    // false.
    return displayName().compare(email.trimmed(), Qt::CaseInsensitive) != 0;
}

void encodeJson(Json &json, const QuorvaneAccountUser &user, DateEncoding coding)
{
    json = Json::object();
    encode(json, "id", user.id);
    encode(json, "name", user.name);
    encode(json, "email", user.email);
    encode(json, "emailVerified", user.emailVerified);
    encodeOptional(json, "image", user.image);
    // Only the creation date depends on the date encoding.
    encodeOptional(json, "createdAt", user.createdAt, coding);
}

void decodeJson(const Json &json, QuorvaneAccountUser &user, DateEncoding coding)
{
    requireObject(json);
    user.id = decode<QString>(json, "id");
    user.name = decode<QString>(json, "name");
    user.email = decode<QString>(json, "email");
    user.emailVerified = decode<bool>(json, "emailVerified");
    user.image = decodeOptional<QString>(json, "image");
    user.createdAt = decodeOptional<Date>(json, "createdAt", coding);
}

} // namespace quorvane
