/*
 * Turns an import failure and the import's running state into the texts and the single button of
 * the error tray. Whether the failure can be retried decides if the button closes the tray or
 * starts the import again, and the import's running signal refreshes the button meanwhile.
 */
#include "challenges/menu-bar-control-challenge-import-error-tray-model.h"

#include "challenges/control-challenge-import.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlChallengeImportErrorTrayModel::MenuBarControlChallengeImportErrorTrayModel(
    ControlChallengeImport &import, QObject *parent)
    : QObject(parent)
    , m_import(&import)
{
    connect(&import, &ControlChallengeImport::isRunningChanged, this,
        &MenuBarControlChallengeImportErrorTrayModel::stateChanged);
}

void MenuBarControlChallengeImportErrorTrayModel::setFailure(MacControlChallengeImportFailure failure)
{
    assertMainThread();
    if (m_failure == failure)
        return;
    // Compared before the move below replaces the old failure. The button's properties notify
    // through stateChanged, so failureChanged alone would leave a stale title when the retry flag
    // flips.
    const bool actionChanges = m_failure.canRetry != failure.canRetry;
    m_failure = std::move(failure);
    Q_EMIT failureChanged();
    if (actionChanges)
        Q_EMIT stateChanged();
}

QString MenuBarControlChallengeImportErrorTrayModel::title() const
{
    return u"Challenge couldn\u2019t load."_s;
}

QString MenuBarControlChallengeImportErrorTrayModel::headerSymbol() const
{
    return u"person.2.slash"_s;
}

QString MenuBarControlChallengeImportErrorTrayModel::closeName() const
{
    return u"Close"_s;
}

QString MenuBarControlChallengeImportErrorTrayModel::actionTitle() const
{
    if (!m_failure.canRetry)
        return u"Close"_s;
    return isRetrying() ? u"Trying again\u2026"_s : u"Try again"_s;
}

bool MenuBarControlChallengeImportErrorTrayModel::isRetrying() const
{
    // A failure that can't be retried never counts as retrying, so its Close button stays enabled
    // even while an import runs.
    return m_failure.canRetry && m_import && m_import->isRunning();
}

void MenuBarControlChallengeImportErrorTrayModel::performAction()
{
    assertMainThread();
    if (!m_failure.canRetry) {
        Q_EMIT closeRequested();
        return;
    }
    if (m_import)
        m_import->retry();
}

} // namespace quorvane
