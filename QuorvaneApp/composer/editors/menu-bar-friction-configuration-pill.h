#pragma once

#include "composer-steps/model/control-draft-model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// Sizes and words of the expanded choice card and the friction configuration pill.
class MenuBarFrictionConfigurationPillStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(double cardCornerRadius READ cardCornerRadius CONSTANT FINAL)
    Q_PROPERTY(double badgeSide READ badgeSide CONSTANT FINAL)
    Q_PROPERTY(QString breathsLabel READ breathsLabel CONSTANT FINAL)
    Q_PROPERTY(QString delayLabel READ delayLabel CONSTANT FINAL)
    Q_PROPERTY(QString secondsSuffix READ secondsSuffix CONSTANT FINAL)
    Q_PROPERTY(QString increaseLabel READ increaseLabel CONSTANT FINAL)
    Q_PROPERTY(QList<int> breathPresets READ breathPresets CONSTANT FINAL)
    Q_PROPERTY(QList<int> waitPresets READ waitPresets CONSTANT FINAL)
public:
    explicit MenuBarFrictionConfigurationPillStyles(QObject *parent = nullptr);

    [[nodiscard]] static double cardPadding() { return 14; }
    [[nodiscard]] static double cardCornerRadius() { return 18; }
    [[nodiscard]] static double badgeSide() { return 32; }
    [[nodiscard]] static QString breathsLabel();
    [[nodiscard]] static QString delayLabel();
    [[nodiscard]] static QString secondsSuffix();
    [[nodiscard]] static QString increaseLabel();
    /// 1, 3, 5 and 10 breaths.
    [[nodiscard]] static QList<int> breathPresets();
    /// 10, 15, 30 and 60 seconds.
    [[nodiscard]] static QList<int> waitPresets();
};

/// The settings of one friction of the draft, as its configuration pill edits them: the breaths of a mindful
/// breath, else the delay and whether it grows. Each write replaces that one configuration in the draft.
class MenuBarFrictionConfigurationPillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel WRITE setDraftModel NOTIFY changed FINAL)
    /// Which of the draft's friction configurations the pill edits.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed FINAL)
    Q_PROPERTY(bool isPresent READ isPresent NOTIFY changed FINAL)
    Q_PROPERTY(bool hasBreathCount READ hasBreathCount NOTIFY changed FINAL)
    Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY changed FINAL)
    Q_PROPERTY(int breathCount READ breathCount NOTIFY changed FINAL)
    Q_PROPERTY(bool increasesOverTime READ increasesOverTime NOTIFY changed FINAL)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY changed FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    void setDraftModel(ControlDraftModel *draft);
    [[nodiscard]] int index() const { return m_index; }
    void setIndex(int index);

    [[nodiscard]] bool isPresent() const { return configuration().has_value(); }
    [[nodiscard]] bool hasBreathCount() const;
    [[nodiscard]] int waitSeconds() const;
    [[nodiscard]] int breathCount() const;
    [[nodiscard]] bool increasesOverTime() const;
    /// The option's symbol: "wind" for a mindful breath, "timer" for the waits, and so on.
    [[nodiscard]] QString symbolName() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;

    Q_INVOKABLE void selectWaitSeconds(int seconds);
    Q_INVOKABLE void selectBreathCount(int count);
    /// The switch: writes the negation of the current flag.
    Q_INVOKABLE void toggleIncreasesOverTime();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] std::optional<QuorvaneControlFrictionConfiguration> configuration() const;
    void replace(const QuorvaneControlFrictionConfiguration &configuration);

    QPointer<ControlDraftModel> m_draft;
    int m_index = 0;
    QMetaObject::Connection m_draftConnection;
};

} // namespace quorvane
