#pragma once

#include "composer-steps/model/control-draft-model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The long wait of an override in minutes: the timed session's wait, else 10.
[[nodiscard]] qint64 unlockWaitMinutes(const ControlDraft &draft);
/// Makes the long wait of `minutes` the override, replacing any other override settings.
void setUnlockWaitMinutes(ControlDraft &draft, qint64 minutes);
/// "1h" for whole hours, else "90m".
[[nodiscard]] QString unlockDelayTitle(qint64 minutes);

/// The override settings step: the card of the draft's override, with a "Delay" row for the long wait.
class MenuBarControlUnlockSettingsStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(bool hasMethod READ hasMethod NOTIFY unlockChanged FINAL)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY unlockChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY unlockChanged FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY unlockChanged FINAL)
    /// Only the long wait has a setting.
    Q_PROPERTY(bool hasWaitMinutes READ hasWaitMinutes NOTIFY unlockChanged FINAL)
    Q_PROPERTY(int waitMinutes READ waitMinutes NOTIFY unlockChanged FINAL)
    Q_PROPERTY(QString delayLabel READ delayLabel CONSTANT FINAL)
    Q_PROPERTY(QList<int> waitMinuteOptions READ waitMinuteOptions CONSTANT FINAL)
    Q_PROPERTY(QList<QString> waitMinuteTitles READ waitMinuteTitles CONSTANT FINAL)
public:
    explicit MenuBarControlUnlockSettingsStep(ControlDraftModel *draft, QObject *parent = nullptr);

    [[nodiscard]] bool hasMethod() const;
    [[nodiscard]] QString symbolName() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;
    [[nodiscard]] bool hasWaitMinutes() const;
    [[nodiscard]] int waitMinutes() const;
    [[nodiscard]] static QString delayLabel();
    [[nodiscard]] static QList<int> waitMinuteOptions();
    [[nodiscard]] static QStringList waitMinuteTitles();

    Q_INVOKABLE void setWaitMinutes(int minutes);

Q_SIGNALS:
    void unlockChanged();

private:
    QPointer<ControlDraftModel> m_draft;
};

} // namespace quorvane
