#pragma once

#include "popup-chrome/menu-bar-native-menu.h"

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Which of a control's actions a menu offers; each present action becomes a row.
struct ControlActionMenuOptions {
    bool allowsEditing = false;
    bool canAddTargets = false;
    bool canRestart = false;
    /// The restart row's title; empty gives "Restart control".
    QString restartTitle;
    bool canDelete = false;
};

/// The menu of actions for one control (edit, add websites, restart, delete): builds the rows and the popover's
/// width from the actions the control allows, and turns a chosen row into that action's signal.
class MenuBarNativeActionMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allowsEditing READ allowsEditing WRITE setAllowsEditing NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool canAddTargets READ canAddTargets WRITE setCanAddTargets NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool canRestart READ canRestart WRITE setCanRestart NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString restartTitle READ restartTitle WRITE setRestartTitle NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool canDelete READ canDelete WRITE setCanDelete NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> items READ items NOTIFY optionsChanged FINAL)
    Q_PROPERTY(double width READ width NOTIFY optionsChanged FINAL)
public:
    explicit MenuBarNativeActionMenu(QObject *parent = nullptr);

    [[nodiscard]] static QList<MenuBarNativeMenuItem> menuItems(const ControlActionMenuOptions &options);
    /// 280 points when a restart or add-websites row is offered, else 176.
    [[nodiscard]] static double menuWidth(const ControlActionMenuOptions &options);

    [[nodiscard]] bool allowsEditing() const { return m_options.allowsEditing; }
    void setAllowsEditing(bool value);
    [[nodiscard]] bool canAddTargets() const { return m_options.canAddTargets; }
    void setCanAddTargets(bool value);
    [[nodiscard]] bool canRestart() const { return m_options.canRestart; }
    void setCanRestart(bool value);
    [[nodiscard]] const QString &restartTitle() const { return m_options.restartTitle; }
    void setRestartTitle(const QString &value);
    [[nodiscard]] bool canDelete() const { return m_options.canDelete; }
    void setCanDelete(bool value);
    [[nodiscard]] QList<MenuBarNativeMenuItem> items() const { return menuItems(m_options); }
    [[nodiscard]] double width() const { return menuWidth(m_options); }

    /// The button's name: the filled circle's, or the chrome ellipsis's.
    Q_INVOKABLE [[nodiscard]] QString accessibleName(bool isPrimaryFace) const;

    /// A row of this menu was chosen.
    Q_INVOKABLE void choose(const QString &id);

Q_SIGNALS:
    void editChosen();
    void addTargetsChosen();
    void restartChosen();
    void deleteChosen();
    void optionsChanged();

private:
    void update(bool &field, bool value);

    ControlActionMenuOptions m_options;
};

} // namespace quorvane
