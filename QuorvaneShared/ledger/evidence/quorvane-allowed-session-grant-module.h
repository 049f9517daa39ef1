#pragma once

#include "quorvane-allowed-session-evidence.h"

namespace quorvane {

class QuorvaneAllowedSessionGrantModule final {
public:
    QuorvaneAllowedSessionGrantModule() = delete;

    /// The list with every control's record of session `sessionID` stopped early at `moment`; same length and
    /// order. Calling it again later never moves a stop forward.
    [[nodiscard]] static QList<QuorvaneAllowedSessionEvidence> endSessionEarly(
        const QList<QuorvaneAllowedSessionEvidence> &evidence, const QUuid &sessionID, Date moment);
};

} // namespace quorvane
