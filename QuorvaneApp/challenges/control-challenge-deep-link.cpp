/*
 * Recognises challenge links and takes the code out of them. slug() checks scheme, host and path
 * in turn, then leaves the verdict on the code to isChallengeCode(), which corrects nothing: a
 * lower-case code is refused.
 */
#include "challenges/control-challenge-deep-link.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneControlChallengeDeepLink {

namespace {

constexpr qsizetype codeLength = 12;
// No 0, 1, I or O: codes are read aloud and typed from QR code captions.
constexpr QStringView codeAlphabet = u"23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

} // namespace

bool isChallengeCode(QStringView code)
{
    return code.size() == codeLength
        && std::all_of(code.begin(), code.end(), [](QChar c) { return codeAlphabet.contains(c); });
}

std::optional<QString> slug(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"quorvane"_s && scheme != u"quorvane-dev"_s)
        return std::nullopt;
    if (url.host().toLower() != u"challenge"_s)
        return std::nullopt;
    // Decoding comes before the split, so an escaped slash ("%2F") also ends the component.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    // "/23456789ABCD/x" gives "23456789ABCD"; later components are ignored.
    const QString component = path.mid(1).section(u'/', 0, 0);
    if (!isChallengeCode(component))
        return std::nullopt;
    return component;
}

} // namespace quorvane::QuorvaneControlChallengeDeepLink
