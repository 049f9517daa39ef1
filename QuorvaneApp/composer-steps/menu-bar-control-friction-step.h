#pragma once

#include "friction-stack-count-picker.h"

#include "composer-steps/model/control-draft-model.h"

#include "control-model/quorvane-control-friction-configuration.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The configurations of the draft's pool that have settings (short wait, mindful breath, the legacy wait), in
/// pool order.
[[nodiscard]] QList<QuorvaneControlFrictionConfiguration> configurableFrictionConfigurations(const ControlDraft &draft);

/// One friction's settings card on the friction settings step.
struct MenuBarFrictionSettingsPill {
    Q_GADGET
    QML_VALUE_TYPE(menuBarFrictionSettingsPill)
    Q_PROPERTY(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option MEMBER option CONSTANT FINAL)
    Q_PROPERTY(QString symbolName MEMBER symbolName CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT FINAL)
    /// A breaths row instead of the delay row and switch.
    Q_PROPERTY(bool isBreath MEMBER isBreath CONSTANT FINAL)
    Q_PROPERTY(int waitSeconds MEMBER waitSeconds CONSTANT FINAL)
    Q_PROPERTY(int breathCount MEMBER breathCount CONSTANT FINAL)
    Q_PROPERTY(bool increasesOverTime MEMBER increasesOverTime CONSTANT FINAL)
public:
    QuorvaneControlFrictionPreset option = QuorvaneControlFrictionPreset::ShortWait;
    QString symbolName;
    QString title;
    QString detail;
    bool isBreath = false;
    int waitSeconds = 10;
    int breathCount = 1;
    bool increasesOverTime = false;

    friend bool operator==(const MenuBarFrictionSettingsPill &, const MenuBarFrictionSettingsPill &) = default;
};

/// The friction settings step: a card per configurable friction of the pool, each write stored at once.
class MenuBarControlFrictionSettingsStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(QList<quorvane::MenuBarFrictionSettingsPill> pills READ pills NOTIFY pillsChanged FINAL)
    Q_PROPERTY(QList<int> waitSecondOptions READ waitSecondOptions CONSTANT FINAL)
    Q_PROPERTY(QList<int> breathCountOptions READ breathCountOptions CONSTANT FINAL)
    Q_PROPERTY(quorvane::FrictionSettingsTexts settingsTexts READ settingsTexts CONSTANT FINAL)
public:
    explicit MenuBarControlFrictionSettingsStep(ControlDraftModel *draft, QObject *parent = nullptr);

    [[nodiscard]] QList<MenuBarFrictionSettingsPill> pills() const;
    [[nodiscard]] static QList<int> waitSecondOptions() { return FrictionStackCountPicker::waitSecondOptions(); }
    [[nodiscard]] static QList<int> breathCountOptions() { return FrictionStackCountPicker::breathCountOptions(); }
    [[nodiscard]] static FrictionSettingsTexts settingsTexts() { return FrictionSettingsTexts::make(); }

    /// A new wait keeps the friction's increase flag.
    Q_INVOKABLE void setWaitSeconds(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, int seconds);
    /// A new flag keeps the friction's wait (10 s for a breath).
    Q_INVOKABLE void setIncreasesOverTime(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, bool increases);
    Q_INVOKABLE void setBreathCount(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, int count);

Q_SIGNALS:
    void pillsChanged();

private:
    [[nodiscard]] std::optional<QuorvaneControlFrictionConfiguration> configuration(
        QuorvaneControlFrictionPreset option) const;
    void upsert(QuorvaneControlFrictionPreset option, const QuorvaneControlFrictionSettings &settings);

    QPointer<ControlDraftModel> m_draft;
};

} // namespace quorvane
