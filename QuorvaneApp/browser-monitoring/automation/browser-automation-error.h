#pragma once

#include "foundation/error.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

/// A failure of browser automation. `message()` is the sentence shown to the user and depends on the case alone; the
/// payload texts are diagnostics for logs and telemetry.
class BrowserAutomationError final : public Error {
public:
    enum class Case {
        InvalidURL,
        InvalidExternalRow,
        InvalidTabAddress,
        TabNotFound,
        ScriptFailed,
        BrowserNotInstalled
    };

    struct TelemetryDetails {
        QString code;
        QString message;
        std::optional<int> number;

        friend bool operator==(const TelemetryDetails &, const TelemetryDetails &) = default;
    };

    /// The text the browser returned for a URL.
    [[nodiscard]] static BrowserAutomationError invalidURL(QString text);
    [[nodiscard]] static BrowserAutomationError invalidExternalRow(QString diagnostic);
    [[nodiscard]] static BrowserAutomationError invalidTabAddress(QString diagnostic);
    /// The URL the tab was expected to show.
    [[nodiscard]] static BrowserAutomationError tabNotFound(QUrl expectedURL);
    [[nodiscard]] static BrowserAutomationError scriptFailed(QString message, std::optional<int> number);
    [[nodiscard]] static BrowserAutomationError browserNotInstalled(QString diagnostic);

    [[nodiscard]] Case errorCase() const { return m_case; }
    /// The payload text; for `ScriptFailed` its message.
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const QUrl &expectedURL() const { return m_expectedURL; }
    /// The error number of `ScriptFailed`.
    [[nodiscard]] std::optional<int> number() const { return m_number; }

    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;
    [[nodiscard]] TelemetryDetails telemetryDetails() const;

    friend bool operator==(const BrowserAutomationError &a, const BrowserAutomationError &b)
    {
        return a.m_case == b.m_case && a.m_text == b.m_text && a.m_expectedURL == b.m_expectedURL
            && a.m_number == b.m_number;
    }

private:
    BrowserAutomationError(Case errorCase, QString text, QUrl expectedURL, std::optional<int> number);

    Case m_case;
    QString m_text;
    QUrl m_expectedURL;
    std::optional<int> m_number;
};

} // namespace quorvane
