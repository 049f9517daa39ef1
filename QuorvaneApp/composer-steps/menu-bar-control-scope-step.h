#pragma once

#include "composer-steps/model/control-draft-model.h"

#include "control-model/record/website-target.h"

#include "foundation/scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// One site shown by the scope step: a chosen site's chip, or a recent site's add button.
struct MenuBarScopeSite {
    Q_GADGET
    QML_VALUE_TYPE(menuBarScopeSite)
    Q_PROPERTY(QString domain MEMBER domain CONSTANT FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT FINAL)
    /// Locked sites have no remove button.
    Q_PROPERTY(bool isRemovable MEMBER isRemovable CONSTANT FINAL)
    /// "Remove " or "Add " and the display name.
    Q_PROPERTY(QString actionAccessibleName MEMBER actionAccessibleName CONSTANT FINAL)
public:
    QString domain;
    QString displayName;
    bool isRemovable = false;
    QString actionAccessibleName;

    friend bool operator==(const MenuBarScopeSite &, const MenuBarScopeSite &) = default;
};

/// The websites of a control: one domain typed at a time, the chosen sites as chips, and sites of earlier controls
/// to pick again. The list lives in the draft's site input, always written as the chosen domains joined by line
/// feeds; the step keeps only the entry, its refusal and the field's focus.
class MenuBarControlScopeStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer or quick add")
    Q_PROPERTY(QString pendingSite READ pendingSite WRITE setPendingSite NOTIFY pendingSiteChanged FINAL)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged FINAL)
    Q_PROPERTY(bool hasValidationMessage READ hasValidationMessage NOTIFY validationMessageChanged FINAL)
    Q_PROPERTY(bool isAddDisabled READ isAddDisabled NOTIFY pendingSiteChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarScopeSite> chips READ chips NOTIFY sitesChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarScopeSite> visibleRecentSites READ visibleRecentSites NOTIFY sitesChanged FINAL)
    Q_PROPERTY(bool isInputFocused READ isInputFocused WRITE setInputFocused NOTIFY isInputFocusedChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt CONSTANT FINAL)
    Q_PROPERTY(QString addTitle READ addTitle CONSTANT FINAL)
    Q_PROPERTY(QString addAccessibleName READ addAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString recentTitle READ recentTitle CONSTANT FINAL)
public:
    /// The pause before the field takes the cursor, so the step has settled first.
    static constexpr TimeInterval focusDelay = 0.12;

    /// `lockedDomains` cannot be removed here; `recentSites` are offered in their order.
    MenuBarControlScopeStep(ControlDraftModel *draft, QSet<QString> lockedDomains, QList<WebsiteTarget> recentSites,
        Scheduler &scheduler, QObject *parent = nullptr);

    /// The one site the entry names, or none (a comma or line feed means more than one).
    [[nodiscard]] static std::optional<WebsiteTarget> pendingWebsiteTarget(const QString &entry);

    [[nodiscard]] QString pendingSite() const { return m_pendingSite; }
    /// Every edit clears the refusal shown.
    void setPendingSite(const QString &text);
    [[nodiscard]] QString validationMessage() const { return m_validationMessage.value_or(QString()); }
    [[nodiscard]] bool hasValidationMessage() const { return m_validationMessage.has_value(); }
    [[nodiscard]] bool isAddDisabled() const;
    [[nodiscard]] QList<WebsiteTarget> chosenSites() const;
    [[nodiscard]] QList<MenuBarScopeSite> chips() const;
    [[nodiscard]] QList<MenuBarScopeSite> visibleRecentSites() const;
    [[nodiscard]] bool isInputFocused() const { return m_isInputFocused; }
    void setInputFocused(bool isFocused);

    [[nodiscard]] static QString prompt();
    [[nodiscard]] static QString addTitle();
    [[nodiscard]] static QString addAccessibleName();
    [[nodiscard]] static QString recentTitle();

    /// Each time the step comes on screen: the field takes the cursor a moment later.
    Q_INVOKABLE void appear();
    /// Return and the Add button: adds the entry, or shows why it cannot be added.
    Q_INVOKABLE void addPendingSite();
    Q_INVOKABLE void addRecentSite(const QString &domain);
    /// Removes every chosen site of that domain.
    Q_INVOKABLE void removeSite(const QString &domain);

Q_SIGNALS:
    void pendingSiteChanged();
    void validationMessageChanged();
    void sitesChanged();
    void isInputFocusedChanged();

private:
    void setValidationMessage(std::optional<QString> message);
    void writeSites(const QList<WebsiteTarget> &sites);

    QPointer<ControlDraftModel> m_draft;
    QSet<QString> m_lockedDomains;
    QList<WebsiteTarget> m_recentSites;
    Scheduler &m_scheduler;
    QString m_pendingSite;
    std::optional<QString> m_validationMessage;
    bool m_isInputFocused = false;
    ScheduledCall m_focusTask;
};

} // namespace quorvane
