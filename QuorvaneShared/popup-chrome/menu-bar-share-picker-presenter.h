#pragma once

#include "popup-chrome/menu-bar-native-menu.h"
#include "popup-chrome/popup-external-interactions.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

/// The one share picker of the popup: a menu under the share button that copies a link, mails it or opens it in
/// the browser. While it is up, and for a short while after (0.2 s after a dismissal, 1 s after a choice, 3 s when
/// no answer comes), it holds one unit of the popup's external interactions; a newer share ends the older hold
/// first, so it never holds two.
class MenuBarSharePickerPresenter final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(bool isPickerShown READ isPickerShown NOTIFY pickerChanged FINAL)
    /// Which presentation the picker belongs to; each share button shows the picker only for its own.
    Q_PROPERTY(int presentationId READ presentationId NOTIFY pickerChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> services READ services CONSTANT FINAL)
    Q_PROPERTY(double pickerWidth READ pickerWidth CONSTANT FINAL)
    Q_PROPERTY(double pickerHeight READ pickerHeight CONSTANT FINAL)
public:
    static constexpr TimeInterval unansweredHold = 3.0;
    static constexpr TimeInterval chosenHold = 1.0;
    static constexpr TimeInterval dismissedHold = 0.2;

    /// `openUrl` hands a URL to the desktop (the browser, the mail program); answers whether it was taken.
    MenuBarSharePickerPresenter(
        Scheduler &scheduler, std::function<bool(const QUrl &)> openUrl, QObject *parent = nullptr);
    ~MenuBarSharePickerPresenter() override;

    [[nodiscard]] bool isPickerShown() const { return m_isPickerShown; }
    [[nodiscard]] int presentationId() const { return m_presentationId; }
    [[nodiscard]] QList<MenuBarNativeMenuItem> services() const;
    [[nodiscard]] double pickerWidth() const { return 220.0; }
    [[nodiscard]] double pickerHeight() const { return MenuBarNativeMenu::contentHeight(services().size()); }
    [[nodiscard]] bool isHolding() const { return !m_interaction.isNull(); }

    /// Shows the picker for `item` and holds `interaction` open; answers the presentation's id.
    Q_INVOKABLE int present(const QString &item, quorvane::PopupExternalInteractions *interaction);
    /// The user chose a service of the picker.
    Q_INVOKABLE void choose(const QString &serviceId);
    /// The picker went away without a choice.
    Q_INVOKABLE void dismiss();

    /// "mailto:" with the link as the message body.
    [[nodiscard]] static QUrl mailUrl(const QString &item);

Q_SIGNALS:
    void pickerChanged();

private:
    void scheduleCleanup(TimeInterval seconds);
    void finish();
    void hidePicker();

    Scheduler &m_scheduler;
    std::function<bool(const QUrl &)> m_openUrl;
    QPointer<PopupExternalInteractions> m_interaction;
    ScheduledCall m_cleanup;
    QString m_item;
    bool m_isPickerShown = false;
    int m_presentationId = 0;
};

} // namespace quorvane
