#pragma once

#include "foundation/error.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <compare>
#include <optional>

namespace quorvane {

/// A release number: dot-separated decimal numbers, optionally followed by "-" and dot-separated pre-release
/// identifiers ("1.4.0", "1.5.0-beta.2"). A pre-release sorts before the release it leads to.
class ReleaseVersion {
public:
    [[nodiscard]] static std::optional<ReleaseVersion> parse(const QString &text);

    [[nodiscard]] const QString &text() const { return m_text; }

    friend std::strong_ordering operator<=>(const ReleaseVersion &a, const ReleaseVersion &b);
    friend bool operator==(const ReleaseVersion &a, const ReleaseVersion &b) { return (a <=> b) == 0; }

private:
    QString m_text;
    QList<quint64> m_numbers;
    QStringList m_prerelease;
};

/// One release the feed offers.
struct ReleaseFeedEntry {
    QString version;
    /// Empty for the default channel.
    QString channel;
    /// The page the user downloads the release from; always https.
    QUrl downloadPage;

    friend bool operator==(const ReleaseFeedEntry &, const ReleaseFeedEntry &) = default;
};

/// Why a release feed could not be checked.
class ReleaseFeedError final : public Error {
public:
    enum class Case {
        /// The feed address is not https (plain http is allowed on loopback only).
        InsecureFeed,
        /// The server's name could not be looked up: this computer is offline, or the name is wrong.
        ServerNotFound,
        /// The server could not be reached or the transfer failed.
        ConnectionFailed,
        /// The server did not answer within the request's deadline.
        TimedOut,
        /// The server's certificate could not be trusted.
        UntrustedServer,
        /// The server answered with a status other than 200.
        UnexpectedStatus,
        /// The answer is larger than a feed can be.
        FeedTooLarge,
        /// The answer is not a release feed.
        InvalidFeed,
    };

    ReleaseFeedError(Case errorCase, QString detail = {});
    /// The error of a transfer that ended without an answer, by the network error it ended with; `detail` keeps
    /// that error's number.
    [[nodiscard]] static ReleaseFeedError fromNetworkError(int networkError);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    QString m_detail;
};

/// The release feed: a JSON object whose "releases" array lists objects with "version", "downloadPage" (an https
/// address) and an optional "channel" (absent for the default channel). Entries with an unreadable version or an
/// address that is not https are left out; a feed that is not such an object throws `InvalidFeed`.
namespace ReleaseFeed {

inline constexpr qint64 largestFeedBytes = 1024 * 1024;

[[nodiscard]] QList<ReleaseFeedEntry> parse(const QByteArray &body);
/// The newest entry newer than `currentVersion` in the default channel or one of `allowedChannels`.
[[nodiscard]] std::optional<ReleaseFeedEntry> newestOffer(
    const QList<ReleaseFeedEntry> &entries, const ReleaseVersion &currentVersion, const QSet<QString> &allowedChannels);
/// https anywhere; http only to a loopback host.
[[nodiscard]] bool isAllowedFeedUrl(const QUrl &url);

} // namespace ReleaseFeed

} // namespace quorvane
