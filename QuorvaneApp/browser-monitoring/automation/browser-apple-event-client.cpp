#include "browser-apple-event-client.h"

#include "apple-events/apple-event-send-error.h"
#include "browser-automation-error.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <span>

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace appleEventCodes;

namespace {

constexpr FourCharCode windowClass = fourCharCode("cwin");
constexpr FourCharCode titleProperty = fourCharCode("pnam");
constexpr FourCharCode identifierProperty = fourCharCode("ID  ");
constexpr qint64 largestPosition = 2147483647;
// Windows whose events one tab listing sends before reading their replies.
constexpr qint64 windowsPerBatch = 16;
// Well above the tabs anyone keeps open.
constexpr qsizetype rememberedTabURLs = 4096;
// Well above the windows anyone keeps open.
constexpr std::size_t rememberedWindows = 512;
// Well above the browser processes anyone runs, and so above the browsers.
constexpr std::size_t rememberedProcesses = 64;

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
    if (browser == SupportedBrowser::Safari)
        return {fourCharCode("bTab"), fourCharCode("cTab"), fourCharCode("pURL"), false};
    return {fourCharCode("CrTb"), fourCharCode("acTa"), fourCharCode("URL "), true};
}

/// The four parts of an object specifier, put together at once: every listing sends scores of them, and a record
/// filled key by key and then coerced would grow its items one by one and check them again.
AppleEventDescriptor specifier(AppleEventDescriptor wantedClass, AppleEventDescriptor container,
    AppleEventDescriptor keyForm, AppleEventDescriptor keyData)
{
    std::vector<std::pair<FourCharCode, AppleEventDescriptor>> items;
    items.reserve(4);
    items.emplace_back(keyDesiredClass, std::move(wantedClass));
    items.emplace_back(keyContainer, std::move(container));
    items.emplace_back(keyKeyForm, std::move(keyForm));
    items.emplace_back(keyKeyData, std::move(keyData));
    return AppleEventDescriptor::keyed(typeObjectSpecifier, std::move(items));
}

AppleEventDescriptor objectSpecifier(
    FourCharCode wantedClass, AppleEventDescriptor container, FourCharCode keyForm, AppleEventDescriptor keyData)
{
    return specifier(AppleEventDescriptor::type(wantedClass), std::move(container),
        AppleEventDescriptor::enumerated(keyForm), std::move(keyData));
}

AppleEventDescriptor indexSpecifier(FourCharCode elementClass, qint64 position, AppleEventDescriptor container)
{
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
    // Copies of these share their bytes.
    static const AppleEventDescriptor propertyClass = AppleEventDescriptor::type(typeProperty);
    static const AppleEventDescriptor propertyForm = AppleEventDescriptor::enumerated(formPropertyID);
    return specifier(propertyClass, std::move(container), propertyForm, AppleEventDescriptor::type(property));
}

