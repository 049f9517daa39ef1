#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace quorvane {

/// What "quorvane-web" was asked to do by its command line.
struct WebServiceOptions {
    /// Serve on `port` (0 picks a free one) with the data in `dataDirectory`.
    struct Run {
        quint16 port = 0;
        QString dataDirectory {};
    };
    /// Print `text` and exit.
    struct Help {
        QString text {};
    };
    /// Print `message` and the usage line, and fail.
    struct Invalid {
        QString message {};
    };

    /// "quorvane/web" under the user's XDG data directory.
    [[nodiscard]] static QString defaultDataDirectory();
    /// `arguments` without the program name.
    [[nodiscard]] static std::variant<Run, Help, Invalid> parse(const QStringList &arguments);
    [[nodiscard]] static QString helpText();
};

} // namespace quorvane
