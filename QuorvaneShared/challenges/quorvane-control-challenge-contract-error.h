#pragma once

#include "foundation/error.h"

#include <QString>
#include <QStringList>

namespace quorvane {

/// A received challenge preset that breaks the version-1 contract. `path` names the place relative to the preset's
/// top level ("schedule.days", "targets.domains[]"); "[]" stands for any one element of an array.
class QuorvaneControlChallengeContractError final : public Error {
public:
    enum class Case { UnsupportedVersion, UnexpectedFields, InvalidValue };

    [[nodiscard]] static QuorvaneControlChallengeContractError unsupportedVersion(qint64 version);
    /// `fields` in plain string order.
    [[nodiscard]] static QuorvaneControlChallengeContractError unexpectedFields(QString path, QStringList fields);
    [[nodiscard]] static QuorvaneControlChallengeContractError invalidValue(QString path, QString reason);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] qint64 version() const { return m_version; }
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const QStringList &fields() const { return m_fields; }
    [[nodiscard]] const QString &reason() const { return m_reason; }
    [[nodiscard]] QString code() const override;
    /// "Invalid control challenge value at schedule.days: days must be unique." and the like.
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneControlChallengeContractError &a, const QuorvaneControlChallengeContractError &b)
    {
        return a.m_case == b.m_case && a.m_version == b.m_version && a.m_path == b.m_path && a.m_fields == b.m_fields
            && a.m_reason == b.m_reason;
    }

private:
    explicit QuorvaneControlChallengeContractError(Case errorCase)
        : m_case(errorCase)
    {
    }

    Case m_case;
    qint64 m_version = 0;
    QString m_path;
    QStringList m_fields;
    QString m_reason;
};

} // namespace quorvane
