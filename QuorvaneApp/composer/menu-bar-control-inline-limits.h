#pragma once

#include "composer-steps/model/control-draft-model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// The session and daily limits in minutes: the "Allowance settings" card under the "Allow some time" choice, shown
/// while some time is allowed, and the allowance block of the session and daily limit steps, with its own words. A
/// limit the draft does not hold yet reads as its default (5 and 30 minutes) without being stored; a session is
/// never longer than the day allows.
class MenuBarControlInlineLimits final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(bool isShown READ isShown NOTIFY limitsChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT FINAL)
    Q_PROPERTY(QString sessionTitle READ sessionTitle CONSTANT FINAL)
    Q_PROPERTY(QString dailyTitle READ dailyTitle CONSTANT FINAL)
    Q_PROPERTY(QString suffix READ suffix CONSTANT FINAL)
    Q_PROPERTY(QString blockSessionTitle READ blockSessionTitle CONSTANT FINAL)
    Q_PROPERTY(QString blockSessionDetail READ blockSessionDetail CONSTANT FINAL)
    Q_PROPERTY(QString blockDailyTitle READ blockDailyTitle CONSTANT FINAL)
    Q_PROPERTY(QString blockDailyDetail READ blockDailyDetail CONSTANT FINAL)
    Q_PROPERTY(QString blockNote READ blockNote CONSTANT FINAL)
    Q_PROPERTY(int sessionMinutes READ sessionMinutes NOTIFY limitsChanged FINAL)
    Q_PROPERTY(int dailyMinutes READ dailyMinutes NOTIFY limitsChanged FINAL)
    Q_PROPERTY(QList<int> sessionOptions READ sessionOptions CONSTANT FINAL)
    Q_PROPERTY(QList<int> dailyOptions READ dailyOptions NOTIFY limitsChanged FINAL)
public:
    explicit MenuBarControlInlineLimits(ControlDraftModel *draft, QObject *parent = nullptr);

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] static QString accessibleName();
    [[nodiscard]] static QString sessionTitle();
    [[nodiscard]] static QString dailyTitle();
    [[nodiscard]] static QString suffix();
    [[nodiscard]] static QString blockSessionTitle();
    [[nodiscard]] static QString blockSessionDetail();
    [[nodiscard]] static QString blockDailyTitle();
    [[nodiscard]] static QString blockDailyDetail();
    [[nodiscard]] static QString blockNote();
    [[nodiscard]] int sessionMinutes() const;
    [[nodiscard]] int dailyMinutes() const;
    [[nodiscard]] static QList<int> sessionOptions();
    /// Never below the session limit the draft holds.
    [[nodiscard]] QList<int> dailyOptions() const;

    Q_INVOKABLE void setSessionLimit(int minutes);
    Q_INVOKABLE void setDailyLimit(int minutes);

Q_SIGNALS:
    void limitsChanged();

private:
    QPointer<ControlDraftModel> m_draft;
};

} // namespace quorvane
