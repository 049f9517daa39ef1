/*
 * Builds a message box for each answer and hands it to replaceDialog, which deletes the previous
 * box first, so at most one is up. The boxes have no parent and open without blocking: the caller
 * goes on at once, and the user's choice comes back through a signal. m_dialog is a QPointer that
 * turns null once a closed box deletes itself, which is how bringOfferToFront knows whether there
 * is a box to raise.
 */
#include "desktop-update-offer-presenter.h"

#include "app-shell/app-shell-logging.h"

#include "foundation/logging.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quorvane {

DesktopUpdateOfferPresenter::DesktopUpdateOfferPresenter(QObject *parent)
    : QObject(parent)
{
}

DesktopUpdateOfferPresenter::~DesktopUpdateOfferPresenter()
{
    // A box still open has no parent to delete it.
    delete m_dialog.data();
}

void DesktopUpdateOfferPresenter::replaceDialog(QMessageBox *dialog)
{
    delete m_dialog.data();
    m_dialog = dialog;
    // Closing the box frees it and so clears m_dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Quorvane"_s);
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

void DesktopUpdateOfferPresenter::presentAvailableRelease(const ReleaseFeedEntry &release)
{
    auto *dialog = new QMessageBox(QMessageBox::Information, u"Quorvane"_s,
        u"Quorvane %1 is available."_s.arg(release.version), QMessageBox::NoButton);
    dialog->setInformativeText(u"Open the download page to get the new version."_s);
    QPushButton *open = dialog->addButton(u"Open Download Page"_s, QMessageBox::AcceptRole);
    dialog->addButton(u"Later"_s, QMessageBox::RejectRole);
    // Copied for the handler, because the button is pressed after this call has returned and
    // `release` is only a reference.
    const QUrl page = release.downloadPage;
    connect(dialog, &QMessageBox::buttonClicked, dialog, [open, page](QAbstractButton *button) {
        if (button != open)
            return;
        if (!QDesktopServices::openUrl(page))
            logWarning(lcAppShell(), "download_page_not_opened", {{"origin", logOrigin(page)}});
    });
    replaceDialog(dialog);
}

void DesktopUpdateOfferPresenter::presentUpToDate()
{
    auto *dialog = new QMessageBox(QMessageBox::Information, u"Quorvane"_s, u"You’re up to date."_s, QMessageBox::Ok);
    dialog->setInformativeText(u"This is the newest version of Quorvane."_s);
    replaceDialog(dialog);
}

void DesktopUpdateOfferPresenter::presentCheckFailed(const QString &message)
{
    auto *dialog = new QMessageBox(
        QMessageBox::Warning, u"Quorvane"_s, u"Quorvane couldn’t check for updates."_s, QMessageBox::Ok);
    dialog->setInformativeText(message);
    replaceDialog(dialog);
}

void DesktopUpdateOfferPresenter::bringOfferToFront()
{
    if (!m_dialog)
        return;
    m_dialog->raise();
    m_dialog->activateWindow();
}

} // namespace quorvane
