/*
 * Keeps the state behind the beta switch and its access-word sheet, and turns user actions into
 * calls to the two callbacks. submit() passes the word to m_enroll, then either closes the sheet
 * or leaves it open with a message. The setters ignore unchanged values, so signals fire only on
 * real changes.
 */
#include "settings/settings-beta-updates-model.h"

#include "popup-chrome/popup-external-interactions.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

SettingsBetaUpdatesModel::SettingsBetaUpdatesModel(std::function<bool(const QString &)> enroll,
    std::function<void()> leave, PopupExternalInteractions *interaction, QObject *parent)
    : QObject(parent)
    , m_enroll(std::move(enroll))
    , m_leave(std::move(leave))
    , m_interaction(interaction)
{
}

SettingsBetaUpdatesModel::~SettingsBetaUpdatesModel()
{
    // A sheet still up when the page goes must not leave the panel believing something covers it.
    if (m_presentsEnrollmentSheet && m_interaction)
        m_interaction->endExternalInteraction();
}

void SettingsBetaUpdatesModel::setAccessWord(const QString &word)
{
    if (word == m_accessWord)
        return;
    // Editing the word leaves the validation message standing; the next opening or dismissal
    // clears it.
    m_accessWord = word;
    Q_EMIT accessWordChanged();
}

void SettingsBetaUpdatesModel::setEnrolled(bool isEnrolled)
{
    if (isEnrolled == m_isEnrolled)
        return;
    m_isEnrolled = isEnrolled;
    Q_EMIT isEnrolledChanged();
}

void SettingsBetaUpdatesModel::setSwitchOn(bool isOn)
{
    assertMainThread();
    if (isOn) {
        // Cleared before the sheet opens, so it never appears with an earlier word or message.
        setAccessWord({});
        setValidationMessage({});
        setPresentsEnrollmentSheet(true);
        return;
    }
    if (m_leave)
        m_leave();
    // Applied without waiting for the page; a later report of the same state then changes nothing.
    setEnrolled(false);
    setAccessWord({});
    setValidationMessage({});
}

void SettingsBetaUpdatesModel::submit()
{
    assertMainThread();
    // Drops a submit that arrives after the sheet closed, when the word has already been cleared.
    if (!m_presentsEnrollmentSheet)
        return;
    // The word goes as typed: the client trims it.
    if (m_enroll && m_enroll(m_accessWord)) {
        setEnrolled(true);
        dismissSheet();
        return;
    }
    // Also reached when no enroll callback was given.
    setValidationMessage(u"That access word wasn’t recognized. Check it and try again."_s);
}

void SettingsBetaUpdatesModel::dismissSheet()
{
    assertMainThread();
    setPresentsEnrollmentSheet(false);
    setAccessWord({});
    setValidationMessage({});
}

void SettingsBetaUpdatesModel::setPresentsEnrollmentSheet(bool presents)
{
    // This guard keeps begin and end calls paired: dismissing a sheet that is already down must
    // not end the interaction a second time.
    if (presents == m_presentsEnrollmentSheet)
        return;
    m_presentsEnrollmentSheet = presents;
    if (m_interaction) {
        if (presents)
            m_interaction->beginExternalInteraction();
        else
            m_interaction->endExternalInteraction();
    }
    Q_EMIT presentsEnrollmentSheetChanged();
}

void SettingsBetaUpdatesModel::setValidationMessage(QString message)
{
    if (message == m_validationMessage)
        return;
    m_validationMessage = std::move(message);
    Q_EMIT validationMessageChanged();
}

} // namespace quorvane
