/*
 * Spells a code out from its highest byte down, undoing the folding of fourCharCode.
 */
#include "four-char-code.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString fourCharCodeText(FourCharCode code)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>((code >> shift) & 0xFF);
        // Byte 0x0A becomes "\x0a", while a backslash is printable and stays single.
        if (byte >= 0x20 && byte < 0x7F)
            text += QChar(char16_t(byte));
        else
            text += u"\\x"_s + QString::number(byte, 16).rightJustified(2, u'0');
    }
    return text;
}

} // namespace quorvane
