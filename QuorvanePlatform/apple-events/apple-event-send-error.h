#pragma once

#include "foundation/error.h"

#include <QString>

namespace quorvane {

/// An event that got no reply. `number()` is the error number that callers report and tell failures apart by.
class AppleEventSendError final : public Error {
public:
    enum class Case {
        /// No process with that id runs, or it serves no events (-600).
        ProcessNotFound,
        /// The process went away or closed the connection before it replied (-609).
        ConnectionInvalid,
        /// No reply before the time allowed (-1712).
        TimedOut,
        /// The reply could not be read (-1702).
        CorruptReply,
    };

    explicit AppleEventSendError(Case errorCase, QString detail = {});

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] int number() const;
    /// Technical text for logs: never shown, never holding page contents.
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const AppleEventSendError &a, const AppleEventSendError &b) { return a.m_case == b.m_case; }

private:
    Case m_case;
    QString m_detail;
};

/// The error number of `AppleEventSendError::Case::ProcessNotFound`, which callers also report for a browser that
/// is gone before any event is sent.
inline constexpr int processNotFoundErrorNumber = -600;

} // namespace quorvane
