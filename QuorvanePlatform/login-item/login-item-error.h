#pragma once

#include "foundation/error.h"

namespace quorvane {

/// A login item that could not be registered or unregistered.
class LoginItemError final : public Error {
public:
    enum class Case {
        /// The running application's path is unknown or cannot be written into a start-up entry.
        ApplicationNotFound,
        /// The folder of start-up entries cannot be created.
        DirectoryNotCreated,
        /// The start-up entry cannot be written.
        EntryNotWritten,
        /// The start-up entry cannot be removed.
        EntryNotRemoved,
        /// The system refused the change.
        Refused
    };

    explicit LoginItemError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const LoginItemError &a, const LoginItemError &b) { return a.m_case == b.m_case; }

private:
    Case m_case;
};

} // namespace quorvane
