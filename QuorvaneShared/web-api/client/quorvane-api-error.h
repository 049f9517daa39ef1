#pragma once

#include "foundation/error.h"
#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Every failure of the web API, whether the server answered it or the client found it. Callers act on `code()`,
/// compared exactly; `reason()` is the server's optional detail.
class QuorvaneAPIError final : public Error {
public:
    QuorvaneAPIError() = default;
    QuorvaneAPIError(QString code, QString message, std::optional<QString> reason = std::nullopt);

    [[nodiscard]] QString code() const override { return m_code; }
    [[nodiscard]] QString message() const override { return m_message; }
    [[nodiscard]] const std::optional<QString> &reason() const { return m_reason; }

    friend bool operator==(const QuorvaneAPIError &a, const QuorvaneAPIError &b)
    {
        return a.m_code == b.m_code && a.m_message == b.m_message && a.m_reason == b.m_reason;
    }

private:
    QString m_code;
    QString m_message;
    std::optional<QString> m_reason;
};

void to_json(Json &json, const QuorvaneAPIError &error);
void from_json(const Json &json, QuorvaneAPIError &error);

} // namespace quorvane
