#pragma once

#include "control-draft-model.h"

#include "control-model/draft/control-composer-step.h"
#include "control-model/quorvane-override-method.h"

#include "foundation/calendar.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// The text that stands for a step whose editor is not on the page: what the step sets and the draft's value.
struct MenuBarControlStepSummary {
    QString title;
    QStringList lines;

    friend bool operator==(const MenuBarControlStepSummary &, const MenuBarControlStepSummary &) = default;
};

/// An override's title as the override choices name it.
[[nodiscard]] QString overrideChoiceTitle(QuorvaneOverrideMethod method);

/// The step's setting in words, for `draft` as it is now; empty for the name step, whose field is the whole editor.
[[nodiscard]] MenuBarControlStepSummary stepSummary(ControlComposerStep step, const ControlDraft &draft,
    const std::optional<QString> &partnerDisplayName, const Calendar &calendar);

/// The editor of one composer step over the composer's draft: which parts of the step the page shows, the two
/// name fields with their delayed focus, and the words of the step's current setting.
class MenuBarControlStepContent final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel CONSTANT FINAL)
    Q_PROPERTY(int step READ stepValue NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool showsLargeNameField READ showsLargeNameField NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool showsLabelledNameField READ showsLabelledNameField NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool showsHardcoreRow READ showsHardcoreRow NOTIFY stepChanged FINAL)
    /// The step's own editor on the page, a `StepEditor`.
    Q_PROPERTY(int editor READ editorValue NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool showsSummary READ showsSummary NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QList<QString> summaryLines READ summaryLines NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryAccessibleName READ summaryAccessibleName NOTIFY summaryChanged FINAL)
    /// Raised 0.15 s after a step with a name field is shown, so the cursor lands there once the step has settled.
    Q_PROPERTY(bool isNameFocused READ isNameFocused NOTIFY isNameFocusedChanged FINAL)
    Q_PROPERTY(QString largeNamePrompt READ largeNamePrompt CONSTANT FINAL)
    Q_PROPERTY(QString reviewNameLabel READ reviewNameLabel CONSTANT FINAL)
    Q_PROPERTY(QString reviewNamePlaceholder READ reviewNamePlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString nameAccessibleName READ nameAccessibleName CONSTANT FINAL)
public:
    /// The editors that stand for a step on the page; a step without one is told in words.
    enum class StepEditor { None, Scope, Schedule, Limits, Friction, FrictionSettings, UnlockSettings, Signature };
    Q_ENUM(StepEditor)

    static constexpr TimeInterval nameFocusDelay = 0.15;

    MenuBarControlStepContent(
        ControlDraftModel *draft, Scheduler &scheduler, Calendar calendar, QObject *parent = nullptr);

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    [[nodiscard]] ControlComposerStep step() const { return m_step; }
    [[nodiscard]] int stepValue() const { return static_cast<int>(m_step); }
    /// Shows another step (or the same one afresh): the name focus task restarts.
    void show(ControlComposerStep step);
    /// Shows `step` on its way off the page while the next step slides in: it never takes the keyboard.
    void showOutgoing(ControlComposerStep step);
    void setPartnerDisplayName(std::optional<QString> name);

    [[nodiscard]] bool showsLargeNameField() const { return m_step == ControlComposerStep::Name; }
    [[nodiscard]] bool showsLabelledNameField() const { return m_step == ControlComposerStep::Review; }
    [[nodiscard]] bool showsHardcoreRow() const { return m_step == ControlComposerStep::Access; }
    [[nodiscard]] static StepEditor editor(ControlComposerStep step);
    [[nodiscard]] int editorValue() const { return static_cast<int>(editor(m_step)); }
    [[nodiscard]] MenuBarControlStepSummary summary() const;
    /// Only where no editor of the step's own is on the page.
    [[nodiscard]] bool showsSummary() const
    {
        // The access step keeps its words above the limits until its choices have an editor of their own.
        return (editor(m_step) == StepEditor::None || m_step == ControlComposerStep::Access)
            && !summary().title.isEmpty();
    }
    [[nodiscard]] QString summaryTitle() const { return summary().title; }
    [[nodiscard]] QStringList summaryLines() const { return summary().lines; }
    [[nodiscard]] QString summaryAccessibleName() const;
    [[nodiscard]] bool isNameFocused() const { return m_isNameFocused; }

    [[nodiscard]] static QString largeNamePrompt();
    [[nodiscard]] static QString reviewNameLabel();
    [[nodiscard]] static QString reviewNamePlaceholder();
    [[nodiscard]] static QString nameAccessibleName();

Q_SIGNALS:
    void stepChanged();
    void summaryChanged();
    void isNameFocusedChanged();

private:
    void setNameFocused(bool isFocused);

    QPointer<ControlDraftModel> m_draft;
    Scheduler &m_scheduler;
    Calendar m_calendar;
    ControlComposerStep m_step = ControlComposerStep::Scope;
    std::optional<QString> m_partnerDisplayName;
    bool m_isNameFocused = false;
    ScheduledCall m_focusTask;
};

} // namespace quorvane
