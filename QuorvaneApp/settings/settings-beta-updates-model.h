#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

class PopupExternalInteractions;

/// The beta-updates card: one switch, and the sheet that asks for the access word before joining. Turning the
/// switch on only opens the sheet; the switch turns on once the word was accepted. Turning it off leaves at once.
/// While the sheet is up the popup's external interaction count is raised, so Escape reaches the sheet. Main thread
/// only.
class SettingsBetaUpdatesModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the settings page")
    Q_PROPERTY(bool isEnrolled READ isEnrolled NOTIFY isEnrolledChanged FINAL)
    Q_PROPERTY(bool presentsEnrollmentSheet READ presentsEnrollmentSheet NOTIFY presentsEnrollmentSheetChanged FINAL)
    Q_PROPERTY(QString accessWord READ accessWord WRITE setAccessWord NOTIFY accessWordChanged FINAL)
    /// Empty while there is none.
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged FINAL)
    Q_PROPERTY(bool hasValidationMessage READ hasValidationMessage NOTIFY validationMessageChanged FINAL)
    /// The primary button's enablement; Return in the field submits regardless.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY accessWordChanged FINAL)
public:
    /// `enroll` tries the word as typed and answers whether it was accepted; `leave` leaves the channel. Both reach
    /// the update client through the settings page, which also reports the enrolment back through `setEnrolled`.
    SettingsBetaUpdatesModel(std::function<bool(const QString &)> enroll, std::function<void()> leave,
        PopupExternalInteractions *interaction, QObject *parent = nullptr);
    ~SettingsBetaUpdatesModel() override;

    [[nodiscard]] bool isEnrolled() const { return m_isEnrolled; }
    [[nodiscard]] bool presentsEnrollmentSheet() const { return m_presentsEnrollmentSheet; }
    [[nodiscard]] const QString &accessWord() const { return m_accessWord; }
    void setAccessWord(const QString &word);
    [[nodiscard]] const QString &validationMessage() const { return m_validationMessage; }
    [[nodiscard]] bool hasValidationMessage() const { return !m_validationMessage.isEmpty(); }
    [[nodiscard]] bool canSubmit() const { return !m_accessWord.trimmed().isEmpty(); }

    /// What the page knows of the enrolment.
    void setEnrolled(bool isEnrolled);

    /// The switch was flipped: on opens the sheet, off leaves the channel.
    Q_INVOKABLE void setSwitchOn(bool isOn);
    /// "Enable Beta Updates" or Return in the field.
    Q_INVOKABLE void submit();
    /// "Cancel", Escape, or any other way the sheet went away.
    Q_INVOKABLE void dismissSheet();

Q_SIGNALS:
    void isEnrolledChanged();
    void presentsEnrollmentSheetChanged();
    void accessWordChanged();
    void validationMessageChanged();

private:
    void setPresentsEnrollmentSheet(bool presents);
    void setValidationMessage(QString message);

    std::function<bool(const QString &)> m_enroll;
    std::function<void()> m_leave;
    QPointer<PopupExternalInteractions> m_interaction;
    bool m_isEnrolled = false;
    bool m_presentsEnrollmentSheet = false;
    QString m_accessWord;
    QString m_validationMessage;
};

} // namespace quorvane
