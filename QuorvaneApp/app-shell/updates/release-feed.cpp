/*
 * Turns the bytes of a release feed into at most one release to offer, and describes failures
 * through one error type. ReleaseFeed::parse() turns the JSON into entries with a readable version
 * and an https page; newestOffer() then picks the highest by the ordering of ReleaseVersion, which
 * it parses again from each entry's text. isAllowedFeedUrl() judges a feed address on its own,
 * without a network request. No state is kept between calls. A body that is not a feed throws,
 * while an entry that fails to decode is logged and skipped.
 */
#include "release-feed.h"

#include "app-shell/app-shell-logging.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"

#include <QHostAddress>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Accepts ASCII digits only, because toULongLong() alone would also take a sign or surrounding
// spaces. Leading zeros pass, so "01" equals "1".
std::optional<quint64> parseNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
    }
    // Digits alone can still overflow: above 18446744073709551615 the conversion fails. That
    // rejects a whole version when it happens in the core, but makes a pre-release identifier
    // compare as text.
    bool isNumber = false;
    const quint64 value = text.toULongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return value;
}

/// Numeric identifiers compare as numbers and before text ones; text ones compare by code points.
std::strong_ordering compareIdentifiers(const QString &a, const QString &b)
{
    const auto numberA = parseNumber(a);
    const auto numberB = parseNumber(b);
    if (numberA && numberB)
        return *numberA <=> *numberB;
    if (numberA)
        return std::strong_ordering::less;
    if (numberB)
        return std::strong_ordering::greater;
    // Text order goes character by character: "beta10" sorts before "beta2", while the separate
    // identifiers of "beta.2" and "beta.10" compare as 2 and 10.
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order <=> 0;
}

} // namespace

std::optional<ReleaseVersion> ReleaseVersion::parse(const QString &text)
{
    // Only the first dash separates the parts; later ones belong to the identifiers.
    // "1.5.0-beta-2.1" gives the numbers 1, 5, 0 and the identifiers "beta-2" and "1".
    const qsizetype dash = text.indexOf(u'-');
    const QString core = dash < 0 ? text : text.left(dash);
    ReleaseVersion version;
    version.m_text = text;
    // split() keeps empty parts, so an empty text, "1..2" and "1." all fail in parseNumber().
    for (const QString &part : core.split(u'.')) {
        const auto number = parseNumber(part);
        if (!number)
            return std::nullopt;
        version.m_numbers.append(*number);
    }
    // Tests the dash rather than the remaining text, so that "1.4.0-" yields one empty identifier
    // and is rejected instead of passing as the release 1.4.0.
    if (dash >= 0) {
        version.m_prerelease = text.mid(dash + 1).split(u'.');
        for (const QString &identifier : std::as_const(version.m_prerelease)) {
            if (identifier.isEmpty())
                return std::nullopt;
            for (const QChar character : identifier) {
                // isLetterOrNumber() is true for letters of any script; the bound of 128 narrows
                // it to ASCII.
                if (!(character.isLetterOrNumber() && character.unicode() < 128) && character != u'-')
                    return std::nullopt;
            }
        }
    }
    return version;
}

std::strong_ordering operator<=>(const ReleaseVersion &a, const ReleaseVersion &b)
{
    // Missing numbers count as zero, so "1.4" and "1.4.0" are equal even though their texts
    // differ.
    const qsizetype count = std::max(a.m_numbers.size(), b.m_numbers.size());
    for (qsizetype index = 0; index < count; ++index) {
        const quint64 left = index < a.m_numbers.size() ? a.m_numbers.at(index) : 0;
        const quint64 right = index < b.m_numbers.size() ? b.m_numbers.at(index) : 0;
        if (left != right)
            return left <=> right;
    }
    // With equal numbers, an empty identifier list marks the full release, which ranks above any
    // pre-release. Equal sizes here mean both lists are empty.
    if (a.m_prerelease.isEmpty() || b.m_prerelease.isEmpty())
        return b.m_prerelease.size() == a.m_prerelease.size() ? std::strong_ordering::equal
            : a.m_prerelease.isEmpty()                        ? std::strong_ordering::greater
                                                              : std::strong_ordering::less;
    const qsizetype identifiers = std::min(a.m_prerelease.size(), b.m_prerelease.size());
    for (qsizetype index = 0; index < identifiers; ++index) {
        const auto order = compareIdentifiers(a.m_prerelease.at(index), b.m_prerelease.at(index));
        if (order != 0)
            return order;
    }
    // When all shared identifiers match, the longer list is newer: "1.5.0-beta" sorts before
    // "1.5.0-beta.2".
    return a.m_prerelease.size() <=> b.m_prerelease.size();
}

ReleaseFeedError::ReleaseFeedError(Case errorCase, QString detail)
    : m_case(errorCase)
    , m_detail(std::move(detail))
{
}

