/*
 * Words the requests for a partner's code around one naming rule: `partnerName` decides between a
 * short name and a neutral phrase, and the other functions build on its result.
 */
#include "quorvane-partner-code-copy.h"

#include "control-model/protection/quorvane-social-display-name.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvanePartnerCodeCopy {

namespace {

constexpr QStringView unnamedPartner = u"your partner";

} // namespace

QString partnerName(const std::optional<QString> &displayName)
{
    // A name of nothing but whitespace counts as missing here, before `shortName` could answer
    // with "Unnamed profile".
    const QString trimmed = displayName ? displayName->trimmed() : QString();
    if (trimmed.isEmpty())
        return unnamedPartner.toString();
    return QuorvaneSocialDisplayName::shortName(trimmed);
}

QString partnerLabel(const std::optional<QString> &displayName)
{
    const QString name = partnerName(displayName);
    // Equality with the fallback means that no name was usable. A real name cannot match it,
    // because `shortName` upper-cases the first character: "your partner" would come back as "Your
    // P.".
    if (name == unnamedPartner)
        return name;
    return unnamedPartner.toString() + u" ("_s + name + u')';
}

QString askForCode(const std::optional<QString> &displayName)
{
    return u"Ask "_s + partnerName(displayName) + u" for their 6-digit code."_s;
}

} // namespace quorvane::QuorvanePartnerCodeCopy
