/*
 * Recognises the app URL that ends a browser sign-in and extracts its result and state. Scheme,
 * host and path are checked before the query is split into items, and a failed check gives no
 * value rather than an error. The QUrl overload only re-encodes its URL and hands it to the text
 * parser.
 */
#include "quorvane-desktop-auth-callback.h"

#include "foundation/json-coding.h"
#include "web-api/quorvane-uri-components.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

struct QueryItem {
    QString name;
    std::optional<QString> value;
};

// Splits before decoding, so an encoded "%26" stays inside its value. "a=1&b&c=" gives "1", no
// value and an empty value.
QList<QueryItem> queryItems(const QString &query)
{
    QList<QueryItem> items;
    for (const QStringView piece : QStringView(query).split(u'&')) {
        const qsizetype equals = piece.indexOf(u'=');
        const QStringView name = equals >= 0 ? piece.first(equals) : piece;
        // Text that cannot be percent-decoded is kept as written.
        QueryItem item {percentDecoded(name).value_or(name.toString()), std::nullopt};
        if (equals >= 0) {
            // Only the first "=" separates, so "x=a=b" has the value "a=b".
            const QStringView value = piece.sliced(equals + 1);
            item.value = percentDecoded(value).value_or(value.toString());
        }
        items.append(std::move(item));
    }
    return items;
}

// The pointer refers into the given list, which must outlive it and stay unchanged. Of duplicate
// names the first wins.
const QueryItem *firstItem(const QList<QueryItem> &items, QStringView name)
{
    for (const QueryItem &item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

} // namespace

std::optional<QuorvaneDesktopAuthCallback> QuorvaneDesktopAuthCallback::parse(const QString &url)
{
    const auto components = QuorvaneURIComponents::parse(url);
    if (!components || components->scheme != u"quorvane"_s || components->host != u"auth"_s)
        return std::nullopt;
    QString path = percentDecoded(components->path).value_or(components->path);
    // One slash is removed, so "/account//" is still refused.
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path != u"/account")
        return std::nullopt;

    const QList<QueryItem> items = components->query ? queryItems(*components->query) : QList<QueryItem> {};
    const QueryItem *resultItem = firstItem(items, u"result");
    if (!resultItem || !resultItem->value)
        return std::nullopt;
    const auto result = fromRawValue<Result>(*resultItem->value);
    if (!result)
        return std::nullopt;

    QuorvaneDesktopAuthCallback callback;
    callback.result = *result;
    // A missing state, or one without "=", leaves the member empty but does not reject the
    // callback.
    if (const QueryItem *stateItem = firstItem(items, u"state"))
        callback.state = stateItem->value;
    return callback;
}

std::optional<QuorvaneDesktopAuthCallback> QuorvaneDesktopAuthCallback::parse(const QUrl &url)
{
    return parse(QString::fromUtf8(url.toEncoded()));
}

} // namespace quorvane
