#pragma once

#include "foundation/error.h"

namespace quorvane {

/// A request that got no HTTP answer: the network layer failed or the deadline passed.
class QuorvaneAccountAPITransportError final : public Error {
public:
    enum class Case { TimedOut, ConnectionFailed, SecureConnectionFailed, Other };

    /// `networkError` is the network layer's own error number, kept for logs.
    QuorvaneAccountAPITransportError(Case errorCase, int networkError);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] int networkError() const { return m_networkError; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    int m_networkError;
};

} // namespace quorvane
