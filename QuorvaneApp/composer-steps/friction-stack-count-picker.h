#pragma once

#include "composer-steps/model/control-draft-model.h"

#include "control-model/quorvane-control-friction-configuration.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

/// The frictions as QML names them, for the rows and cards that switch and set one.
namespace QuorvaneControlFrictionPresetsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::QuorvaneControlFrictionPresets)
QML_NAMED_ELEMENT(QuorvaneControlFrictionPreset)
} // namespace QuorvaneControlFrictionPresetsForeign

/// The symbol of a friction wherever the step editors show one.
[[nodiscard]] QString frictionSymbolName(QuorvaneControlFrictionPreset preset);

/// The words of a friction's inline settings.
struct FrictionSettingsTexts {
    Q_GADGET
    QML_VALUE_TYPE(frictionSettingsTexts)
    Q_PROPERTY(QString breaths MEMBER breaths CONSTANT FINAL)
    Q_PROPERTY(QString delay MEMBER delay CONSTANT FINAL)
    Q_PROPERTY(QString delaySuffix MEMBER delaySuffix CONSTANT FINAL)
    Q_PROPERTY(QString increase MEMBER increase CONSTANT FINAL)
public:
    QString breaths;
    QString delay;
    QString delaySuffix;
    QString increase;

    [[nodiscard]] static FrictionSettingsTexts make();
    friend bool operator==(const FrictionSettingsTexts &, const FrictionSettingsTexts &) = default;
};

/// One friction the picker offers.
struct FrictionStackRow {
    Q_GADGET
    QML_VALUE_TYPE(frictionStackRow)
    Q_PROPERTY(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option MEMBER option CONSTANT FINAL)
    Q_PROPERTY(QString symbolName MEMBER symbolName CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
    /// A "Customize" card under the row: only for a selected wait or breath.
    Q_PROPERTY(bool showsCustomize MEMBER showsCustomize CONSTANT FINAL)
    Q_PROPERTY(QString customizeAccessibleName MEMBER customizeAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString previewAccessibleName MEMBER previewAccessibleName CONSTANT FINAL)
    /// The first configuration of the friction, or its default: what the card edits.
    Q_PROPERTY(bool isBreath MEMBER isBreath CONSTANT FINAL)
    Q_PROPERTY(int waitSeconds MEMBER waitSeconds CONSTANT FINAL)
    Q_PROPERTY(int breathCount MEMBER breathCount CONSTANT FINAL)
    Q_PROPERTY(bool increasesOverTime MEMBER increasesOverTime CONSTANT FINAL)
public:
    QuorvaneControlFrictionPreset option = QuorvaneControlFrictionPreset::ShortWait;
    QString symbolName;
    QString title;
    QString detail;
    bool isSelected = false;
    bool showsCustomize = false;
    QString customizeAccessibleName;
    QString previewAccessibleName;
    bool isBreath = false;
    int waitSeconds = 0;
    int breathCount = 1;
    bool increasesOverTime = false;

    friend bool operator==(const FrictionStackRow &, const FrictionStackRow &) = default;
};

/// The friction step: how many frictions are stacked before each session (0 to 5) and the pool they are drawn
/// from, one configuration per friction switched on. Every change is written into the draft at once.
class FrictionStackCountPicker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY pickerChanged FINAL)
    Q_PROPERTY(QList<quorvane::FrictionStackRow> rows READ rows NOTIFY pickerChanged FINAL)
    /// The list is dimmed and takes no clicks while nothing is stacked.
    Q_PROPERTY(bool isListEnabled READ isListEnabled NOTIFY pickerChanged FINAL)
    Q_PROPERTY(bool showsRequirement READ showsRequirement NOTIFY pickerChanged FINAL)
    Q_PROPERTY(QString requirementMessage READ requirementMessage CONSTANT FINAL)
    Q_PROPERTY(QList<int> waitSecondOptions READ waitSecondOptions CONSTANT FINAL)
    Q_PROPERTY(QList<int> breathCountOptions READ breathCountOptions CONSTANT FINAL)
    Q_PROPERTY(QString difficultyTitle READ difficultyTitle CONSTANT FINAL)
    /// "Off" while nothing is stacked, else empty (the count shows).
    Q_PROPERTY(QString difficultyValueLabel READ difficultyValueLabel NOTIFY pickerChanged FINAL)
    Q_PROPERTY(QString difficultySuffix READ difficultySuffix NOTIFY pickerChanged FINAL)
    Q_PROPERTY(QList<int> difficultyOptions READ difficultyOptions CONSTANT FINAL)
    Q_PROPERTY(quorvane::FrictionSettingsTexts settingsTexts READ settingsTexts CONSTANT FINAL)
public:
    static constexpr int maximumCount = 5;
    using PreviewAddress = std::function<std::optional<QUrl>(QuorvaneControlFrictionPreset)>;
    using OpenUrl = std::function<bool(const QUrl &)>;

    FrictionStackCountPicker(
        ControlDraftModel *draft, PreviewAddress previewAddress, OpenUrl openUrl, QObject *parent = nullptr);

    /// The offered frictions, minigame first.
    [[nodiscard]] static QList<QuorvaneControlFrictionPreset> offeredOptions();
    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    [[nodiscard]] int count() const;
    [[nodiscard]] QList<QuorvaneControlFrictionConfiguration> configurations() const;
    [[nodiscard]] QList<FrictionStackRow> rows() const;
    [[nodiscard]] bool isListEnabled() const { return count() > 0; }
    [[nodiscard]] bool showsRequirement() const;
    [[nodiscard]] static QString requirementMessage();
    [[nodiscard]] static QList<int> waitSecondOptions();
    [[nodiscard]] static QList<int> breathCountOptions();
    [[nodiscard]] static QString difficultyTitle();
    [[nodiscard]] QString difficultyValueLabel() const;
    [[nodiscard]] QString difficultySuffix() const;
    [[nodiscard]] static QList<int> difficultyOptions();
    [[nodiscard]] static FrictionSettingsTexts settingsTexts() { return FrictionSettingsTexts::make(); }

    /// Stored within 0 to 5.
    Q_INVOKABLE void setCount(int count);
    /// Switches a friction on, appended to the pool, or off, every one of it.
    Q_INVOKABLE void setOption(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, bool isOn);
    /// A click on the row's body.
    Q_INVOKABLE void toggleOption(quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option);
    Q_INVOKABLE void openPreview(quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option);
    /// The "Customize" card's writes: they change the friction's first configuration, and nothing once the
    /// friction was switched off.
    Q_INVOKABLE void setWaitSeconds(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, int seconds);
    Q_INVOKABLE void setIncreasesOverTime(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, bool increases);
    Q_INVOKABLE void setBreathCount(
        quorvane::QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset option, int count);

Q_SIGNALS:
    void pickerChanged();

private:
    void writeConfigurations(const QList<QuorvaneControlFrictionConfiguration> &configurations);
    void replaceFirst(QuorvaneControlFrictionPreset option,
        const std::function<QuorvaneControlFrictionConfiguration(const QuorvaneControlFrictionConfiguration &)> &change);

    QPointer<ControlDraftModel> m_draft;
    PreviewAddress m_previewAddress;
    OpenUrl m_openUrl;
};

} // namespace quorvane
