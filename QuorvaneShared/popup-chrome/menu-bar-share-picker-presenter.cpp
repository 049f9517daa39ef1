/*
 * Runs the popup's share picker and keeps the popup's external interaction held around it.
 * `present` takes the hold and shows the picker; `choose` or `dismiss` hides it again. Each of
 * them schedules a cleanup with a delay that suits the outcome, and `finish` gives the hold back
 * when that cleanup runs.
 */
#include "menu-bar-share-picker-presenter.h"

#include "popup-chrome/popup-chrome-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarSharePickerPresenter::MenuBarSharePickerPresenter(
    Scheduler &scheduler, std::function<bool(const QUrl &)> openUrl, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_openUrl(std::move(openUrl))
{
}

MenuBarSharePickerPresenter::~MenuBarSharePickerPresenter()
{
    // The pending cleanup captures `this`, so it must be cancelled here, and a hold still taken
    // must be returned.
    finish();
}

QList<MenuBarNativeMenuItem> MenuBarSharePickerPresenter::services() const
{
    return {
        {u"copy"_s, u"Copy link"_s, u"doc.on.doc"_s, std::nullopt},
        {u"mail"_s, u"Send by e-mail"_s, u"envelope"_s, std::nullopt},
        {u"browser"_s, u"Open in browser"_s, u"safari"_s, std::nullopt},
    };
}

int MenuBarSharePickerPresenter::present(const QString &item, PopupExternalInteractions *interaction)
{
    assertMainThread();
    // Must come before the new interaction is stored; otherwise the older one would be overwritten
    // and its begin never matched by an end.
    finish();
    m_interaction = interaction;
    if (interaction)
        interaction->beginExternalInteraction();
    m_item = item;
    // Raised before the signal, so listeners read the new id together with the shown flag.
    ++m_presentationId;
    m_isPickerShown = true;
    Q_EMIT pickerChanged();
    // When this runs out, only the hold ends: the picker stays shown and still accepts a choice.
    scheduleCleanup(unansweredHold);
    return m_presentationId;
}

void MenuBarSharePickerPresenter::choose(const QString &serviceId)
{
    assertMainThread();
    if (!m_isPickerShown)
        return;
    // Hiding first makes a second `choose` or a following `dismiss` return early, so each
    // presentation is answered once.
    hidePicker();
    if (serviceId == u"copy") {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_item);
    } else if (serviceId == u"mail") {
        if (!m_openUrl(mailUrl(m_item)))
            logWarning(lcPopupChrome(), "share_open_failed", {{"service", "mail"}});
    } else if (serviceId == u"browser") {
        const QUrl url(m_item);
        if (!m_openUrl(url))
            logWarning(lcPopupChrome(), "share_open_failed", {{"service", "browser"}, {"origin", logOrigin(url)}});
    } else {
        // An unknown id performs no action, so it gets the short hold of a dismissal.
        scheduleCleanup(dismissedHold);
        return;
    }
    scheduleCleanup(chosenHold);
}

void MenuBarSharePickerPresenter::dismiss()
{
    assertMainThread();
    if (!m_isPickerShown)
        return;
    hidePicker();
    scheduleCleanup(dismissedHold);
}

QUrl MenuBarSharePickerPresenter::mailUrl(const QString &item)
{
    QUrl url(u"mailto:"_s);
    QUrlQuery query;
    // Encoded before it is added, so that an '&' or '#' inside the link stays part of the body:
    // "a=1&b=2" goes in as "a%3D1%26b%3D2".
    query.addQueryItem(u"body"_s, QString::fromLatin1(QUrl::toPercentEncoding(item)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void MenuBarSharePickerPresenter::scheduleCleanup(TimeInterval seconds)
{
    m_cleanup = m_scheduler.runAfter(seconds, [this] { finish(); });
}

void MenuBarSharePickerPresenter::finish()
{
    m_cleanup.cancel();
    // The pointer is null when nothing is held or the interaction has been destroyed. Clearing it
    // afterwards keeps a repeated call from ending the same hold twice.
    if (m_interaction)
        m_interaction->endExternalInteraction();
    m_interaction = nullptr;
}

void MenuBarSharePickerPresenter::hidePicker()
{
    if (!m_isPickerShown)
        return;
    m_isPickerShown = false;
    Q_EMIT pickerChanged();
}

} // namespace quorvane
