/*
 * Walks the typed text once and collects digits up to the limit, leaving it to the caller to judge
 * a short result.
 */
#include "quorvane-interruption-partner-code.h"

namespace quorvane {

namespace {

constexpr qsizetype partnerCodeLength = 6;

} // namespace

QString normalizedPartnerCode(const std::optional<QString> &code)
{
    QString digits;
    if (!code)
        return digits;
    for (const QChar character : *code) {
        // Tested before appending: "12-34 5678" gives "123456", and "12a" gives just "12".
        if (digits.size() == partnerCodeLength)
            break;
        if (character >= u'0' && character <= u'9')
            digits.append(character);
    }
    return digits;
}

} // namespace quorvane
