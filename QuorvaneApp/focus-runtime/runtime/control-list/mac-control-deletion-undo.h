#pragma once

#include "control-model/record/control.h"

#include "foundation/error.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// What the interface keeps after deleting a control, so that it can offer to put it back. Held in memory only.
struct MacControlDeletionUndo {
    /// Complete, as it was just before the deletion.
    Control control {};
    /// The account whose data was live at the deletion; none when no account's was.
    std::optional<QString> accountID {};
    /// The control was the active one before the deletion.
    bool wasActive = false;
    /// The active control right after the deletion.
    std::optional<QUuid> activeControlIDAfterDeletion {};

    friend bool operator==(const MacControlDeletionUndo &, const MacControlDeletionUndo &) = default;
};

/// Why a deleted control could not be put back. The caller words it for the user.
class MacControlDeletionUndoError final : public Error {
public:
    enum class Case {
        /// Another account's data is live now, or none is where one was.
        AccountChanged,
        /// The control is back already.
        AlreadyRestored
    };

    explicit MacControlDeletionUndoError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    /// A short technical phrase for logs; not shown to the user.
    [[nodiscard]] QString message() const override;

    friend bool operator==(const MacControlDeletionUndoError &a, const MacControlDeletionUndoError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

} // namespace quorvane
