#pragma once

#include "error.h"

#include <functional>
#include <memory>

namespace quorvane {

namespace detail {
struct CancellationState;
}

class CancelledError final : public Error {
public:
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;
};

/// A shared cancellation flag. Copies share one state; a default-constructed token is fresh.
class CancellationToken {
public:
    /// Unregisters its action when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();
        void reset();

    private:
        friend class CancellationToken;
        Subscription(std::weak_ptr<detail::CancellationState> state, quint64 id);
        std::weak_ptr<detail::CancellationState> m_state;
        quint64 m_id = 0;
    };

    CancellationToken();

    /// Idempotent. Registered actions run once, on the calling thread, after the flag is set.
    void cancel() const;
    [[nodiscard]] bool isCancelled() const;
    void throwIfCancelled() const;
    /// Runs `action` when the token is cancelled, or at once when it already is.
    [[nodiscard]] Subscription onCancel(std::function<void()> action) const;

    friend bool operator==(const CancellationToken &, const CancellationToken &) = default;

private:
    std::shared_ptr<detail::CancellationState> m_state;
};

} // namespace quorvane
