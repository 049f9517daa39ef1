/*
 * Carries one failure of the defaults store and renders it in two forms: a fixed code for programs
 * and a sentence for people. Both are derived from the case on demand; the code ignores the suite,
 * key and detail, while the sentence weaves them in.
 */
#include "user-defaults-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

UserDefaultsError::UserDefaultsError(Case errorCase, QString suite, QString key, QString detail)
    : m_case(errorCase)
    , m_suite(std::move(suite))
    , m_key(std::move(key))
    , m_detail(std::move(detail))
{
}

QString UserDefaultsError::code() const
{
    switch (m_case) {
    case Case::InvalidSuiteName:
        return u"invalid_suite_name"_s;
    case Case::CorruptDatabase:
        return u"corrupt_database"_s;
    case Case::CorruptValue:
        return u"corrupt_value"_s;
    case Case::WrongType:
        return u"wrong_type"_s;
    case Case::InvalidValue:
        return u"invalid_value"_s;
    case Case::WriteNotConfirmed:
        return u"write_not_confirmed"_s;
    case Case::StorageFailed:
        return u"storage_failed"_s;
    }
    Q_UNREACHABLE();
}

// Builds the sentence without its full stop, so the detail can go in between. `InvalidValue` for
// the key "volume" with the detail "not a number" gives: The setting "volume" cannot be saved (not
// a number).
QString UserDefaultsError::message() const
{
    QString sentence;
    switch (m_case) {
    case Case::InvalidSuiteName:
        sentence = u"The settings suite name \"%1\" cannot be used"_s.arg(m_suite);
        break;
    case Case::CorruptDatabase:
        sentence = u"The saved settings of \"%1\" are damaged and were left as they are"_s.arg(m_suite);
        break;
    case Case::CorruptValue:
        sentence = u"The saved setting \"%1\" is damaged and was left as it is"_s.arg(m_key);
        break;
    case Case::WrongType:
        sentence = u"The saved setting \"%1\" holds another kind of value"_s.arg(m_key);
        break;
    case Case::InvalidValue:
        sentence = u"The setting \"%1\" cannot be saved"_s.arg(m_key);
        break;
    case Case::WriteNotConfirmed:
        // Promises that the earlier value is still there, so this case fits only a write that has
        // been undone.
        sentence
            = u"The setting \"%1\" could not be confirmed after saving, so the earlier value was kept"_s.arg(m_key);
        break;
    case Case::StorageFailed:
        sentence = u"The settings of \"%1\" could not be read or saved"_s.arg(m_suite);
        break;
    }
    // The detail is appended rather than passed through `arg`, so a "%1" inside it stays as
    // written.
    if (!m_detail.isEmpty())
        sentence += u" ("_s + m_detail + u')';
    return sentence + u'.';
}

} // namespace quorvane
