/*
 * Builds the three kinds of contract error and turns them into a code and a readable text. A
 * factory sets the case through the private constructor and fills the members that case uses; the
 * others keep their defaults, so equality can compare all of them.
 */
#include "quorvane-control-challenge-contract-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneControlChallengeContractError QuorvaneControlChallengeContractError::unsupportedVersion(qint64 version)
{
    QuorvaneControlChallengeContractError error(Case::UnsupportedVersion);
    error.m_version = version;
    return error;
}

QuorvaneControlChallengeContractError QuorvaneControlChallengeContractError::unexpectedFields(
    QString path, QStringList fields)
{
    QuorvaneControlChallengeContractError error(Case::UnexpectedFields);
    error.m_path = std::move(path);
    error.m_fields = std::move(fields);
    return error;
}

QuorvaneControlChallengeContractError QuorvaneControlChallengeContractError::invalidValue(QString path, QString reason)
{
    QuorvaneControlChallengeContractError error(Case::InvalidValue);
    error.m_path = std::move(path);
    error.m_reason = std::move(reason);
    return error;
}

QString QuorvaneControlChallengeContractError::code() const
{
    switch (m_case) {
    case Case::UnsupportedVersion:
        return u"unsupported_version"_s;
    case Case::UnexpectedFields:
        return u"unexpected_fields"_s;
    case Case::InvalidValue:
        return u"invalid_value"_s;
    }
    // The switch has no default, so a compiler can warn when a new case is not handled.
    Q_UNREACHABLE();
}

QString QuorvaneControlChallengeContractError::message() const
{
    switch (m_case) {
    case Case::UnsupportedVersion:
        return u"Unsupported control challenge version: %1."_s.arg(m_version);
    case Case::UnexpectedFields:
        // Both values go into one `arg` call, so a "%2" inside the path is not taken for a
        // placeholder, as it would be with chained calls.
        return u"Unexpected field(s) at %1: %2."_s.arg(m_path, m_fields.join(u", "_s));
    case Case::InvalidValue:
        return u"Invalid control challenge value at %1: %2."_s.arg(m_path, m_reason);
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