ReleaseFeedError ReleaseFeedError::fromNetworkError(int networkError)
{
    const QString detail = QString::number(networkError);
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return ReleaseFeedError(Case::ServerNotFound, detail);
    // A transfer deadline ends the reply as cancelled; a cancellation of our own never reaches here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return ReleaseFeedError(Case::TimedOut, detail);
    case QNetworkReply::SslHandshakeFailedError:
        return ReleaseFeedError(Case::UntrustedServer, detail);
    // Everything not singled out above ends here, a refused connection for example; the number in
    // the detail still tells such errors apart.
    default:
        return ReleaseFeedError(Case::ConnectionFailed, detail);
    }
}

QString ReleaseFeedError::code() const
{
    switch (m_case) {
    case Case::InsecureFeed:
        return u"insecure_feed"_s;
    case Case::ServerNotFound:
        return u"server_not_found"_s;
    case Case::ConnectionFailed:
        return u"connection_failed"_s;
    case Case::TimedOut:
        return u"timed_out"_s;
    case Case::UntrustedServer:
        return u"untrusted_server"_s;
    case Case::UnexpectedStatus:
        return u"unexpected_status"_s;
    case Case::FeedTooLarge:
        return u"feed_too_large"_s;
    case Case::InvalidFeed:
        return u"invalid_feed"_s;
    }
    // The switch has no default, so a new Case needs its own branch here and in message(); falling
    // through to this point is undefined behaviour.
    Q_UNREACHABLE();
}

QString ReleaseFeedError::message() const
{
    switch (m_case) {
    case Case::InsecureFeed:
        return u"The update feed must be reached over a secure connection."_s;
    case Case::ServerNotFound:
        return u"Quorvane couldn’t find the update server. This computer may be offline: check its connection "
               u"and try again."_s;
    case Case::ConnectionFailed:
        return u"Quorvane couldn’t connect to the update server. Try again later."_s;
    case Case::TimedOut:
        return u"The update server didn’t answer in time. Check your connection and try again."_s;
    case Case::UntrustedServer:
        return u"Quorvane couldn’t verify the update server’s secure connection, so it didn’t check."_s;
    // These three share one text for the user; code() keeps them distinct.
    case Case::UnexpectedStatus:
    case Case::FeedTooLarge:
    case Case::InvalidFeed:
        return u"The update server sent an answer Quorvane couldn’t read. Try again later."_s;
    }
    Q_UNREACHABLE();
}

namespace ReleaseFeed {

QList<ReleaseFeedEntry> parse(const QByteArray &body)
{
    Json feed;
    try {
        feed = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        requireObject(feed);
    } catch (const Error &error) {
        throw ReleaseFeedError(ReleaseFeedError::Case::InvalidFeed, error.message());
    }
    if (presence(feed, "releases") != KeyPresence::Present || !feed.at("releases").is_array())
        throw ReleaseFeedError(ReleaseFeedError::Case::InvalidFeed, u"\"releases\" must be an array"_s);

    QList<ReleaseFeedEntry> entries;
    int index = 0;
    for (const Json &item : feed.at("releases")) {
        // Counts from 1 and before any check, so the logged index is the entry's position in the
        // feed, skipped ones included.
        ++index;
        try {
            requireObject(item);
            ReleaseFeedEntry entry;
            entry.version = decode<QString>(item, "version");
            entry.channel = decodeOptional<QString>(item, "channel").value_or(QString());
            // Strict mode leaves the URL invalid on malformed input instead of repairing it, and
            // the isValid() check below then drops the entry.
            entry.downloadPage = QUrl(decode<QString>(item, "downloadPage"), QUrl::StrictMode);
            if (!ReleaseVersion::parse(entry.version)) {
                logWarning(lcAppShell(), "release_entry_skipped", {{"index", index}, {"reason", "version"}});
                continue;
            }
            if (!entry.downloadPage.isValid() || entry.downloadPage.scheme() != u"https"_s
                || entry.downloadPage.host().isEmpty()) {
                logWarning(lcAppShell(), "release_entry_skipped", {{"index", index}, {"reason", "download_page"}});
                continue;
            }
            entries.append(entry);
        } catch (const DecodingError &error) {
            logWarning(lcAppShell(), "release_entry_skipped", {{"index", index}, {"reason", error.code()}});
        }
    }
    return entries;
}

std::optional<ReleaseFeedEntry> newestOffer(
    const QList<ReleaseFeedEntry> &entries, const ReleaseVersion &currentVersion, const QSet<QString> &allowedChannels)
{
    std::optional<ReleaseFeedEntry> newest;
    std::optional<ReleaseVersion> newestVersion;
    for (const ReleaseFeedEntry &entry : entries) {
        if (!entry.channel.isEmpty() && !allowedChannels.contains(entry.channel))
            continue;
        const auto version = ReleaseVersion::parse(entry.version);
        if (!version || *version <= currentVersion)
            continue;
        // The strict comparison keeps the earlier entry among equal versions. With 1.4.0 running,
        // a default-channel 1.4.1 and a 1.5.0-beta.2 in channel "beta", the result is 1.4.1 unless
        // "beta" is allowed.
        if (!newestVersion || *version > *newestVersion) {
            newest = entry;
            newestVersion = version;
        }
    }
    return newest;
}

bool isAllowedFeedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    if (url.scheme() != u"http"_s)
        return false;
    if (url.host() == u"localhost"_s)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace ReleaseFeed

} // namespace quorvane
