/*
 * Turns a tab's place in a browser into the text that identifies it in lists, and into stored JSON
 * and back. Both JSON directions use the same five keys. Decoding builds a separate address and
 * tests it with isValid(), so the caller's address is replaced only by one that keeps the rule.
 */
#include "browser-tab-address.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString BrowserTabAddress::identifierText() const
{
    // The positions are left out of this form, so the text stays the same when the tab moves to
    // another place or window.
    if (processIdentifier && tabID)
        return QString::number(*processIdentifier) + u":tab:"_s + *tabID;
    QString text = QString::number(window) + u',' + QString::number(tab);
    if (processIdentifier)
        text += u',' + QString::number(*processIdentifier);
    return text;
}

bool BrowserTabAddress::isValid() const
{
    if (window < 1 || tab < 1)
        return false;
    if (processIdentifier && *processIdentifier <= 0)
        return false;
    // With neither identifier the positions are enough, process or not. Past this line one
    // identifier without the other fails.
    if (!windowID && !tabID)
        return true;
    return windowID && tabID && !windowID->isEmpty() && !tabID->isEmpty() && processIdentifier;
}

void to_json(Json &json, const BrowserTabAddress &address)
{
    json = Json::object();
    encode(json, "window", address.window);
    encode(json, "tab", address.tab);
    encodeOptional(json, "processIdentifier", address.processIdentifier);
    encodeOptional(json, "windowID", address.windowID);
    encodeOptional(json, "tabID", address.tabID);
}

void from_json(const Json &json, BrowserTabAddress &address)
{
    requireObject(json);
    const BrowserTabAddress decoded {.window = decode<qint64>(json, "window"),
        .tab = decode<qint64>(json, "tab"),
        .processIdentifier = decodeOptional<qint32>(json, "processIdentifier"),
        .windowID = decodeOptional<QString>(json, "windowID"),
        .tabID = decodeOptional<QString>(json, "tabID")};
    if (!decoded.isValid())
        throw DecodingError(DecodingError::Case::InvalidValue, {},
            QString::number(decoded.window) + u',' + QString::number(decoded.tab));
    address = decoded;
}

} // namespace quorvane
