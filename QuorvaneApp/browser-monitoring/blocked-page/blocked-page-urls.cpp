/*
 * Builds the blocked page's addresses from a pending request and reads such addresses back from a
 * tab's URL. Each page builder resolves the base URL first, then sets path and query through one
 * helper; decoding resolves the base again and compares against it, so both directions need the
 * same sources to agree. The payload travels as JSON in Base64. No state is kept here, but
 * building the page URL asks the endpoint for its action URL, which may start it listening.
 */
#include "blocked-page-urls.h"

#include "foundation/json-coding.h"

#include <QRandomGenerator>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane::BlockedPageURLs {

namespace {

// The "=" belongs to the prefix, so a value passed as a separate argument is not found.
constexpr auto websiteOriginArgument = "--website-origin="_L1;
constexpr auto blockedPageWebsiteArgument = "--blocked-page-website-url="_L1;
constexpr auto blockWebsiteVariable = "QUORVANE_BLOCK_WEBSITE"_L1;
constexpr auto shieldPath = "/shield/v1"_L1;

// One decoded piece of a query: "name=" has an empty value, "name" alone has none, and the parsers
// below treat the two differently.
struct QueryItem {
    QString name;
    std::optional<QString> value;
};

/// The query's items as the platform's URL components give them: split at every "&", empty pieces kept, a piece
/// without "=" has no value. None when the URL has no query at all.
std::optional<QList<QueryItem>> queryItems(const QUrl &url)
{
    if (!url.hasQuery())
        return std::nullopt;
    // Split while still encoded, so that an escaped separator stays inside its value:
    // "a=1%262&b=3" gives "1&2" for "a".
    const QString query = url.query(QUrl::FullyEncoded);
    QList<QueryItem> items;
    // A bare "?" gives an empty list; splitting the empty string would give one nameless item
    // instead.
    if (query.isEmpty())
        return items;
    for (const QString &piece : query.split(u'&')) {
        // Only the first "=" separates name from value, so the padding in "payload=ab==" stays
        // part of the value.
        const qsizetype equals = piece.indexOf(u'=');
        // Percent decoding leaves "+" alone instead of making it a space, which the unescaped
        // Base64 payload depends on.
        const auto decoded = [](QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        if (equals < 0)
            items.append({decoded(piece), std::nullopt});
        else
            items.append({decoded(QStringView(piece).first(equals)), decoded(QStringView(piece).sliced(equals + 1))});
    }
    return items;
}

std::optional<QString> firstArgumentValue(const QStringList &arguments, QLatin1StringView prefix)
{
    // The first match wins even when nothing follows the prefix; the empty text is then refused as
    // a base URL rather than skipped.
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix))
            return argument.sliced(prefix.size());
    }
    return std::nullopt;
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

std::optional<QUrl> acceptedBaseURL(const QString &text)
{
    // Strict parsing refuses malformed text instead of repairing it into an address that was not
    // written.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return std::nullopt;
    // The "@" test also covers user info in which both the name and the password are empty.
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.authority(QUrl::FullyEncoded).contains(u'@'))
        return std::nullopt;
    return url;
}

bool isTelemetryUserID(QStringView id)
{
    if (id.isEmpty() || id.size() > 128)
        return false;
    // Compares plain ASCII ranges, so letters such as "é" fail, and an accepted id needs no
    // escaping in the fragment.
    return std::ranges::all_of(id, [](QChar character) {
        const char16_t c = character.unicode();
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-';
    });
}

