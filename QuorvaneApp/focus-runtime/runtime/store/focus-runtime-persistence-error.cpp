/*
 * Gives each refusal reason a code and a readable sentence.
 */
#include "focus-runtime-persistence-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString FocusRuntimePersistenceError::code() const
{
    switch (m_case) {
    case Case::RecoveryRequired:
        return u"recovery_required"_s;
    case Case::SaveNotConfirmed:
        return u"save_not_confirmed"_s;
    }
    // Every case returns above; without a default label, compilers can warn when a new case is
    // missing here.
    Q_UNREACHABLE();
}

QString FocusRuntimePersistenceError::message() const
{
    switch (m_case) {
    case Case::RecoveryRequired:
        return u"Saved controls couldn’t be read."_s;
    case Case::SaveNotConfirmed:
        return u"Controls couldn’t be saved. Try again."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
