#pragma once

#include "controls/menu-bar-controls-list-rows.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQmlIntegration>

namespace quorvane {

class FocusRuntime;
class ViewTheme;

/// The controls list page: one card per control of the runtime, completed controls first, or the invitation to
/// create the first one. It changes nothing; the page's signals leave through the popup. It follows the runtime's
/// controls and looks again when a timed control reaches its end.
class MenuBarControlsListViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the popup's owner")
    Q_PROPERTY(quorvane::MenuBarControlsListRows *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged FINAL)
    /// Whether the latest change of the cards came from controls added, removed or reordered in the runtime: those
    /// glide into place, while a card that moves only because its control completed jumps.
    Q_PROPERTY(bool animatesCardChanges READ animatesCardChanges NOTIFY animatesCardChangesChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT FINAL)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT FINAL)
    Q_PROPERTY(QString newControlTitle READ newControlTitle CONSTANT FINAL)
    Q_PROPERTY(QString newControlSymbol READ newControlSymbol CONSTANT FINAL)
    Q_PROPERTY(QString openControlName READ openControlName CONSTANT FINAL)
    Q_PROPERTY(QString restartSymbol READ restartSymbol CONSTANT FINAL)
public:
    MenuBarControlsListViewModel(FocusRuntime &runtime, const Clock &clock, Scheduler &scheduler,
        const ViewTheme &theme, QLocale locale, QObject *parent = nullptr);

    [[nodiscard]] MenuBarControlsListRows *rows() const { return m_rows; }
    [[nodiscard]] bool isEmpty() const { return m_rows->rowCount() == 0; }
    [[nodiscard]] bool animatesCardChanges() const { return m_animatesCardChanges; }
    [[nodiscard]] QString emptyTitle() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QString newControlTitle() const;
    [[nodiscard]] QString newControlSymbol() const;
    [[nodiscard]] QString openControlName() const;
    [[nodiscard]] QString restartSymbol() const;

    /// Rebuilds the cards at the current time.
    void refresh();

Q_SIGNALS:
    void isEmptyChanged();
    void animatesCardChangesChanged();

private:
    void setAnimatesCardChanges(bool animates);

    QPointer<FocusRuntime> m_runtime;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    MenuBarControlsListRows *m_rows;
    ScheduledCall m_nextCompletion;
    /// The runtime's controls in their stored order, as last seen.
    QList<QUuid> m_storedIds;
    bool m_animatesCardChanges = false;
};

} // namespace quorvane