/// Seconds left until `readyAt`, rounded up; 0 once it has passed, and the largest count for a stored moment so far
/// ahead that the count would not fit.
qint64 secondsUntil(Date readyAt, Date now)
{
    // Rounding up keeps the page from showing 0 while time remains: 0.2 seconds left gives 1, and
    // 90.2 gives 91.
    const double seconds = std::ceil(readyAt.secondsSince(now));
    // Written as a negation so that a NaN also ends up as 0.
    if (!(seconds > 0.0))
        return 0;
    // The literal is 2^63, one more than the largest qint64. Converting a double that large would
    // be undefined, so the limit is applied before the cast.
    if (seconds >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(seconds);
}

std::optional<QUrl> withPathAndQuery(const QUrl &base, const QString &path, const std::optional<QString> &query)
{
    QUrl url = base;
    // The path arrives percent-encoded from `pagePath`; tolerant mode keeps its escapes, where
    // decoded mode would escape each "%" again.
    url.setPath(path, QUrl::TolerantMode);
    if (query)
        url.setQuery(*query, QUrl::StrictMode);
    else
        url.setQuery(QString());
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> baseURL(const BlockedPageURLSources &sources)
{
    if (const auto text = firstArgumentValue(sources.arguments, websiteOriginArgument))
        return acceptedBaseURL(*text);
    if (const auto text = firstArgumentValue(sources.arguments, blockedPageWebsiteArgument))
        return acceptedBaseURL(*text);
    // An empty variable counts as unset, unlike an empty launch argument.
    if (const QString text = sources.environment.value(blockWebsiteVariable); !text.isEmpty())
        return acceptedBaseURL(text);
    return acceptedBaseURL(sources.websiteOrigin);
}

QString pagePath(const QUrl &baseURL)
{
    const QString basePath = baseURL.path(QUrl::FullyEncoded);
    // The view points into `basePath`, which must outlive it.
    QStringView path = basePath;
    while (path.startsWith(u'/'))
        path = path.sliced(1);
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        return shieldPath;
    return u'/' + path.toString() + shieldPath;
}

QuorvaneInterruptionPayload payload(const FocusAllowedSessionRequest &request, const QUrl &interruptionActionURL,
    const BlockedPagePresentation &presentation, Date now)
{
    QuorvaneInterruptionPayload payload {
        .requestID = request.id,
        .controlID = request.controlID,
        .matchedDomain = request.matchedDomain,
        .returnURL = request.returnURL,
        .interruptionActionURL = interruptionActionURL,
        .browserBundleIdentifier = request.browserBundleIdentifier,
        .kind = request.kind,
        .unlockMethod = request.unlockMethod,
        .waitDurationSeconds = request.waitDurationSeconds,
        .sessionMinutes = request.sessionMinutes,
        .frictionSteps = request.frictionSteps,
        .reflectionPrompt = request.reflectionPrompt,
        .breathExercise = request.breathExercise,
        .allowanceStatusText = request.allowanceStatusText,
        .allowanceStatusEmphasizedText = request.allowanceStatusEmphasizedText,
        .accountabilityPartnerDisplayName = presentation.partnerName,
        .commitmentWitnessNames = request.commitmentWitnessNames,
        .commitmentWitnesses = request.commitmentWitnesses,
        .currentStreakDays = presentation.currentStreakDays,
        .overrideReason = presentation.overrideReason,
        .timedWait = std::nullopt,
    };
    // Other kinds keep the wait copied from the request above.
    if (request.kind == QuorvaneInterruptionFlowKind::OverLimit) {
        if (request.unlockMethod == QuorvaneOverrideMethod::LongWait && request.waitDurationSeconds >= 1) {
            // The long wait keeps its full duration as well. The ready moment is passed on only
            // once the request has a `timedWaitID`; before that, `readyAt` is withheld.
            payload.timedWait = QuorvaneInterruptionTimedWait::endingAt(
                request.timedWaitID ? std::optional<Date>(request.readyAt) : std::nullopt);
        } else {
            // Also reached by a long wait shorter than one second. The count is fixed at `now`, so
            // a page URL built later shows fewer seconds.
            payload.waitDurationSeconds = secondsUntil(request.readyAt, now);
        }
    }
    return payload;
}

QString encodedPayload(const QuorvaneInterruptionPayload &payload)
{
    // The default options give the standard alphabet with padding, which is the form
    // `decodePayload` insists on; changing one side breaks the other.
    return QString::fromLatin1(QByteArray::fromStdString(dumpJson(Json(payload))).toBase64());
}

std::optional<QUrl> pageURL(const BlockedPageURLSources &sources, InterruptionActionURLSource &actionURLSource,
    const Clock &clock, const FocusAllowedSessionRequest &request, const BlockedPagePresentation &presentation)
{
    const auto base = baseURL(sources);
    if (!base)
        return std::nullopt;
    // Asked only after the base URL is known to be usable, so a refused base URL does not start
    // the endpoint.
    const auto actionURL = actionURLSource.interruptionActionURL();
    if (!actionURL)
        return std::nullopt;
    const QString encoded = encodedPayload(payload(request, *actionURL, presentation, clock.now()));

    // Base64's "+", "/" and "=" may all stand in a query, so the payload goes in as it is.
    QString query = u"payload="_s + encoded;
    if (!presentation.sharesAnalytics)
        query += u"&telemetry=disabled"_s;
    auto url = withPathAndQuery(*base, pagePath(*base), query);
    if (!url)
        return std::nullopt;
    // An id that fails the check is left out and the page still opens. Browsers do not send the
    // fragment in the HTTP request, so the id stays out of the query.
    if (presentation.sharesAnalytics && presentation.telemetryUserID
        && isTelemetryUserID(*presentation.telemetryUserID))
        url->setFragment(u"telemetry_user_id="_s + *presentation.telemetryUserID, QUrl::StrictMode);
    return url;
}

std::optional<QUrl> successURL(const BlockedPageURLSources &sources, bool sharesAnalytics)
{
    const auto base = baseURL(sources);
    if (!base)
        return std::nullopt;
    return withPathAndQuery(*base, pagePath(*base) + u"/success"_s,
        sharesAnalytics ? std::nullopt : std::optional(u"telemetry=disabled"_s));
}

std::optional<QUrl> frictionPreviewURL(const BlockedPageURLSources &sources, QuorvaneControlFrictionPreset option)
{
    const auto base = baseURL(sources);
    if (!base)
        return std::nullopt;
    QString query = u"preview=friction&friction="_s;
    switch (option) {
    case QuorvaneControlFrictionPreset::MindfulBreath:
        query += u"breath"_s;
        break;
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        query += u"reflection"_s;
        break;
    case QuorvaneControlFrictionPreset::Minigame:
        query += u"minigame&challenge="_s;
        // `bounded(2)` yields 0 or 1, so both challenges are equally likely.
        query += QRandomGenerator::global()->bounded(2) == 0 ? u"paint"_s : u"puzzle"_s;
        break;
    // `Random` is not drawn here; it previews as a wait like the others in this group.
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        query += u"wait"_s;
        break;
    }
    return withPathAndQuery(*base, pagePath(*base), query);
}

std::optional<QString> websiteOrigin(const BlockedPageURLSources &sources)
{
    const auto base = baseURL(sources);
    if (!base || base->host().isEmpty())
        return std::nullopt;
    const QString host = base->host(QUrl::FullyEncoded);
    QString origin = base->scheme() + u"://"_s + (host.contains(u':') ? u'[' + host + u']' : host);
    // `port()` is -1 when the URL names no port, and the origin then has none either.
    if (base->port() >= 0)
        origin += u':' + QString::number(base->port());
    return origin;
}

std::optional<QuorvaneInterruptionPayload> decodePayload(const BlockedPageURLSources &sources, const QUrl &url)
{
    const auto base = baseURL(sources);
    if (!base || !url.isValid())
        return std::nullopt;
    if (url.scheme().toLower() != base->scheme().toLower()
        || url.host(QUrl::FullyEncoded).toLower() != base->host(QUrl::FullyEncoded).toLower()
        || url.port() != base->port())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyEncoded);
    const QString expectedPath = pagePath(*base);
    if (path != expectedPath && path != expectedPath + u'/')
        return std::nullopt;

    const auto items = queryItems(url);
    if (!items)
        return std::nullopt;
    // Only the first "payload" item counts; if it has no value the URL is refused, even when a
    // later one has.
    const auto item
        = std::ranges::find_if(*items, [](const QueryItem &candidate) { return candidate.name == u"payload"_s; });
    if (item == items->end() || !item->value)
        return std::nullopt;
    const QString &text = *item->value;
    // Standard Base64 only: every character from its alphabet and the padding complete.
    if (text.size() % 4 != 0 || !std::ranges::all_of(text, [](QChar character) { return character.unicode() < 0x80; }))
        return std::nullopt;
    // Without this option the decoder would skip characters outside the alphabet and return bytes
    // from damaged text.
    const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    try {
        auto decoded = decodeValue<QuorvaneInterruptionPayload>(
            parseJson(std::string_view(bytes.decoded.constData(), bytes.decoded.size())));
        // Checked here so that callers get no payload at all, rather than one with a return URL
        // they must not open.
        if (!isReturnableURL(decoded.returnURL))
            return std::nullopt;
        return decoded;
    } catch (const DecodingError &) {
        // A page URL that is not ours, or was altered, names no request; callers treat the tab as any other.
        return std::nullopt;
    }
}

std::optional<QuorvaneInterruptionActionRequest> parseActionURL(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != u"quorvane"_s || url.host().toLower() != u"interruption"_s
        || url.path(QUrl::FullyEncoded) != u"/action"_s)
        return std::nullopt;
    const auto items = queryItems(url);
    if (!items)
        return std::nullopt;

    // Finds the one valued item of that name. Items without a value are passed over, while a
    // second valued one gives none even if both values are equal.
    const auto onlyValue = [&items](QStringView name) -> std::optional<QString> {
        std::optional<QString> found;
        for (const QueryItem &item : *items) {
            if (item.name != name || !item.value)
                continue;
            if (found)
                return std::nullopt;
            found = item.value;
        }
        return found;
    };
    const auto requestText = onlyValue(u"requestID");
    const auto kindText = onlyValue(u"kind");
    if (!requestText || !kindText)
        return std::nullopt;
    const auto requestID = parseUuid(*requestText);
    const auto kind = fromRawValue<QuorvaneInterruptionActionKind>(*kindText);
    if (!requestID || !kind)
        return std::nullopt;

    std::optional<QString> partnerCode;
    // This pass refuses unknown names and a repeated or valueless "partnerCode". An empty
    // "partnerCode=" still counts as present.
    for (const QueryItem &item : *items) {
        if (item.name == u"partnerCode"_s) {
            if (partnerCode || !item.value)
                return std::nullopt;
            partnerCode = item.value;
        } else if (item.name != u"kind"_s && item.name != u"requestID"_s) {
            return std::nullopt;
        }
    }
    // Code and kind must go together: the partner-code kind without a code is refused, and so is a
    // code with another kind.
    if ((*kind == QuorvaneInterruptionActionKind::StartSessionWithPartnerCode) != partnerCode.has_value())
        return std::nullopt;
    return QuorvaneInterruptionActionRequest {.kind = *kind, .requestID = *requestID, .partnerCode = partnerCode};
}

std::optional<QUuid> requestID(const BlockedPageURLSources &sources, const QUrl &url)
{
    // Tried first because it needs no base URL, so action URLs are still recognised when the base
    // URL is refused. The order cannot change a result, since a base URL is http or https and an
    // action URL is neither.
    if (const auto action = parseActionURL(url))
        return action->requestID;
    if (const auto decoded = decodePayload(sources, url))
        return decoded->requestID;
    return std::nullopt;
}

bool isReturnableURL(const QUrl &url)
{
    // Looser than the base URL check: user info is allowed here.
    return url.isValid() && isWebScheme(url) && !url.host().isEmpty();
}

} // namespace quorvane::BlockedPageURLs
