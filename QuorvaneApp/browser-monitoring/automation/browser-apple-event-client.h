#pragma once

#include "apple-events/apple-event-descriptor.h"
#include "apple-events/apple-event-transport.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-monitoring/tabs/browser-tab-row.h"
#include "foundation/cancellation-token.h"
#include "foundation/clock.h"

#include <QHash>
#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

/// What the texts of listed tabs read to. Listings come every second and find mostly what the last one found: each
/// window's items are compared, place by place, with the same window's last listing, so that an unchanged tab costs
/// neither decoding nor parsing nor new strings; a URL seen elsewhere is still found by its bytes. It starts over when
/// full, which bounds what a long day of browsing leaves behind. Used on one thread only.
class ParsedTabURLs final {
public:
    /// What one window of one process listed last time, place by place.
    class Window final {
    public:
        /// The URL of the tab at 0-based `place`, as `ParsedTabURLs::parsed` reads it.
        [[nodiscard]] std::optional<QUrl> url(qsizetype place, const AppleEventDescriptor &item, ParsedTabURLs &all);
        /// The title or identifier at `place`, as the item's `textValue()`.
        [[nodiscard]] std::optional<QString> title(qsizetype place, const AppleEventDescriptor &item);
        [[nodiscard]] std::optional<QString> identifier(qsizetype place, const AppleEventDescriptor &item);
        /// The rows the window's last listing built, when it was at the same position and its lists were the same;
        /// none otherwise. Valid until the window is remembered again.
        [[nodiscard]] const QList<BrowserTabRow> *sameRows(qint64 position, const AppleEventDescriptor &urls,
            const AppleEventDescriptor &titles, const std::optional<AppleEventDescriptor> &identifiers) const;
        void rememberRows(qint64 position, const AppleEventDescriptor &urls, const AppleEventDescriptor &titles,
            const std::optional<AppleEventDescriptor> &identifiers, QList<BrowserTabRow> rows);

    private:
        /// A whole listing of the window, for the common case of a window that has not changed at all.
        struct Listing {
            qint64 position = 0;
            AppleEventDescriptor urls;
            AppleEventDescriptor titles;
            std::optional<AppleEventDescriptor> identifiers;
            QList<BrowserTabRow> rows;
        };

        template <class Value> struct Remembered {
            /// A copy of the item's bytes: the item may share the memory of the whole reply.
            QByteArray bytes;
            Value value;
        };
        template <class Value, class Read>
        static Value remembered(std::vector<Remembered<Value>> &places, qsizetype place,
            const AppleEventDescriptor &item, const Read &read);

        std::vector<Remembered<std::optional<QUrl>>> m_urls;
        std::vector<Remembered<std::optional<QString>>> m_titles;
        std::vector<Remembered<std::optional<QString>>> m_identifiers;
        std::optional<Listing> m_listing;
    };

    /// The URL a tab's URL item names: none unless it is text naming a valid URL with a scheme. Text is known by its
    /// bytes, so that a URL seen before costs neither decoding nor parsing.
    [[nodiscard]] std::optional<QUrl> parsed(const AppleEventDescriptor &item);
    /// The memory of a window, by its ID where the browser gives one, else by its position. The reference lasts until
    /// the next call.
    [[nodiscard]] Window &window(qint32 processIdentifier, const std::optional<QString> &windowID, qint64 position);
    /// The rows of the process's windows, in order, as one list: the list handed out last time when every window
    /// lists the same rows as then, so that an unchanged listing copies no row.
    [[nodiscard]] QList<BrowserTabRow> joinedRows(qint32 processIdentifier, std::vector<QList<BrowserTabRow>> windows);
    /// The rows of a browser's instances, in order, as one list: the list handed out last time when every instance
    /// lists the same rows as then, so that an unchanged scan copies no row and compares equal to the last one at
    /// once.
    [[nodiscard]] QList<BrowserTabRow> joinedInstanceRows(
        SupportedBrowser browser, std::vector<QList<BrowserTabRow>> instances);
    /// The windows' rows, in order, as one list.
    [[nodiscard]] static QList<BrowserTabRow> joined(const std::vector<QList<BrowserTabRow>> &windows);

private:
    struct JoinedRows {
        std::vector<QList<BrowserTabRow>> parts;
        QList<BrowserTabRow> rows;
    };
    template <class Key>
    [[nodiscard]] static QList<BrowserTabRow> rememberedJoin(
        std::map<Key, JoinedRows> &memory, const Key &key, std::vector<QList<BrowserTabRow>> parts);

    QHash<QByteArray, std::optional<QUrl>> m_parsed;
    std::map<std::pair<qint32, QString>, Window> m_windows;
    std::map<qint32, JoinedRows> m_joinedRows;
    std::map<SupportedBrowser, JoinedRows> m_joinedInstanceRows;
};

