#pragma once

#include "app-shell/updates/update-offer-presenter.h"

#include <QObject>
#include <QPointer>

class QMessageBox;

namespace quorvane {

/// Shows the engine's answers as small dialogs; a found release offers to open its download page in the browser.
/// Nothing is downloaded or run by the app itself.
class DesktopUpdateOfferPresenter final : public QObject, public UpdateOfferPresenter {
    Q_OBJECT
public:
    explicit DesktopUpdateOfferPresenter(QObject *parent = nullptr);
    ~DesktopUpdateOfferPresenter() override;

    void presentAvailableRelease(const ReleaseFeedEntry &release) override;
    void presentUpToDate() override;
    void presentCheckFailed(const QString &message) override;
    void bringOfferToFront() override;

private:
    void replaceDialog(QMessageBox *dialog);

    QPointer<QMessageBox> m_dialog;
};

} // namespace quorvane
