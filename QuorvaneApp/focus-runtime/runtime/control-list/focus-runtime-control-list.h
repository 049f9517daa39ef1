#pragma once

#include "control-model/quorvane-friction-preference.h"
#include "control-model/record/control.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

namespace quorvane {

/// The user's controls, the one that is active, and the friction a new control starts from. Confined to the main
/// thread.
class FocusRuntimeControlList final : public QObject {
    Q_OBJECT

public:
    explicit FocusRuntimeControlList(QObject *parent = nullptr);

    [[nodiscard]] const QList<Control> &controls() const { return m_controls; }
    [[nodiscard]] std::optional<QUuid> activeControlID() const { return m_activeControlID; }
    /// The user's last friction choice.
    [[nodiscard]] const std::optional<QuorvaneFrictionPreference> &frictionPreference() const
    {
        return m_frictionPreference;
    }

    /// Also makes the first control active when none is; an active id that names a control no longer listed stays.
    void setControls(QList<Control> controls);
    void setActiveControlID(std::optional<QUuid> id);
    /// Announces nothing: the preference is saved with the next change of the list.
    void setFrictionPreference(std::optional<QuorvaneFrictionPreference> preference);

Q_SIGNALS:
    void controlsChanged();
    void activeControlIDChanged();
    /// Follows every change that the saved snapshot holds.
    void persistedStateChanged();

private:
    QList<Control> m_controls;
    std::optional<QUuid> m_activeControlID;
    std::optional<QuorvaneFrictionPreference> m_frictionPreference;
};

} // namespace quorvane
