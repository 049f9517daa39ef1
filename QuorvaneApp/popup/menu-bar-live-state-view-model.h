#pragma once

#include "popup/menu-bar-live-state-snapshot.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class FocusRuntime;
class MenuBarTicker;

/// The card at the top of the home page while the runtime does something that needs the user's attention (a
/// running allowed session, counted down to its end). It runs its once-a-second ticker only while the card is on
/// screen and a session is live, and rebuilds the card at every tick.
class MenuBarLiveStateViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup's view model")
    Q_PROPERTY(bool isShown READ isShown NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString stateId READ stateId NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QColor tint READ tint NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString valueText READ valueText NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(bool countsDown READ countsDown NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarPopupAction> actions READ actions NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(bool showsOpenControlsHint READ showsOpenControlsHint NOTIFY snapshotChanged FINAL)
    Q_PROPERTY(bool isTicking READ isTicking NOTIFY isTickingChanged FINAL)
    Q_PROPERTY(QString openControlsTitle READ openControlsTitle CONSTANT FINAL)
    Q_PROPERTY(double cardCornerRadius READ cardCornerRadius CONSTANT FINAL)
public:
    [[nodiscard]] static double cardCornerRadius() { return 26; }

    /// `runtime` may be null: the card then never shows.
    MenuBarLiveStateViewModel(
        FocusRuntime *runtime, const Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);

    [[nodiscard]] const std::optional<MenuBarLiveStateSnapshot> &snapshot() const { return m_snapshot; }
    [[nodiscard]] bool isShown() const { return m_snapshot.has_value(); }
    [[nodiscard]] QString stateId() const;
    [[nodiscard]] QString symbolName() const;
    [[nodiscard]] QColor tint() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QString detail() const;
    [[nodiscard]] bool countsDown() const;
    [[nodiscard]] QList<MenuBarPopupAction> actions() const;
    [[nodiscard]] bool showsOpenControlsHint() const;
    [[nodiscard]] bool isTicking() const;
    [[nodiscard]] static QString openControlsTitle();

    /// The card came on screen or left it.
    void setOnScreen(bool isOnScreen);
    /// The card's button at `index`.
    Q_INVOKABLE void runAction(int index);
    Q_INVOKABLE void openControls();

Q_SIGNALS:
    void snapshotChanged();
    void isTickingChanged();
    void openControlsRequested();

private:
    void updateTicker();
    void rebuild();
    void setSnapshot(std::optional<MenuBarLiveStateSnapshot> snapshot);

    QPointer<FocusRuntime> m_runtime;
    const Clock &m_clock;
    MenuBarTicker *m_ticker;
    bool m_isOnScreen = false;
    std::optional<MenuBarLiveStateSnapshot> m_snapshot;
};

} // namespace quorvane
