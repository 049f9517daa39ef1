#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

/// Carries "the server reported this account deleted" from whichever request learned it to everyone listening.
/// The event is the account id of the session that made the request, or none when that session had none. Copies
/// are the same centre: they share their subscribers.
class QuorvaneAccountDeletionEventCenter {
public:
    using Handler = std::function<void(const std::optional<QString> &accountID)>;

    /// Ends the subscription when reset or destroyed; events already published but not yet delivered are dropped.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&) noexcept = default;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();
        void reset();

    private:
        friend class QuorvaneAccountDeletionEventCenter;
        std::function<void()> m_remove;
    };

    QuorvaneAccountDeletionEventCenter();

    /// Subscribes to every event published from now on. The handler runs on the main thread, on a later turn of
    /// the event loop, once per event and in publish order; only a process without an application object, and so
    /// without an event loop, has it run inside `publish`.
    [[nodiscard]] Subscription events(Handler handler);
    /// Queues the event for every current subscriber and returns; may be called from any thread.
    void publish(const std::optional<QString> &accountID);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace quorvane
