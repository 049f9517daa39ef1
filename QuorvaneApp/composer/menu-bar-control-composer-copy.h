/*
 * Offers the composer's fixed texts and the delete hold time to QML as a singleton's properties,
 * and to C++ as static functions that need no instance. Each property reads through the static
 * function of the same name, so both sides get the same value.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The fixed words of the composer's chrome: its buttons and confirmations.
class MenuBarControlComposerCopy final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString discardTitle READ discardTitle CONSTANT FINAL)
    Q_PROPERTY(QString discardMessage READ discardMessage CONSTANT FINAL)
    Q_PROPERTY(QString keepEditing READ keepEditing CONSTANT FINAL)
    Q_PROPERTY(QString discard READ discard CONSTANT FINAL)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT FINAL)
    Q_PROPERTY(QString deleteControl READ deleteControl CONSTANT FINAL)
    Q_PROPERTY(QString holdToDelete READ holdToDelete CONSTANT FINAL)
    Q_PROPERTY(QString dontDelete READ dontDelete CONSTANT FINAL)
    Q_PROPERTY(QString deleteButton READ deleteButton CONSTANT FINAL)
    Q_PROPERTY(QString back READ back CONSTANT FINAL)
    Q_PROPERTY(QString editSchedule READ editSchedule CONSTANT FINAL)
    Q_PROPERTY(QString partnerInviteAlternative READ partnerInviteAlternative CONSTANT FINAL)
    Q_PROPERTY(double deleteHoldDuration READ deleteHoldDuration CONSTANT FINAL)
public:
    using QObject::QObject;

    // The properties are declared CONSTANT, so QML bindings do not read them again. A text that
    // could change while the app runs, for example with a language switch, would need a notify
    // signal instead.
    [[nodiscard]] static QString discardTitle();
    [[nodiscard]] static QString discardMessage();
    [[nodiscard]] static QString keepEditing();
    [[nodiscard]] static QString discard();
    [[nodiscard]] static QString deleteTitle();
    [[nodiscard]] static QString deleteMessage();
    [[nodiscard]] static QString deleteControl();
    [[nodiscard]] static QString holdToDelete();
    [[nodiscard]] static QString dontDelete();
    [[nodiscard]] static QString deleteButton();
    [[nodiscard]] static QString back();
    [[nodiscard]] static QString editSchedule();
    // A new text needs three matching pieces: the property above, this declaration and its
    // definition in the source file.
    [[nodiscard]] static QString partnerInviteAlternative();
    /// Seconds the delete button is held.
    [[nodiscard]] static double deleteHoldDuration() { return 3.0; }
};

} // namespace quorvane
