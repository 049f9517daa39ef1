#pragma once

#include "menu-bar-control-scope-step.h"

#include "composer-steps/model/control-draft-model.h"

#include "control-model/record/control.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class FocusRuntime;
class Scheduler;

/// Adding websites to an existing control without the composer: the control's sites stay locked, new ones are
/// typed in the scope step, and Save stores them through the runtime. It never navigates; the popup follows its
/// signals.
class MenuBarControlQuickAddViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(quorvane::MenuBarControlScopeStep *scopeStep READ scopeStep CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString note READ note CONSTANT FINAL)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT FINAL)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged FINAL)
    /// Only once a site was added: the chosen sites differ from the control's.
    Q_PROPERTY(bool isSaveEnabled READ isSaveEnabled NOTIFY isSaveEnabledChanged FINAL)
public:
    /// `runtime` must outlive the page; `control` is the control as it was when the page opened.
    MenuBarControlQuickAddViewModel(
        FocusRuntime &runtime, Scheduler &scheduler, Control control, QObject *parent = nullptr);

    [[nodiscard]] MenuBarControlScopeStep *scopeStep() const { return m_scopeStep; }
    [[nodiscard]] const Control &control() const { return m_control; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString note();
    [[nodiscard]] static QString cancelTitle();
    [[nodiscard]] static QString saveTitle();
    [[nodiscard]] QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    [[nodiscard]] bool isSaveEnabled() const;
    /// The site list as the page edits it: domains joined by line feeds.
    [[nodiscard]] QString siteInput() const { return m_sites->draft().siteInput; }

    /// Each time the page is shown.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void cancel();
    /// Stores the chosen sites; a refusal stays on the page with its reason, the typed sites kept.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void errorMessageChanged();
    void isSaveEnabledChanged();
    void cancelled();
    /// After a successful save. `sitesChanged`: the stored sites differ from the opened control's, so the popup
    /// confirms the change.
    void saved(const quorvane::Control &control, bool sitesChanged);
    /// With `saved`: the control's identifier in upper-case text.
    void savedControlId(const QString &controlId, bool sitesChanged);

private:
    void setErrorMessage(std::optional<QString> message);

    FocusRuntime &m_runtime;
    Control m_control;
    ControlDraftModel *m_sites = nullptr;
    MenuBarControlScopeStep *m_scopeStep = nullptr;
    std::optional<QString> m_errorMessage;
};

} // namespace quorvane
