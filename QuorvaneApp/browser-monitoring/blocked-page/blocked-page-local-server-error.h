#pragma once

#include "foundation/error.h"

#include <QString>

namespace quorvane {

/// Why the loopback endpoint for the blocked page is not listening.
class BlockedPageLocalServerError final : public Error {
public:
    enum class Case {
        /// The port could not be bound, most often because another program holds it.
        ListenFailed,
    };

    /// `detail` is the system's reason, for the log only.
    BlockedPageLocalServerError(Case errorCase, quint16 port, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const BlockedPageLocalServerError &a, const BlockedPageLocalServerError &b)
    {
        return a.m_case == b.m_case && a.m_port == b.m_port && a.m_detail == b.m_detail;
    }

private:
    Case m_case;
    quint16 m_port;
    QString m_detail;
};

} // namespace quorvane
