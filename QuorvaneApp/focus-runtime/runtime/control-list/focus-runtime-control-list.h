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

    /// Advanced by every change of the controls, so that what is built from the list can tell it is out of date
    /// without comparing the whole list.
    [[nodiscard]] quint64 revision() const { return m_revision; }

    /// The one way the list changes: the controls, the active control (taken as given, even one no longer listed)
    /// and the friction preference, replaced together, each announced once everything is in place. A preference
    /// that changes alone announces nothing: it is saved with the next change of the list.
    void commit(QList<Control> controls, std::optional<QUuid> activeControlID,
        std::optional<QuorvaneFrictionPreference> frictionPreference);
    /// Makes the control active, leaving the list as it is.
    void selectActiveControl(const QUuid &id);

Q_SIGNALS:
    void controlsChanged();
    void activeControlIDChanged();
    /// Follows every change that the saved snapshot holds.
    void persistedStateChanged();

private:
    QList<Control> m_controls;
    std::optional<QUuid> m_activeControlID;
    std::optional<QuorvaneFrictionPreference> m_frictionPreference;
    quint64 m_revision = 0;
};

} // namespace quorvane
