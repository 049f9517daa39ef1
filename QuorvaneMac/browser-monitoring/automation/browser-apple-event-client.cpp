/*
 * Reads and redirects browser tabs by sending Apple events to one process. Each operation builds
 * nested object specifiers in the browser family's vocabulary, passes them to send, and checks the
 * reply's shape before turning it into Qt values. send is the single path to the transport: it
 * applies the shared deadline, translates errors and unwraps the result. tabRows yields addresses
 * that redirect can later use to find the same tab. The transport and the clock are held by
 * pointer, so both must outlive the client and its running tasks.
 */
#include "browser-apple-event-client.h"

#include "apple-events/apple-event-send-error.h"
#include "browser-automation-error.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace appleEventCodes;

namespace {

constexpr FourCharCode windowClass = fourCharCode("cwin");
constexpr FourCharCode titleProperty = fourCharCode("pnam");
// Four-character codes have a fixed length, so the two trailing spaces are part of the code.
constexpr FourCharCode identifierProperty = fourCharCode("ID  ");
// The largest qint32, which is what makes the narrowing cast in indexSpecifier lossless.
constexpr qint64 largestPosition = 2147483647;

/// The two families differ in their tab class and property codes, and only the Chromium family names its windows
/// and tabs by identifiers.
struct BrowserVocabulary {
    FourCharCode tabClass;
    FourCharCode activeTabProperty;
    FourCharCode urlProperty;
    bool hasIdentifiers;
};

BrowserVocabulary vocabulary(SupportedBrowser browser)
{
    // Safari is the only special case; any other SupportedBrowser value gets the Chromium codes,
    // so a browser from another family would need its own branch.
    if (browser == SupportedBrowser::Safari)
        return {fourCharCode("bTab"), fourCharCode("cTab"), fourCharCode("pURL"), false};
    return {fourCharCode("CrTb"), fourCharCode("acTa"), fourCharCode("URL "), true};
}

AppleEventDescriptor objectSpecifier(
    FourCharCode wantedClass, AppleEventDescriptor container, FourCharCode keyForm, AppleEventDescriptor keyData)
{
    // A specifier starts as a plain record of four entries: the wanted class, the container to
    // look in, the kind of key, and the key itself. The coercion then gives it the type that a
    // receiver resolves as an object reference. A null container stands for the application
    // itself.
    auto record = AppleEventDescriptor::record();
    record.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(wantedClass));
    record.setDescriptorForKeyword(keyContainer, std::move(container));
    record.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(keyForm));
    record.setDescriptorForKeyword(keyKeyData, std::move(keyData));
    auto specifier = record.coerced(typeObjectSpecifier);
    if (!specifier)
        throw BrowserAutomationError::invalidExternalRow(u"Invalid Apple event object specifier"_s);
    return *specifier;
}

AppleEventDescriptor indexSpecifier(FourCharCode elementClass, qint64 position, AppleEventDescriptor container)
{
    // Positions count from 1, so 0 is rejected here, as is anything above the qint32 range, before
    // an event is built from it.
    if (position < 1 || position > largestPosition)
        throw BrowserAutomationError::invalidTabAddress(u"Apple event index"_s);
    return objectSpecifier(elementClass, std::move(container), formAbsolutePosition,
        AppleEventDescriptor::int32(static_cast<qint32>(position)));
}

AppleEventDescriptor identifierSpecifier(
    FourCharCode elementClass, const QString &identifier, AppleEventDescriptor container)
{
    return objectSpecifier(elementClass, std::move(container), formUniqueID, AppleEventDescriptor::text(identifier));
}

AppleEventDescriptor propertySpecifier(FourCharCode property, AppleEventDescriptor container)
{
    auto record = AppleEventDescriptor::record();
    // For a property the wanted class is the generic property type, and the property's own code
    // goes into the key data. The container may itself be a property specifier, which is how the
    // URL of the active tab of a window is expressed.
    record.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(typeProperty));
    record.setDescriptorForKeyword(keyContainer, std::move(container));
    record.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(formPropertyID));
    record.setDescriptorForKeyword(keyKeyData, AppleEventDescriptor::type(property));
    auto specifier = record.coerced(typeObjectSpecifier);
    if (!specifier)
        throw BrowserAutomationError::invalidExternalRow(u"Invalid Apple event object specifier"_s);
    return *specifier;
}

