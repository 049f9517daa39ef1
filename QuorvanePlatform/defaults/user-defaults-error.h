#pragma once

#include "foundation/error.h"

#include <QString>

namespace quorvane {

/// A failure of a defaults suite. `suite` and `key` name where (`key` is empty for failures of the whole suite);
/// `detail` is a short technical reason for logs.
class UserDefaultsError final : public Error {
public:
    enum class Case {
        /// The suite name is empty or could leave the defaults directory.
        InvalidSuiteName,
        /// The suite's file is not a sound defaults database; it was left untouched.
        CorruptDatabase,
        /// One stored value has an unknown type or cannot be decoded as its type; it was left untouched.
        CorruptValue,
        /// A typed read found a value of another type.
        WrongType,
        /// The value cannot be stored without loss (not a number, a dictionary that is not an object…).
        InvalidValue,
        /// The value read back after writing differed from the one written; the earlier value was kept.
        WriteNotConfirmed,
        /// The database or its directory failed; nothing was changed.
        StorageFailed,
    };

    UserDefaultsError(Case errorCase, QString suite, QString key, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] const QString &suite() const { return m_suite; }
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    QString m_suite;
    QString m_key;
    QString m_detail;
};

} // namespace quorvane
