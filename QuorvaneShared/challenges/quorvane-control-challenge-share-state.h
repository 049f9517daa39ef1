#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

/// The challenge of one challenge tray: the created challenge to share, or the text to show in its place. Made
/// afresh for every presentation of the tray; nothing is kept beyond it.
class QuorvaneControlChallengeShareState final : public QObject {
    Q_OBJECT
public:
    using MakeChallenge = std::function<QCoro::Task<QuorvaneControlChallengePreview>()>;

    explicit QuorvaneControlChallengeShareState(
        std::optional<QuorvaneControlChallengePreview> challenge = std::nullopt, QObject *parent = nullptr);

    [[nodiscard]] const std::optional<QuorvaneControlChallengePreview> &challenge() const { return m_challenge; }
    /// None while there is no failure to show.
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    /// Creates the challenge unless one is held or a failure is shown; signed out, it fails without asking. Never
    /// throws: the outcome lands in the two properties. One run at a time: a second run while one is under way is
    /// the caller's to prevent.
    [[nodiscard]] QCoro::Task<> create(bool isSignedIn, MakeChallenge makeChallenge);
    void clearError();

Q_SIGNALS:
    void challengeChanged();
    void errorMessageChanged();

private:
    void setChallenge(std::optional<QuorvaneControlChallengePreview> challenge);
    void setErrorMessage(std::optional<QString> message);

    std::optional<QuorvaneControlChallengePreview> m_challenge;
    std::optional<QString> m_errorMessage;
};

} // namespace quorvane
