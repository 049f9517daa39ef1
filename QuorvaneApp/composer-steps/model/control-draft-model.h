#pragma once

#include "control-model/draft/control-draft.h"

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The one live copy of the draft a composer edits. The composer, its step editors and the trays it opens over the
/// popup all write through this object, so a change made anywhere is seen everywhere at once; a tray holds it by a
/// guarded pointer and does nothing once the composer that owned it is gone.
class ControlDraftModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY draftChanged FINAL)
public:
    explicit ControlDraftModel(ControlDraft draft, QObject *parent = nullptr);

    [[nodiscard]] const ControlDraft &draft() const { return m_draft; }
    /// The one writer: a draft equal to the current one changes nothing and emits nothing.
    void setDraft(ControlDraft draft);

    [[nodiscard]] QString name() const { return m_draft.name; }
    void setName(const QString &name);

    /// Stores the session limit and, when the daily limit is set below it, raises that limit in the same write, so
    /// nobody ever sees a session longer than the day allows.
    Q_INVOKABLE void setSessionLimit(int minutes);
    /// Stores the daily limit and, when the session limit is set above it, lowers that limit in the same write.
    Q_INVOKABLE void setDailyLimit(int minutes);
    Q_INVOKABLE void setHardenEditing(bool isOn);
    Q_INVOKABLE void setHardenQuitting(bool isOn);
    /// The accountability partner's code as the override again, with its settings.
    Q_INVOKABLE void restorePartnerCode();

Q_SIGNALS:
    /// After every change; `previous` is the draft before it.
    void draftChanged(const quorvane::ControlDraft &previous);

private:
    ControlDraft m_draft;
};

} // namespace quorvane
