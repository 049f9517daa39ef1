#pragma once

#include "popup-chrome/popup-external-interactions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// One row of a popover menu.
struct MenuBarNativeMenuItem {
    Q_GADGET
    QML_VALUE_TYPE(menuBarNativeMenuItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString systemName MEMBER systemName CONSTANT FINAL)
    Q_PROPERTY(bool hasCheckmarkColumn READ hasCheckmarkColumn CONSTANT FINAL)
    Q_PROPERTY(bool isSelected READ isSelected CONSTANT FINAL)
    Q_PROPERTY(bool isTinted MEMBER isTinted CONSTANT FINAL)
public:
    /// Unique within one menu.
    QString id;
    /// Shown verbatim.
    QString title;
    QString systemName;
    /// None: no checkmark column. False: the column is kept, the mark hidden. True: the mark shows.
    std::optional<bool> selection;
    /// The current choice of a menu that marks it with a faint tint behind the row instead of a checkmark.
    bool isTinted = false;

    [[nodiscard]] bool hasCheckmarkColumn() const { return selection.has_value(); }
    [[nodiscard]] bool isSelected() const { return selection.value_or(false); }
    friend bool operator==(const MenuBarNativeMenuItem &, const MenuBarNativeMenuItem &) = default;
};

/// The popup's drop-down menu: a button that opens a popover of rows below itself. While the popover is open the
/// menu holds one unit of the popup's external interactions, so the panel stays open and Escape reaches the popover.
class MenuBarNativeMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::PopupExternalInteractions *interaction READ interaction WRITE setInteraction NOTIFY
            interactionChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> items READ items WRITE setItems NOTIFY itemsChanged FINAL)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged FINAL)
    Q_PROPERTY(bool hasDirectAction READ hasDirectAction WRITE setHasDirectAction NOTIFY hasDirectActionChanged FINAL)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged FINAL)
    /// The rows, width and height captured when the popover opened.
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> openItems READ openItems NOTIFY openChanged FINAL)
    Q_PROPERTY(double openWidth READ openWidth NOTIFY openChanged FINAL)
    Q_PROPERTY(double openHeight READ openHeight NOTIFY openChanged FINAL)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT FINAL)
    Q_PROPERTY(int verticalPadding READ verticalPadding CONSTANT FINAL)
public:
    explicit MenuBarNativeMenu(QObject *parent = nullptr);
    ~MenuBarNativeMenu() override;

    [[nodiscard]] PopupExternalInteractions *interaction() const { return m_interaction; }
    void setInteraction(PopupExternalInteractions *interaction);
    [[nodiscard]] const QList<MenuBarNativeMenuItem> &items() const { return m_items; }
    void setItems(const QList<MenuBarNativeMenuItem> &items);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] bool hasDirectAction() const { return m_hasDirectAction; }
    void setHasDirectAction(bool hasDirectAction);

    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    [[nodiscard]] const QList<MenuBarNativeMenuItem> &openItems() const { return m_openItems; }
    [[nodiscard]] double openWidth() const { return m_openWidth; }
    [[nodiscard]] double openHeight() const { return contentHeight(m_openItems.size()); }
    [[nodiscard]] int rowHeight() const { return 34; }
    [[nodiscard]] int verticalPadding() const { return 6; }

    /// The popover's height for `count` rows: 36 points a row, 1 a divider, 12 of padding.
    [[nodiscard]] static double contentHeight(qsizetype count);

    /// The button was clicked: runs the direct action, or opens the popover, or closes an open one.
    Q_INVOKABLE void toggle();
    /// The popover closed by itself (a click outside it, Escape).
    Q_INVOKABLE void popoverClosed();
    /// The user chose the row at `index` of the open popover.
    Q_INVOKABLE void select(int index);
    /// The button left the screen.
    Q_INVOKABLE void disappear();

Q_SIGNALS:
    void directActionTriggered();
    /// Emitted after the popover has closed and the interaction has been given back.
    void itemChosen(const QString &id);
    void interactionChanged();
    void itemsChanged();
    void widthChanged();
    void hasDirectActionChanged();
    void openChanged();

private:
    void setOpen(bool isOpen);
    void endExternalInteraction();

    QPointer<PopupExternalInteractions> m_interaction;
    QList<MenuBarNativeMenuItem> m_items;
    double m_width = 176.0;
    bool m_hasDirectAction = false;
    bool m_isOpen = false;
    bool m_hasExternalInteraction = false;
    QList<MenuBarNativeMenuItem> m_openItems;
    double m_openWidth = 0.0;
};

} // namespace quorvane
