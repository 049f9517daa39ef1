#pragma once

#include "control-model/quorvane-control-friction-configuration.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

/// Whether a settings card under an option shows its content. The card either follows an expansion its owner
/// decides, or keeps its own, which starts collapsed each time the card is made.
class MenuBarControlConfigurationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The owner's expansion; while it is set the card's own is neither read nor changed.
    Q_PROPERTY(bool followsOwner READ followsOwner WRITE setFollowsOwner NOTIFY expansionChanged FINAL)
    Q_PROPERTY(bool ownerExpansion READ ownerExpansion WRITE setOwnerExpansion NOTIFY expansionChanged FINAL)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY expansionChanged FINAL)
    /// Degrees the disclosure chevron turns: down while expanded.
    Q_PROPERTY(double chevronRotation READ chevronRotation NOTIFY expansionChanged FINAL)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY expansionChanged FINAL)
    Q_PROPERTY(QString disclosureTitle READ disclosureTitle CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] bool followsOwner() const { return m_followsOwner; }
    void setFollowsOwner(bool follows);
    [[nodiscard]] bool ownerExpansion() const { return m_ownerExpansion; }
    void setOwnerExpansion(bool isExpanded);
    [[nodiscard]] bool isExpanded() const { return m_followsOwner ? m_ownerExpansion : m_isLocallyExpanded; }
    [[nodiscard]] double chevronRotation() const { return isExpanded() ? 90 : 0; }
    [[nodiscard]] QString accessibleValue() const;
    [[nodiscard]] static QString disclosureTitle();

    /// The "Customize" button: asks the owner to flip its expansion, or flips the card's own.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void expansionChanged();
    /// The owner's expansion should become `isExpanded`.
    void ownerExpansionRequested(bool isExpanded);

private:
    bool m_followsOwner = false;
    bool m_ownerExpansion = false;
    bool m_isLocallyExpanded = false;
};

/// One chip of a preset row.
struct MenuBarConfigurationPresetChip {
    Q_GADGET
    QML_VALUE_TYPE(menuBarConfigurationPresetChip)
    Q_PROPERTY(int value MEMBER value CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
public:
    int value = 0;
    QString title;
    /// The row's label, a comma and a blank, then the chip's title.
    QString accessibleName;
    bool isSelected = false;

    friend bool operator==(const MenuBarConfigurationPresetChip &, const MenuBarConfigurationPresetChip &) = default;
};

/// The chips of a labelled preset row: the presets, with a current value that is not one of them first, so a
/// stored value stays visible and selectable. A chip reads its number and `suffix`, or `valueTitle` of it.
[[nodiscard]] QList<MenuBarConfigurationPresetChip> presetChips(const QString &label, const QList<int> &values,
    int value, const QString &suffix, const std::function<QString(int)> &valueTitle = {});

/// Minutes as the delay chips read them: "1h" for whole hours, else "90m".
[[nodiscard]] QString minutesChipTitle(int minutes);

/// The chips of a preset row for QML: set the row's label, presets, current value and the unit after each number.
class MenuBarConfigurationPresetRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label MEMBER m_label NOTIFY chipsChanged FINAL)
    Q_PROPERTY(QList<int> values MEMBER m_values NOTIFY chipsChanged FINAL)
    Q_PROPERTY(int value MEMBER m_value NOTIFY chipsChanged FINAL)
    Q_PROPERTY(QString suffix MEMBER m_suffix NOTIFY chipsChanged FINAL)
    /// Chips read minutes as hours where they are whole ("1h"), else with "m".
    Q_PROPERTY(bool showsMinutes MEMBER m_showsMinutes NOTIFY chipsChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarConfigurationPresetChip> chips READ chips NOTIFY chipsChanged FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] QList<MenuBarConfigurationPresetChip> chips() const
    {
        return presetChips(m_label, m_values, m_value, m_suffix,
            m_showsMinutes ? std::function<QString(int)>(&minutesChipTitle) : std::function<QString(int)>());
    }

Q_SIGNALS:
    void chipsChanged();

private:
    QString m_label;
    QList<int> m_values;
    int m_value = 0;
    QString m_suffix;
    bool m_showsMinutes = false;
};

/// The writes behind one stacked friction's inline settings: each gives the whole new configuration.
namespace MenuBarInlineFrictionSettings {

/// The wait read for a configuration: its seconds, or 10 for a mindful breath.
[[nodiscard]] qint64 waitSeconds(const QuorvaneControlFrictionConfiguration &configuration);
/// One breath for a wait.
[[nodiscard]] qint64 breathCount(const QuorvaneControlFrictionConfiguration &configuration);
/// Only a wait with the flag set increases.
[[nodiscard]] bool increasesOverTime(const QuorvaneControlFrictionConfiguration &configuration);
/// The same option with a wait of `seconds`, keeping the increase flag (never for no friction).
[[nodiscard]] QuorvaneControlFrictionConfiguration withWait(
    const QuorvaneControlFrictionConfiguration &configuration, qint64 seconds);
/// A mindful breath of `count` breaths, whatever the option was.
[[nodiscard]] QuorvaneControlFrictionConfiguration withBreaths(qint64 count);
/// The same option and wait (10 s for a breath) with the increase flag `increases`.
[[nodiscard]] QuorvaneControlFrictionConfiguration withIncrease(
    const QuorvaneControlFrictionConfiguration &configuration, bool increases);

} // namespace MenuBarInlineFrictionSettings

} // namespace quorvane