std::optional<QUrl> parsedURL(const QString &text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

/// What a tab's URL item names, parsed afresh.
std::optional<QUrl> tabItemURL(const AppleEventDescriptor &item)
{
    const std::optional<QString> text = item.textValue();
    return text ? parsedURL(*text) : std::nullopt;
}

QString urlText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

/// The ID in a reply to an ID read, found without logging exactly where reading the reply in listing order finds
/// one; none where that fails.
std::optional<QString> carriedIdentifier(const AppleEventDescriptor &reply)
{
    const AppleEventDescriptor *errorNumber = reply.findDescriptorForKeyword(keyErrorNumber);
    if (errorNumber && errorNumber->int32Value().value_or(0) != 0)
        return std::nullopt;
    const AppleEventDescriptor *result = reply.findDescriptorForKeyword(keyDirectObject);
    std::optional<QString> text = result ? result->textValue() : std::nullopt;
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

/// Whether two replies are equal. A listing's lists hold a text item per tab, compared here by their bytes in place:
/// the generic comparison costs several calls per item, and every window is compared every second.
bool isSameReply(const AppleEventDescriptor &a, const AppleEventDescriptor &b)
{
    using Storage = AppleEventDescriptor::Storage;
    if (a.storage() != Storage::List || b.storage() != Storage::List)
        return a == b;
    if (a.descriptorType() != b.descriptorType() || a.data() != b.data() || a.keyedItems() != b.keyedItems()
        || a.listItems().size() != b.listItems().size())
        return false;
    for (std::size_t index = 0; index < a.listItems().size(); ++index) {
        const AppleEventDescriptor &itemA = a.listItems()[index];
        const AppleEventDescriptor &itemB = b.listItems()[index];
        if (itemA.storage() != Storage::Data || itemB.storage() != Storage::Data) {
            if (itemA != itemB)
                return false;
            continue;
        }
        // Data items hold no items of their own: their type and bytes are all of them. A reply read back from
        // bytes the transport has seen before shares its items' bytes with the last one, which needs no comparing.
        const QByteArray &bytesA = itemA.data();
        const QByteArray &bytesB = itemB.data();
        if (itemA.descriptorType() != itemB.descriptorType() || bytesA.size() != bytesB.size()
            || (bytesA.constData() != bytesB.constData()
                && std::memcmp(bytesA.constData(), bytesB.constData(), static_cast<std::size_t>(bytesA.size())) != 0))
            return false;
    }
    return true;
}

/// One window's events of a tab listing, sent ahead of reading their replies.
struct WindowReads {
    qint64 window = 0;
    std::optional<QCoro::Task<AppleEventDescriptor>> idRead {};
    std::optional<AppleEventDescriptor> idReply {};
    std::exception_ptr idFailure {};
    std::optional<QString> windowID {};
    std::optional<QCoro::Task<AppleEventDescriptor>> urls {};
    std::optional<QCoro::Task<AppleEventDescriptor>> titles {};
    std::optional<QCoro::Task<AppleEventDescriptor>> identifiers {};
};

/// Takes the read out of its slot, so that a failure leaves only the reads still to await there.
QCoro::Task<AppleEventDescriptor> awaitedRead(std::optional<QCoro::Task<AppleEventDescriptor>> &slot)
{
    QCoro::Task<AppleEventDescriptor> read = std::move(*slot);
    slot.reset();
    return read;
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
    case BrowserAppleEventClient::Operation::Frontmost:
        return u"frontmost"_s;
    }
    return u"redirect"_s;
}

std::optional<QUrl> ParsedTabURLs::parsed(const AppleEventDescriptor &item)
{
    // Other types coerce to text too, but browsers send URLs as text; only text is remembered.
    if (item.storage() != AppleEventDescriptor::Storage::Data || item.descriptorType() != typeUnicodeText)
        return tabItemURL(item);
    if (const auto known = m_parsed.constFind(item.data()); known != m_parsed.cend())
        return *known;
    std::optional<QUrl> url = tabItemURL(item);
    if (m_parsed.size() >= rememberedTabURLs)
        m_parsed.clear();
    // A copy of its own: the item's bytes may share the memory of the whole reply.
    m_parsed.insert(QByteArray(item.data().constData(), item.data().size()), url);
    return url;
}

template <class Value, class Read>
Value ParsedTabURLs::Window::remembered(
    std::vector<Remembered<Value>> &places, qsizetype place, const AppleEventDescriptor &item, const Read &read)
{
    // Only text is remembered: the bytes of other types need not read the same way twice.
    if (item.storage() != AppleEventDescriptor::Storage::Data || item.descriptorType() != typeUnicodeText || place < 0)
        return read(item);
    const auto index = static_cast<std::size_t>(place);
    if (index < places.size() && places[index].bytes == item.data())
        return places[index].value;
    Value value = read(item);
    if (index >= places.size())
        places.resize(index + 1);
    places[index] = Remembered<Value> {QByteArray(item.data().constData(), item.data().size()), value};
    return value;
}

std::optional<QUrl> ParsedTabURLs::Window::url(qsizetype place, const AppleEventDescriptor &item, ParsedTabURLs &all)
{
    return remembered(m_urls, place, item, [&all](const AppleEventDescriptor &read) { return all.parsed(read); });
}

std::optional<QString> ParsedTabURLs::Window::title(qsizetype place, const AppleEventDescriptor &item)
{
    return remembered(m_titles, place, item, [](const AppleEventDescriptor &read) { return read.textValue(); });
}

std::optional<QString> ParsedTabURLs::Window::identifier(qsizetype place, const AppleEventDescriptor &item)
{
    return remembered(m_identifiers, place, item, [](const AppleEventDescriptor &read) { return read.textValue(); });
}

const QList<BrowserTabRow> *ParsedTabURLs::Window::sameRows(qint64 position, const AppleEventDescriptor &urls,
    const AppleEventDescriptor &titles, const std::optional<AppleEventDescriptor> &identifiers) const
{
    if (!m_listing || m_listing->position != position || m_listing->identifiers.has_value() != identifiers.has_value()
        || !isSameReply(m_listing->urls, urls) || !isSameReply(m_listing->titles, titles)
        || (identifiers && !isSameReply(*m_listing->identifiers, *identifiers)))
        return nullptr;
    return &m_listing->rows;
}

void ParsedTabURLs::Window::rememberRows(qint64 position, const AppleEventDescriptor &urls,
    const AppleEventDescriptor &titles, const std::optional<AppleEventDescriptor> &identifiers,
    QList<BrowserTabRow> rows)
{
    m_listing = Listing {position, urls, titles, identifiers, std::move(rows)};
}

ParsedTabURLs::Window &ParsedTabURLs::window(
    qint32 processIdentifier, const std::optional<QString> &windowID, qint64 position)
{
    std::pair key {processIdentifier, windowID ? u'#' + *windowID : QString::number(position)};
    if (const auto known = m_windows.find(key); known != m_windows.end())
        return known->second;
    if (m_windows.size() >= rememberedWindows)
        m_windows.clear();
    return m_windows[std::move(key)];
}

QList<BrowserTabRow> ParsedTabURLs::joinedRows(qint32 processIdentifier, std::vector<QList<BrowserTabRow>> windows)
{
    return rememberedJoin(m_joinedRows, processIdentifier, std::move(windows));
}

QList<BrowserTabRow> ParsedTabURLs::joinedInstanceRows(
    SupportedBrowser browser, std::vector<QList<BrowserTabRow>> instances)
{
    return rememberedJoin(m_joinedInstanceRows, browser, std::move(instances));
}

template <class Key>
QList<BrowserTabRow> ParsedTabURLs::rememberedJoin(
    std::map<Key, JoinedRows> &memory, const Key &key, std::vector<QList<BrowserTabRow>> parts)
{
    // The parts are compared as values. An unchanged part is mostly the very list handed out last time, whose
    // comparison ends at once, so that an unchanged listing costs no row's comparison either.
    if (const auto known = memory.find(key); known != memory.end() && known->second.parts == parts)
        return known->second.rows;
    if (memory.size() >= rememberedProcesses)
        memory.clear();
    QList<BrowserTabRow> rows = joined(parts);
    memory.insert_or_assign(key, JoinedRows {std::move(parts), rows});
    return rows;
}

QList<BrowserTabRow> ParsedTabURLs::joined(const std::vector<QList<BrowserTabRow>> &windows)
{
    qsizetype count = 0;
    for (const QList<BrowserTabRow> &rows : windows)
        count += rows.size();
    QList<BrowserTabRow> joined;
    joined.reserve(count);
    for (const QList<BrowserTabRow> &rows : windows)
        joined.append(rows);
    return joined;
}

BrowserAppleEventClient::BrowserAppleEventClient(AppleEventTransport &transport, const Clock &clock,
    qint32 processIdentifier, SupportedBrowser browser, TimeInterval deadline,
    std::shared_ptr<ParsedTabURLs> parsedTabURLs)
    : m_transport(&transport)
    , m_clock(&clock)
    , m_processIdentifier(processIdentifier)
    , m_browser(browser)
    , m_deadline(deadline)
    , m_parsedTabURLs(std::move(parsedTabURLs))
{
}

BrowserAppleEventClient BrowserAppleEventClient::withTimeout(AppleEventTransport &transport, const Clock &clock,
    qint32 processIdentifier, SupportedBrowser browser, TimeInterval seconds,
    std::shared_ptr<ParsedTabURLs> parsedTabURLs)
{
    return {transport, clock, processIdentifier, browser, clock.monotonicNow() + seconds, std::move(parsedTabURLs)};
}

BrowserAppleEventClient BrowserAppleEventClient::withoutWaitingForStart() const
{
    BrowserAppleEventClient client = *this;
    client.m_waitsForStartingProcess = false;
    return client;
}

QCoro::Task<AppleEventDescriptor> BrowserAppleEventClient::send(FourCharCode eventID, AppleEventDescriptor directObject,
    std::optional<AppleEventDescriptor> data, std::optional<FourCharCode> elementClass, Operation operation,
    CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    AppleEventDescriptor reply
        = co_await client.dispatch(eventID, std::move(directObject), std::move(data), elementClass, token);
    co_return client.replyResult(std::move(reply), eventID, operation);
}

QCoro::Task<AppleEventDescriptor> BrowserAppleEventClient::dispatch(FourCharCode eventID,
    AppleEventDescriptor directObject, std::optional<AppleEventDescriptor> data,
    std::optional<FourCharCode> elementClass, CancellationToken token) const
{
    // Copied before the first suspension: the caller's client may be gone when the reply arrives.
    const BrowserAppleEventClient client = *this;
    AppleEvent event {.eventClass = coreEventClass,
        .eventID = eventID,
        .targetProcess = client.m_processIdentifier,
        .returnID = -1,
        .transactionID = 0,
        .waitsForStartingProcess = client.m_waitsForStartingProcess};
    event.setParameter(keyDirectObject, std::move(directObject));
    if (data)
        event.setParameter(keyData, std::move(*data));
    if (elementClass)
        event.setParameter(keyObjectClass, AppleEventDescriptor::type(*elementClass));

    const TimeInterval timeLeft = client.m_deadline - client.m_clock->monotonicNow();
    if (!(timeLeft > 0))
        throw BrowserAutomationError::scriptFailed(u"Browser automation timed out."_s, -1712);

    AppleEventDescriptor reply;
    try {
        reply = co_await client.m_transport->send(std::move(event), timeLeft, token);
    } catch (const AppleEventSendError &error) {
        throw BrowserAutomationError::scriptFailed(error.message(), error.number());
    }
    token.throwIfCancelled();
    co_return reply;
}

AppleEventDescriptor BrowserAppleEventClient::replyResult(
    AppleEventDescriptor reply, FourCharCode eventID, Operation operation) const
{
    const AppleEventDescriptor *errorNumber = reply.findDescriptorForKeyword(keyErrorNumber);
    const std::optional<qint32> number = errorNumber ? errorNumber->int32Value() : std::nullopt;
    if (number && *number != 0) {
        logWarning(lcBrowserMonitoring(), "native event failed",
            {{"operation", operationName(operation)}, {"pid", m_processIdentifier}, {"code", *number}});
        const AppleEventDescriptor *errorText = reply.findDescriptorForKeyword(keyErrorString);
        const std::optional<QString> message = errorText ? errorText->textValue() : std::nullopt;
        throw BrowserAutomationError::scriptFailed(
            message.value_or(u"Browser automation failed with code "_s + QString::number(*number) + u'.'), *number);
    }
    std::optional<AppleEventDescriptor> result = reply.takeDescriptorForKeyword(keyDirectObject);
    if (!result) {
        if (eventID == setData)
            return AppleEventDescriptor::null();
        throw BrowserAutomationError::invalidExternalRow(u"Missing Apple event result"_s);
    }
    return std::move(*result);
}

QString BrowserAppleEventClient::identifierText(const AppleEventDescriptor *descriptor) const
{
    return identifierText(descriptor, descriptor ? descriptor->textValue() : std::nullopt);
}

QString BrowserAppleEventClient::identifierText(
    const AppleEventDescriptor *descriptor, std::optional<QString> text) const
{
    if (!text || text->isEmpty()) {
        logWarning(lcBrowserMonitoring(), "native event invalid identifier",
            {{"pid", m_processIdentifier}, {"descriptorType", descriptor ? descriptor->descriptorType() : 0u}});
        throw BrowserAutomationError::invalidExternalRow(u"Missing browser object ID"_s);
    }
    return *text;
}

QCoro::Task<qint64> BrowserAppleEventClient::windowCount(CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const AppleEventDescriptor result = co_await client.send(
        countElements, AppleEventDescriptor::null(), std::nullopt, windowClass, Operation::WindowCount, token);
    const std::optional<qint32> value = result.int32Value();
    if (!value || *value < 0)
        throw BrowserAutomationError::invalidExternalRow(u"Apple event window count shape"_s);
    co_return qint64 {*value};
}

QCoro::Task<bool> BrowserAppleEventClient::isFrontmost(CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const AppleEventDescriptor result
        = co_await client.send(getData, propertySpecifier(frontmostProperty, AppleEventDescriptor::null()),
            std::nullopt, std::nullopt, Operation::Frontmost, token);
    if (result.descriptorType() != typeBoolean || result.data().size() != 1)
        throw BrowserAutomationError::invalidExternalRow(u"Apple event frontmost shape"_s);
    co_return result.data().at(0) != 0;
}

QCoro::Task<std::optional<QUrl>> BrowserAppleEventClient::activeTabURL(CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const BrowserVocabulary codes = vocabulary(client.m_browser);
    const qint64 windows = co_await client.windowCount(token);
    if (windows == 0)
        co_return std::nullopt;
    const AppleEventDescriptor url = propertySpecifier(codes.urlProperty,
        propertySpecifier(codes.activeTabProperty, indexSpecifier(windowClass, 1, AppleEventDescriptor::null())));
    const AppleEventDescriptor result
        = co_await client.send(getData, url, std::nullopt, std::nullopt, Operation::ActiveURL, token);
    const std::optional<QString> text = result.textValue();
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
    if (windows == 0)
        co_return QList<BrowserTabRow> {};
    // Window by window; joined once every window is read.
    std::vector<QList<BrowserTabRow>> listedWindows;
    listedWindows.reserve(static_cast<std::size_t>(std::min(windows, windowsPerBatch)));
    const auto allOrdinal
        = AppleEventDescriptor::fromData(typeAbsoluteOrdinal, AppleEventDescriptor::enumerated(ordinalAll).data());
    if (allOrdinal.typeCodeValue() != ordinalAll)
        throw BrowserAutomationError::invalidExternalRow(u"Invalid all-tabs ordinal"_s);

    // A round trip per event would cost a wake of the event loop each. So a batch of windows has its events sent
    // before their replies are read, and the replies are then read in listing order, exactly as a listing that
    // waited for each reply before sending the next would have read them. The batch bounds what one browser's
    // window count can make us send at once.
    for (qint64 first = 1; first <= windows; first += windowsPerBatch) {
        const qint64 last = std::min(windows, first + windowsPerBatch - 1);
        // In place: the reads in flight are never moved.
        std::array<WindowReads, windowsPerBatch> batchStorage {};
        const std::span<WindowReads> batch(batchStorage.data(), static_cast<std::size_t>(last - first + 1));
        for (qint64 window = first; window <= last; ++window) {
            WindowReads &reads = batch[static_cast<std::size_t>(window - first)];
            reads.window = window;
            if (codes.hasIdentifiers)
                reads.idRead = client.dispatch(getData,
                    propertySpecifier(
                        identifierProperty, indexSpecifier(windowClass, window, AppleEventDescriptor::null())),
                    std::nullopt, std::nullopt, token);
        }

        // The Chromium family's tab reads name the window by the ID its own reply carries, so they go out as the IDs
        // come in. A window without a usable ID ends the sending: the listing fails there at the latest.
        bool isSending = true;
        for (WindowReads &reads : batch) {
            AppleEventDescriptor container = AppleEventDescriptor::null();
            if (codes.hasIdentifiers) {
                // Held until its turn in listing order, when a reply of an earlier window may fail first.
                try {
                    reads.idReply = co_await awaitedRead(reads.idRead);
                } catch (const Error &) {
                    reads.idFailure = std::current_exception();
                }
                if (!isSending)
                    continue;
                reads.windowID = reads.idReply ? carriedIdentifier(*reads.idReply) : std::nullopt;
                if (!reads.windowID) {
                    isSending = false;
                    continue;
                }
                container = identifierSpecifier(windowClass, *reads.windowID, AppleEventDescriptor::null());
            } else {
                container = indexSpecifier(windowClass, reads.window, AppleEventDescriptor::null());
            }
            const AppleEventDescriptor allTabs
                = objectSpecifier(codes.tabClass, std::move(container), formAbsolutePosition, allOrdinal);
            reads.urls = client.dispatch(
                getData, propertySpecifier(codes.urlProperty, allTabs), std::nullopt, std::nullopt, token);
            reads.titles = client.dispatch(
                getData, propertySpecifier(titleProperty, allTabs), std::nullopt, std::nullopt, token);
            if (codes.hasIdentifiers)
                reads.identifiers = client.dispatch(
                    getData, propertySpecifier(identifierProperty, allTabs), std::nullopt, std::nullopt, token);
        }

        // Kept to be thrown once every event still out has finished.
        std::exception_ptr failure;
        try {
            for (WindowReads &reads : batch) {
                if (codes.hasIdentifiers) {
                    if (reads.idFailure)
                        std::rethrow_exception(reads.idFailure);
                    if (!reads.urls) {
                        // Throws, with the same log line as anywhere else.
                        const AppleEventDescriptor id
                            = client.replyResult(std::move(*reads.idReply), getData, Operation::WindowID);
                        (void)client.identifierText(&id);
                        throw BrowserAutomationError::invalidExternalRow(u"Missing browser object ID"_s);
                    }
                }
                const AppleEventDescriptor urls
                    = client.replyResult(co_await awaitedRead(reads.urls), getData, Operation::TabURLs);
                const AppleEventDescriptor titles
                    = client.replyResult(co_await awaitedRead(reads.titles), getData, Operation::TabTitles);
                std::optional<AppleEventDescriptor> identifiers;
                if (codes.hasIdentifiers)
                    identifiers
                        = client.replyResult(co_await awaitedRead(reads.identifiers), getData, Operation::TabIDs);
                listedWindows.push_back(client.windowRows(reads.window, reads.windowID, urls, titles, identifiers));
            }
        } catch (const Error &) {
            failure = std::current_exception();
        }
        if (failure) {
            for (WindowReads &reads : batch) {
                const std::array<std::optional<QCoro::Task<AppleEventDescriptor>> *, 3> slots {
                    &reads.urls, &reads.titles, &reads.identifiers};
                for (std::optional<QCoro::Task<AppleEventDescriptor>> *slot : slots) {
                    if (!*slot)
                        continue;
                    // The listing has failed already; what these replies say no longer matters.
                    try {
                        (void)co_await awaitedRead(*slot);
                    } catch (const Error &) {
                    }
                }
            }
            std::rethrow_exception(failure);
        }
    }
    if (listedWindows.size() == 1)
        co_return std::move(listedWindows.front());
    if (client.m_parsedTabURLs)
        co_return client.m_parsedTabURLs->joinedRows(client.m_processIdentifier, std::move(listedWindows));
    co_return ParsedTabURLs::joined(listedWindows);
}

QList<BrowserTabRow> BrowserAppleEventClient::windowRows(qint64 window, const std::optional<QString> &windowID,
    const AppleEventDescriptor &urls, const AppleEventDescriptor &titles,
    const std::optional<AppleEventDescriptor> &identifiers) const
{
    const BrowserVocabulary codes = vocabulary(m_browser);
    const qsizetype count = urls.numberOfItems();
    const bool isListShape = urls.descriptorType() == typeList && titles.descriptorType() == typeList
        && titles.numberOfItems() == count
        && (!identifiers || (identifiers->descriptorType() == typeList && identifiers->numberOfItems() == count));
    if (!isListShape) {
        const FourCharCode idsType = identifiers ? identifiers->descriptorType() : 0;
        const qsizetype idsCount = identifiers ? identifiers->numberOfItems() : 0;
        logWarning(lcBrowserMonitoring(), "native event invalid tab list",
            {{"pid", m_processIdentifier}, {"window", window}, {"idsType", idsType}, {"idsCount", idsCount},
                {"urlsType", urls.descriptorType()}, {"urlsCount", count}, {"titlesType", titles.descriptorType()},
                {"titlesCount", titles.numberOfItems()}});
        throw BrowserAutomationError::invalidExternalRow(u"Apple event tab list shape pid="_s
            + QString::number(m_processIdentifier) + u" window="_s + QString::number(window) + u" idsType="_s
            + QString::number(idsType) + u" idsCount="_s + QString::number(idsCount) + u" urlsType="_s
            + QString::number(urls.descriptorType()) + u" urlsCount="_s + QString::number(count) + u" titlesType="_s
            + QString::number(titles.descriptorType()) + u" titlesCount="_s + QString::number(titles.numberOfItems()));
    }

    ParsedTabURLs::Window *const memory
        = m_parsedTabURLs ? &m_parsedTabURLs->window(m_processIdentifier, windowID, window) : nullptr;
    if (memory) {
        // Shared, not copied.
        if (const QList<BrowserTabRow> *same = memory->sameRows(window, urls, titles, identifiers))
            return *same;
    }
    QList<BrowserTabRow> rows;
    rows.reserve(count);
    for (qsizetype tab = 1; tab <= count; ++tab) {
        const qsizetype place = tab - 1;
        std::optional<QString> tabID;
        if (identifiers) {
            const AppleEventDescriptor *idItem = identifiers->findItem(tab);
            tabID = memory && idItem ? identifierText(idItem, memory->identifier(place, *idItem))
                                     : identifierText(idItem);
        }
        const AppleEventDescriptor *urlItem = urls.findItem(tab);
        const AppleEventDescriptor *titleItem = titles.findItem(tab);
        std::optional<QUrl> parsed;
        if (urlItem)
            parsed = memory ? memory->url(place, *urlItem, *m_parsedTabURLs) : tabItemURL(*urlItem);
        std::optional<QString> title;
        if (titleItem)
            title = memory ? memory->title(place, *titleItem) : titleItem->textValue();
        if (!title || !parsed)
            throw BrowserAutomationError::invalidExternalRow(u"Apple event tab fields"_s);

        BrowserTabAddress address {.window = window,
            .tab = tab,
            .processIdentifier = m_processIdentifier,
            .windowID = windowID,
            .tabID = tabID};
        const bool hasValidIdentifiers = codes.hasIdentifiers
            ? (windowID && tabID && !windowID->isEmpty() && !tabID->isEmpty())
            : (!windowID && !tabID);
        if (m_processIdentifier <= 0 || !hasValidIdentifiers)
            throw BrowserAutomationError::invalidTabAddress(QString::number(window) + u',' + QString::number(tab));
        rows.append(
            BrowserTabRow {.address = std::move(address), .title = std::move(*title), .url = std::move(*parsed)});
    }
    // Only a window read whole is remembered: one that failed part way is read afresh next time.
    if (memory)
        memory->rememberRows(window, urls, titles, identifiers, rows);
    return rows;
}

QCoro::Task<> BrowserAppleEventClient::redirect(
    BrowserTabAddress address, QUrl expectedURL, QUrl newURL, CancellationToken token) const
{
    const BrowserAppleEventClient client = *this;
    const BrowserVocabulary codes = vocabulary(client.m_browser);
    const AppleEventDescriptor window = address.windowID
        ? identifierSpecifier(windowClass, *address.windowID, AppleEventDescriptor::null())
        : indexSpecifier(windowClass, address.window, AppleEventDescriptor::null());
    const AppleEventDescriptor tab = address.tabID ? identifierSpecifier(codes.tabClass, *address.tabID, window)
                                                   : indexSpecifier(codes.tabClass, address.tab, window);
    const AppleEventDescriptor url = propertySpecifier(codes.urlProperty, tab);

    const AppleEventDescriptor current
        = co_await client.send(getData, url, std::nullopt, std::nullopt, Operation::Redirect, token);
    const std::optional<QString> currentText = current.textValue();
    if (!currentText || currentText->isEmpty()) {
        logWarning(lcBrowserMonitoring(), "native event invalid result",
            {{"operation", "redirect"}, {"pid", client.m_processIdentifier},
                {"descriptorType", current.descriptorType()}});
        throw BrowserAutomationError::invalidExternalRow(u"Missing redirect tab URL"_s);
    }
    if (*currentText != urlText(expectedURL))
        throw BrowserAutomationError::tabNotFound(expectedURL);
    const AppleEventDescriptor ignored = co_await client.send(
        setData, url, AppleEventDescriptor::text(urlText(newURL)), std::nullopt, Operation::Redirect, token);
    Q_UNUSED(ignored);
}

} // namespace quorvane
