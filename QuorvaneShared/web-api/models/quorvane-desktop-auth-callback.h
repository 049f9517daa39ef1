#pragma once

#include "foundation/raw-value-enum.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

/// What a browser sign-in reports back through the app URL "quorvane://auth/account?result=…&state=…".
struct QuorvaneDesktopAuthCallback {
    enum class Result { AuthError, Success, Unavailable };

    std::optional<QString> state {};
    Result result = Result::Unavailable;

    /// No value unless the scheme is exactly "quorvane", the host exactly "auth", the decoded path "/account" (one
    /// trailing "/" allowed) and the first query item named "result" holds one of the result texts.
    [[nodiscard]] static std::optional<QuorvaneDesktopAuthCallback> parse(const QString &url);
    /// The scheme and host of a `QUrl` are already lower-cased, so prefer the text form where it is at hand.
    [[nodiscard]] static std::optional<QuorvaneDesktopAuthCallback> parse(const QUrl &url);

    friend bool operator==(const QuorvaneDesktopAuthCallback &, const QuorvaneDesktopAuthCallback &) = default;
};

template <> struct RawValueTable<QuorvaneDesktopAuthCallback::Result> {
    using Result = QuorvaneDesktopAuthCallback::Result;
    static constexpr std::array entries {std::pair {Result::AuthError, std::u16string_view(u"auth_error")},
        std::pair {Result::Success, std::u16string_view(u"success")},
        std::pair {Result::Unavailable, std::u16string_view(u"unavailable")}};
};

} // namespace quorvane