std::optional<QUrl> parsedURL(const QString &text)
{
    QUrl url(text, QUrl::StrictMode);
    // Strict parsing still accepts relative references, so a bare host name would pass as valid.
    // The scheme check turns such text away.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

QString urlText(const QUrl &url)
{
    // The encoded form is both compared with the browser's text and sent to it, so a space in a
    // path appears as %20 in either case.
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString operationName(BrowserAppleEventClient::Operation operation)
{
    switch (operation) {
    case BrowserAppleEventClient::Operation::WindowCount:
        return u"windowCount"_s;
    case BrowserAppleEventClient::Operation::WindowID:
        return u"windowID"_s;
    case BrowserAppleEventClient::Operation::TabIDs:
        return u"tabIDs"_s;
    case BrowserAppleEventClient::Operation::TabURLs:
        return u"tabURLs"_s;
    case BrowserAppleEventClient::Operation::TabTitles:
        return u"tabTitles"_s;
    case BrowserAppleEventClient::Operation::ActiveURL:
        return u"activeURL"_s;
    case BrowserAppleEventClient::Operation::Redirect:
        return u"redirect"_s;
    }
    // Reached only by a value outside the enum, since the switch covers each enumerator.
    return u"redirect"_s;
}

BrowserAppleEventClient::BrowserAppleEventClient(AppleEventTransport &transport, const Clock &clock,
    qint32 processIdentifier, SupportedBrowser browser, TimeInterval deadline)
    : m_transport(&transport)
    , m_clock(&clock)
    , m_processIdentifier(processIdentifier)
    , m_browser(browser)
    , m_deadline(deadline)
{
}

BrowserAppleEventClient BrowserAppleEventClient::withTimeout(AppleEventTransport &transport, const Clock &clock,
    qint32 processIdentifier, SupportedBrowser browser, TimeInterval seconds)
{
    // The timeout becomes one absolute deadline for the whole client, not a limit per event. With
    // 5 seconds, a window count that takes 2 leaves 3 for everything that follows.
    return {transport, clock, processIdentifier, browser, clock.monotonicNow() + seconds};
}

QCoro::Task<AppleEventDescriptor> BrowserAppleEventClient::send(FourCharCode eventID, AppleEventDescriptor directObject,
    std::optional<AppleEventDescriptor> data, std::optional<FourCharCode> elementClass, Operation operation,
    CancellationToken token) const
{
    // Copied before the first suspension: the caller's client may be gone when the reply arrives.
    const BrowserAppleEventClient client = *this;
    AppleEvent event {.eventClass = coreEventClass,
        .eventID = eventID,
        .targetProcess = client.m_processIdentifier,
        .returnID = -1,
        .transactionID = 0};
    event.setParameter(keyDirectObject, std::move(directObject));
    // The optional parameters are attached only when given: data carries the new value of a set
    // event, and the class tells a count event what to count.
    if (data)
        event.setParameter(keyData, std::move(*data));
    if (elementClass)
        event.setParameter(keyObjectClass, AppleEventDescriptor::type(*elementClass));

    const TimeInterval timeLeft = client.m_deadline - client.m_clock->monotonicNow();
    // A spent deadline fails here without sending anything. The negated comparison also catches a
    // NaN, which a test for less than or equal to zero would let through.
    if (!(timeLeft > 0))
        throw BrowserAutomationError::scriptFailed(u"Browser automation timed out."_s, -1712);

    AppleEventDescriptor reply;
    try {
        // The transport gets only the remaining time, so a late event in a long sequence has a
        // shorter limit than the first.
        reply = co_await client.m_transport->send(std::move(event), timeLeft, token);
    } catch (const AppleEventSendError &error) {
        // Callers then see the same error type for a failed send as for an error reported inside a
        // reply. Other exceptions pass through unchanged.
        throw BrowserAutomationError::scriptFailed(error.message(), error.number());
    }
    // A reply that arrives after cancellation is dropped, although the browser may already have
    // carried out the event.
    token.throwIfCancelled();

    const auto errorNumber = reply.descriptorForKeyword(keyErrorNumber);
    // A delivered reply can still report a failure. A missing error number, or one that is not an
    // integer, counts as success, just as 0 does.
    const std::optional<qint32> number = errorNumber ? errorNumber->int32Value() : std::nullopt;
    if (number && *number != 0) {
        logWarning(lcBrowserMonitoring(), "native event failed",
            {{"operation", operationName(operation)}, {"pid", client.m_processIdentifier}, {"code", *number}});
        const auto errorText = reply.descriptorForKeyword(keyErrorString);
        const std::optional<QString> message = errorText ? errorText->textValue() : std::nullopt;
        // The browser's own text is preferred. Without it, number -5 gives "Browser automation
        // failed with code -5."
        throw BrowserAutomationError::scriptFailed(
            message.value_or(u"Browser automation failed with code "_s + QString::number(*number) + u'.'), *number);
    }
    auto result = reply.descriptorForKeyword(keyDirectObject);
    if (!result) {
        // A set event has nothing to hand back, so a missing result becomes a null descriptor; for
        // a get or a count it is an error.
        if (eventID == setData)
            co_return AppleEventDescriptor::null();
        throw BrowserAutomationError::invalidExternalRow(u"Missing Apple event result"_s);
    }
    co_return AppleEventDescriptor(*result);
}

QString BrowserAppleEventClient::identifierText(const std::optional<AppleEventDescriptor> &descriptor) const
{
    const std::optional<QString> text = descriptor ? descriptor->textValue() : std::nullopt;
    // Identifiers are kept as text whatever the descriptor's type, provided it converts. An empty
    // one is refused because it could not address a window or tab later.
    if (!text || text->isEmpty()) {
        logWarning(lcBrowserMonitoring(), "native event invalid identifier",
            {{"pid", m_processIdentifier}, {"descriptorType", descriptor ? descriptor->descriptorType() : 0u}});
        throw BrowserAutomationError::invalidExternalRow(u"Missing browser object ID"_s);
    }
    return *text;
}

QCoro::Task<qint64> BrowserAppleEventClient::windowCount(CancellationToken token) const
{
    // The same copy as in send: after a suspension, this may point to a client that no longer
    // exists, so the code below uses only the copy.
    const BrowserAppleEventClient client = *this;
    const AppleEventDescriptor result = co_await client.send(
        countElements, AppleEventDescriptor::null(), std::nullopt, windowClass, Operation::WindowCount, token);
    // The count may arrive as another numeric type, so it is coerced before it is read. A negative
    // value is treated as a malformed reply, which lets callers loop up to the count.
    const auto count = result.coerced(typeSInt32);
    const std::optional<qint32> value = count ? count->int32Value() : std::nullopt;
    if (!value || *value < 0)
        throw BrowserAutomationError::invalidExternalRow(u"Apple event window count shape"_s);
    co_return qint64 {*value};
}

QCoro::Task<std::optional<QUrl>> BrowserAppleEventClient::activeTabURL(CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const BrowserVocabulary codes = vocabulary(client.m_browser);
    const qint64 windows = co_await client.windowCount(token);
    // Asking for window 1 when there is none would fail with an error, whereas no window is an
    // ordinary state here and gives an empty result.
    if (windows == 0)
        co_return std::nullopt;
    // Reads from the inside out: window 1 of the application, its active tab, that tab's URL.
    const AppleEventDescriptor url = propertySpecifier(codes.urlProperty,
        propertySpecifier(codes.activeTabProperty, indexSpecifier(windowClass, 1, AppleEventDescriptor::null())));
    const AppleEventDescriptor result
        = co_await client.send(getData, url, std::nullopt, std::nullopt, Operation::ActiveURL, token);
    const std::optional<QString> text = result.textValue();
    // A tab without a URL gives none, but text that is present and does not parse is an error.
    if (!text || text->isEmpty())
        co_return std::nullopt;
    const auto parsed = parsedURL(*text);
    if (!parsed)
        throw BrowserAutomationError::invalidURL(*text);
    co_return parsed;
}

QCoro::Task<QList<BrowserTabRow>> BrowserAppleEventClient::tabRows(CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const BrowserVocabulary codes = vocabulary(client.m_browser);
    const qint64 windows = co_await client.windowCount(token);
    QList<BrowserTabRow> rows;
    if (windows == 0)
        co_return rows;
    // The ordinal for "all" needs its own descriptor type, so the bytes of an enumerated
    // descriptor are relabelled. Reading the code back confirms that the bytes kept their meaning
    // before they are used as a key.
    const auto allOrdinal
        = AppleEventDescriptor::fromData(typeAbsoluteOrdinal, AppleEventDescriptor::enumerated(ordinalAll).data());
    if (allOrdinal.typeCodeValue() != ordinalAll)
        throw BrowserAutomationError::invalidExternalRow(u"Invalid all-tabs ordinal"_s);

    // Windows are read one after another. For two windows this costs five events in Safari (one
    // count, then URLs and titles for each) and nine in the Chromium family, where each window
    // adds its own identifier and its tabs' identifiers. They all draw on the same deadline.
    for (qint64 window = 1; window <= windows; ++window) {
        const AppleEventDescriptor windowByPosition = indexSpecifier(windowClass, window, AppleEventDescriptor::null());
        std::optional<QString> windowID;
        AppleEventDescriptor container = windowByPosition;
        if (codes.hasIdentifiers) {
            const AppleEventDescriptor idResult
                = co_await client.send(getData, propertySpecifier(identifierProperty, windowByPosition), std::nullopt,
                    std::nullopt, Operation::WindowID, token);
            windowID = client.identifierText(idResult);
            // From here on the window is addressed by its identifier, so the following events
            // still reach the same window if the window order changes while they are awaited.
            container = identifierSpecifier(windowClass, *windowID, AppleEventDescriptor::null());
        }
        // Asking for a property of all tabs returns one list per property, so the number of events
        // does not grow with the number of tabs.
        const AppleEventDescriptor allTabs
            = objectSpecifier(codes.tabClass, container, formAbsolutePosition, allOrdinal);
        const AppleEventDescriptor urls = co_await client.send(getData, propertySpecifier(codes.urlProperty, allTabs),
            std::nullopt, std::nullopt, Operation::TabURLs, token);
        const AppleEventDescriptor titles = co_await client.send(getData, propertySpecifier(titleProperty, allTabs),
            std::nullopt, std::nullopt, Operation::TabTitles, token);
        std::optional<AppleEventDescriptor> identifiers;
        if (codes.hasIdentifiers) {
            const AppleEventDescriptor ids = co_await client.send(getData,
                propertySpecifier(identifierProperty, allTabs), std::nullopt, std::nullopt, Operation::TabIDs, token);
            identifiers = ids;
        }

        const qsizetype count = urls.numberOfItems();
        // The lists come from separate events and are joined by position, so they must have equal
        // lengths. If a tab closes between two of them, 4 URLs may meet 3 titles, and the call
        // fails instead of pairing a URL with the wrong title.
        const bool isListShape = urls.descriptorType() == typeList && titles.descriptorType() == typeList
            && titles.numberOfItems() == count
            && (!identifiers || (identifiers->descriptorType() == typeList && identifiers->numberOfItems() == count));
        if (!isListShape) {
            // Zero for both values means that no identifiers were asked for, as with Safari.
            const FourCharCode idsType = identifiers ? identifiers->descriptorType() : 0;
            const qsizetype idsCount = identifiers ? identifiers->numberOfItems() : 0;
            logWarning(lcBrowserMonitoring(), "native event invalid tab list",
                {{"pid", client.m_processIdentifier}, {"window", window}, {"idsType", idsType}, {"idsCount", idsCount},
                    {"urlsType", urls.descriptorType()}, {"urlsCount", count}, {"titlesType", titles.descriptorType()},
                    {"titlesCount", titles.numberOfItems()}});
            throw BrowserAutomationError::invalidExternalRow(u"Apple event tab list shape pid="_s
                + QString::number(client.m_processIdentifier) + u" window="_s + QString::number(window) + u" idsType="_s
                + QString::number(idsType) + u" idsCount="_s + QString::number(idsCount) + u" urlsType="_s
                + QString::number(urls.descriptorType()) + u" urlsCount="_s + QString::number(count) + u" titlesType="_s
                + QString::number(titles.descriptorType()) + u" titlesCount="_s
                + QString::number(titles.numberOfItems()));
        }

        // Descriptor items count from 1, so the same number serves as list index and as tab
        // position in the address.
        for (qsizetype tab = 1; tab <= count; ++tab) {
            std::optional<QString> tabID;
            if (identifiers)
                tabID = client.identifierText(identifiers->item(tab));
            const auto urlItem = urls.item(tab);
            const auto titleItem = titles.item(tab);
            const std::optional<QString> url = urlItem ? urlItem->textValue() : std::nullopt;
            const std::optional<QString> title = titleItem ? titleItem->textValue() : std::nullopt;
            const std::optional<QUrl> parsed = url ? parsedURL(*url) : std::nullopt;
            // A title may be empty but must be present, while the URL must also parse. One bad tab
            // fails the whole call and drops the rows gathered so far; an empty URL counts as bad
            // here, unlike in activeTabURL.
            if (!url || !title || !parsed)
                throw BrowserAutomationError::invalidExternalRow(u"Apple event tab fields"_s);

            BrowserTabAddress address {.window = window,
                .tab = tab,
                .processIdentifier = client.m_processIdentifier,
                .windowID = windowID,
                .tabID = tabID};
            // An address carries both identifiers or neither, depending on the browser family. A
            // mixed one would make redirect find the window one way and the tab another.
            const bool hasValidIdentifiers = codes.hasIdentifiers
                ? (windowID && tabID && !windowID->isEmpty() && !tabID->isEmpty())
                : (!windowID && !tabID);
            if (client.m_processIdentifier <= 0 || !hasValidIdentifiers)
                throw BrowserAutomationError::invalidTabAddress(QString::number(window) + u',' + QString::number(tab));
            rows.append(BrowserTabRow {.address = std::move(address), .title = *title, .url = *parsed});
        }
    }
    co_return rows;
}

QCoro::Task<> BrowserAppleEventClient::redirect(
    BrowserTabAddress address, QUrl expectedURL, QUrl newURL, CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const BrowserVocabulary codes = vocabulary(client.m_browser);
    // Identifiers win over positions, because a position may name a different window or tab by the
    // time the redirect runs. The tab is looked up inside the chosen window.
    const AppleEventDescriptor window = address.windowID
        ? identifierSpecifier(windowClass, *address.windowID, AppleEventDescriptor::null())
        : indexSpecifier(windowClass, address.window, AppleEventDescriptor::null());
    const AppleEventDescriptor tab = address.tabID ? identifierSpecifier(codes.tabClass, *address.tabID, window)
                                                   : indexSpecifier(codes.tabClass, address.tab, window);
    const AppleEventDescriptor url = propertySpecifier(codes.urlProperty, tab);

    // The current URL is read before anything is written, to find out whether the address still
    // leads to the expected page.
    const AppleEventDescriptor current
        = co_await client.send(getData, url, std::nullopt, std::nullopt, Operation::Redirect, token);
    const std::optional<QString> currentText = current.textValue();
    if (!currentText || currentText->isEmpty()) {
        logWarning(lcBrowserMonitoring(), "native event invalid result",
            {{"operation", "redirect"}, {"pid", client.m_processIdentifier},
                {"descriptorType", current.descriptorType()}});
        throw BrowserAutomationError::invalidExternalRow(u"Missing redirect tab URL"_s);
    }
    // The texts are compared exactly, without parsing the browser's answer, so a difference in
    // encoding alone also counts as another page. A mismatch ends the call before the tab is
    // touched.
    if (*currentText != urlText(expectedURL))
        throw BrowserAutomationError::tabNotFound(expectedURL);
    // Only success matters here: send throws on a reported error, and its result may be just the
    // null descriptor. Both events of a redirect are logged under the same operation name.
    const AppleEventDescriptor ignored = co_await client.send(
        setData, url, AppleEventDescriptor::text(urlText(newURL)), std::nullopt, Operation::Redirect, token);
    Q_UNUSED(ignored);
}

} // namespace quorvane
