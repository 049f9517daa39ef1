#pragma once

#include "foundation/error.h"

#include <QHashFunctions>

namespace quorvane {

/// Why websites typed into a control's quick add were refused.
class MacQuickAddError final : public Error {
public:
    enum class Case {
        /// Not a plausible domain, or the product's own website or one of its subdomains.
        InvalidWebsite
    };

    explicit MacQuickAddError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const MacQuickAddError &a, const MacQuickAddError &b) { return a.m_case == b.m_case; }
    friend size_t qHash(const MacQuickAddError &error, size_t seed = 0)
    {
        return QT_PREPEND_NAMESPACE(qHash)(static_cast<int>(error.m_case), seed);
    }

private:
    Case m_case;
};

} // namespace quorvane