/// Talks to one running browser process through Apple events. Every event of one client must be answered before
/// its single deadline; once the deadline has passed, events fail at once without being sent. The client never
/// retries: make a fresh one, with a fresh deadline, for every operation.
///
/// The transport and the clock must outlive every operation started on the client; the client itself may go once
/// an operation has started. An operation that sends several events at once awaits every one of them before it ends,
/// even after a failure.
class BrowserAppleEventClient {
public:
    /// Labels the events in log lines.
    enum class Operation { WindowCount, WindowID, TabIDs, TabURLs, TabTitles, ActiveURL, Redirect, Frontmost };

    /// `deadline` is a moment of `clock.monotonicNow()`.
    BrowserAppleEventClient(AppleEventTransport &transport, const Clock &clock, qint32 processIdentifier,
        SupportedBrowser browser, TimeInterval deadline, std::shared_ptr<ParsedTabURLs> parsedTabURLs = {});
    /// A client whose deadline lies `seconds` from now. Listings parse tab URLs through `parsedTabURLs` when given,
    /// afresh otherwise.
    [[nodiscard]] static BrowserAppleEventClient withTimeout(AppleEventTransport &transport, const Clock &clock,
        qint32 processIdentifier, SupportedBrowser browser, TimeInterval seconds,
        std::shared_ptr<ParsedTabURLs> parsedTabURLs = {});

    /// This client, except that its events fail at once with -600 while the process is still starting and cannot
    /// take them yet, instead of waiting for it until the deadline.
    [[nodiscard]] BrowserAppleEventClient withoutWaitingForStart() const;

    [[nodiscard]] qint32 processIdentifier() const { return m_processIdentifier; }
    [[nodiscard]] SupportedBrowser browser() const { return m_browser; }
    [[nodiscard]] TimeInterval deadline() const { return m_deadline; }

    /// The number of windows, 0 or more. Throws `BrowserAutomationError`.
    [[nodiscard]] QCoro::Task<qint64> windowCount(CancellationToken token) const;
    /// Whether one of the browser's windows has the keyboard, as the browser itself tells.
    [[nodiscard]] QCoro::Task<bool> isFrontmost(CancellationToken token) const;
    /// The URL of the front tab of window 1, web or not; none without a window or with an empty URL.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> activeTabURL(CancellationToken token) const;
    /// Every tab of every window, window by window and tab by tab. Any failure ends the whole listing. Events go out
    /// ahead of the replies before them, yet replies are read in listing order: the failure reported and the lines
    /// logged are those of a listing that sent one event at a time.
    [[nodiscard]] QCoro::Task<QList<BrowserTabRow>> tabRows(CancellationToken token) const;
    /// Points the tab at `newURL` when it still shows exactly `expectedURL`; otherwise fails with `tabNotFound` and
    /// writes nothing.
    [[nodiscard]] QCoro::Task<> redirect(
        BrowserTabAddress address, QUrl expectedURL, QUrl newURL, CancellationToken token) const;

private:
    [[nodiscard]] QCoro::Task<AppleEventDescriptor> send(FourCharCode eventID, AppleEventDescriptor directObject,
        std::optional<AppleEventDescriptor> data, std::optional<FourCharCode> elementClass, Operation operation,
        CancellationToken token) const;
    /// Sends the event and hands back the browser's reply unread; it fails only when no reply comes.
    [[nodiscard]] QCoro::Task<AppleEventDescriptor> dispatch(FourCharCode eventID, AppleEventDescriptor directObject,
        std::optional<AppleEventDescriptor> data, std::optional<FourCharCode> elementClass,
        CancellationToken token) const;
    /// The result a reply carries, or the failure it reports.
    [[nodiscard]] AppleEventDescriptor replyResult(
        AppleEventDescriptor reply, FourCharCode eventID, Operation operation) const;
    /// The rows of one window's lists; throws when they do not make whole rows.
    [[nodiscard]] QList<BrowserTabRow> windowRows(qint64 window, const std::optional<QString> &windowID,
        const AppleEventDescriptor &urls, const AppleEventDescriptor &titles,
        const std::optional<AppleEventDescriptor> &identifiers) const;
    [[nodiscard]] QString identifierText(const AppleEventDescriptor *descriptor) const;
    /// The same, with the descriptor's text read already.
    [[nodiscard]] QString identifierText(const AppleEventDescriptor *descriptor, std::optional<QString> text) const;

    AppleEventTransport *m_transport;
    const Clock *m_clock;
    qint32 m_processIdentifier;
    SupportedBrowser m_browser;
    TimeInterval m_deadline;
    bool m_waitsForStartingProcess = true;
    // Shared, so that a listing may go on after the owner has let go of it.
    std::shared_ptr<ParsedTabURLs> m_parsedTabURLs;
};

[[nodiscard]] QString operationName(BrowserAppleEventClient::Operation operation);

} // namespace quorvane
