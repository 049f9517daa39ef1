#pragma once

#include "composer-steps/model/control-draft-model.h"

#include "control-model/draft/control-composer-step.h"
#include "control-model/quorvane-override-method.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

namespace quorvane {

/// The override methods as QML names them, for the reminder the override rows ask for.
namespace QuorvaneOverrideMethodsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::QuorvaneOverrideMethods)
QML_NAMED_ELEMENT(QuorvaneOverrideMethod)
} // namespace QuorvaneOverrideMethodsForeign

namespace MenuBarControlOptionKinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(MenuBarControlOptionKind)

/// Which settings a row carries under it.
enum class MenuBarControlOptionKind { Access, Override, Hardcore };
Q_ENUM_NS(MenuBarControlOptionKind)

} // namespace MenuBarControlOptionKinds

using MenuBarControlOptionKind = MenuBarControlOptionKinds::MenuBarControlOptionKind;

/// One choice card of the access, override or hardcore-mode step.
struct MenuBarControlOptionRow {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlOptionRow)
    Q_PROPERTY(quorvane::MenuBarControlOptionKinds::MenuBarControlOptionKind kind MEMBER kind CONSTANT FINAL)
    /// The access mode, override method or hardening the row stands for.
    Q_PROPERTY(int option MEMBER option CONSTANT FINAL)
    Q_PROPERTY(QString symbolName MEMBER symbolName CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
    Q_PROPERTY(bool showsRecommendedBadge MEMBER showsRecommendedBadge CONSTANT FINAL)
    Q_PROPERTY(bool adaptsSelectionToAppearance MEMBER adaptsSelectionToAppearance CONSTANT FINAL)
    /// The long wait's "Customize" card with its delay chips.
    Q_PROPERTY(bool showsDelayConfiguration MEMBER showsDelayConfiguration CONSTANT FINAL)
    /// The session and daily limits under "Allow some time".
    Q_PROPERTY(bool showsLimits MEMBER showsLimits CONSTANT FINAL)
    Q_PROPERTY(QString accessibleValue MEMBER accessibleValue CONSTANT FINAL)
    Q_PROPERTY(QString accessibleHint MEMBER accessibleHint CONSTANT FINAL)
    /// The value, then the hint when there is one.
    Q_PROPERTY(QString accessibleDescription MEMBER accessibleDescription CONSTANT FINAL)
public:
    MenuBarControlOptionKind kind = MenuBarControlOptionKind::Access;
    int option = 0;
    QString symbolName;
    QString title;
    QString detail;
    bool isSelected = false;
    bool showsRecommendedBadge = false;
    bool adaptsSelectionToAppearance = false;
    bool showsDelayConfiguration = false;
    bool showsLimits = false;
    /// "Selected" or "Not selected".
    QString accessibleValue;
    /// "Recommended option" for the recommended row.
    QString accessibleHint;
    QString accessibleDescription;

    friend bool operator==(const MenuBarControlOptionRow &, const MenuBarControlOptionRow &) = default;
};

/// The choice cards of the access, override and hardcore-mode steps over the composer's draft. Every action is one
/// whole-draft write; leaving the accountability partner for a wait or no way out asks for the reminder after the
/// write.
class MenuBarControlOptionRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel WRITE setDraftModel NOTIFY rowsChanged FINAL)
    /// The composer step shown, a `ControlComposerStep`: which of the three lists the page shows.
    Q_PROPERTY(int step MEMBER m_step NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool showsAccessOptions READ showsAccessOptions NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool showsOverrideOptions READ showsOverrideOptions NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool showsHardcoreOptions READ showsHardcoreOptions NOTIFY rowsChanged FINAL)
    /// The rows are the step's own editor, so the page shows no summary of its setting.
    Q_PROPERTY(bool replacesStepSummary READ replacesStepSummary NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarControlOptionRow> accessRows READ accessRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarControlOptionRow> overrideRows READ overrideRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarControlOptionRow> hardcoreRows READ hardcoreRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QString hardcoreIntroduction READ hardcoreIntroduction CONSTANT FINAL)
    Q_PROPERTY(QString delayLabel READ delayLabel CONSTANT FINAL)
    Q_PROPERTY(QString delayAccessibilityLabel READ delayAccessibilityLabel CONSTANT FINAL)
    Q_PROPERTY(QList<int> delayOptions READ delayOptions CONSTANT FINAL)
    Q_PROPERTY(int longWaitMinutes READ longWaitMinutes NOTIFY rowsChanged FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    void setDraftModel(ControlDraftModel *draft);
    /// The override methods offered, in order; the composer passes the offered methods.
    void setUnlockOptions(QList<QuorvaneOverrideMethod> options);

    [[nodiscard]] bool showsAccessOptions() const;
    [[nodiscard]] bool showsOverrideOptions() const;
    [[nodiscard]] bool showsHardcoreOptions() const;
    [[nodiscard]] bool replacesStepSummary() const
    {
        return showsAccessOptions() || showsOverrideOptions() || showsHardcoreOptions();
    }
    [[nodiscard]] QList<MenuBarControlOptionRow> accessRows() const;
    [[nodiscard]] QList<MenuBarControlOptionRow> overrideRows() const;
    [[nodiscard]] QList<MenuBarControlOptionRow> hardcoreRows() const;
    [[nodiscard]] static QString hardcoreIntroduction();
    [[nodiscard]] static QString delayLabel();
    [[nodiscard]] static QString delayAccessibilityLabel();
    /// 5, 10, 30, 60 and 120 minutes.
    [[nodiscard]] static QList<int> delayOptions();
    /// The long wait's minutes, 10 when the settings are not a timed wait.
    [[nodiscard]] int longWaitMinutes() const;
    /// "1h" for whole hours, else "90m".
    Q_INVOKABLE [[nodiscard]] static QString delayTitle(int minutes);

    /// A tap on `row`: its access mode, its override, or its hardening flipped.
    Q_INVOKABLE void activate(const quorvane::MenuBarControlOptionRow &row);
    /// Makes `method` the override with its default settings; asks for the reminder when it leaves the partner.
    void selectOverrideMethod(QuorvaneOverrideMethod method);
    /// The long wait's delay chips: stores a long wait of `minutes`.
    Q_INVOKABLE void chooseLongWaitMinutes(int minutes);

Q_SIGNALS:
    void rowsChanged();
    /// The partner code was left for `method`; the reminder may put it back through `restorePartnerCode`.
    void accountabilityReminderRequested(quorvane::QuorvaneOverrideMethods::QuorvaneOverrideMethod method);

private:
    QPointer<ControlDraftModel> m_draft;
    QMetaObject::Connection m_draftConnection;
    QList<QuorvaneOverrideMethod> m_unlockOptions = offeredOverrideMethods();
    int m_step = -1;
};

} // namespace quorvane
