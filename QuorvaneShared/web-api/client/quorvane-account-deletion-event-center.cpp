/*
 * Hands account deletion events to handlers kept in a mutex-guarded map. Subscribing files a
 * handler under a fresh id and returns an object whose callback erases that entry. Publishing
 * copies weak references under the lock, then posts one call per handler to the application's
 * thread. The map holds the lasting reference, so erasing an entry also voids calls still queued.
 */
#include "quorvane-account-deletion-event-center.h"

#include <QCoreApplication>

#include <map>
#include <mutex>

namespace quorvane {

struct QuorvaneAccountDeletionEventCenter::State {
    std::mutex mutex;
    quint64 nextID = 1;
    std::map<quint64, std::shared_ptr<Handler>> handlers;
};

QuorvaneAccountDeletionEventCenter::Subscription &QuorvaneAccountDeletionEventCenter::Subscription::operator=(
    Subscription &&other) noexcept
{
    // Without this check, moving a subscription onto itself would end it.
    if (this != &other) {
        reset();
        m_remove = std::exchange(other.m_remove, {});
    }
    return *this;
}

QuorvaneAccountDeletionEventCenter::Subscription::~Subscription()
{
    reset();
}

void QuorvaneAccountDeletionEventCenter::Subscription::reset()
{
    // Emptied before the call, so a second reset, or the destructor after one, does nothing.
    if (auto remove = std::exchange(m_remove, {}))
        remove();
}

QuorvaneAccountDeletionEventCenter::QuorvaneAccountDeletionEventCenter()
    : m_state(std::make_shared<State>())
{
}

QuorvaneAccountDeletionEventCenter::Subscription QuorvaneAccountDeletionEventCenter::events(Handler handler)
{
    quint64 id = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        id = m_state->nextID++;
        m_state->handlers.emplace(id, std::make_shared<Handler>(std::move(handler)));
    }
    Subscription subscription;
    // The weak reference lets a subscription outlive the centre; ending it then does nothing.
    subscription.m_remove = [weakState = std::weak_ptr<State>(m_state), id] {
        if (auto state = weakState.lock()) {
            const std::lock_guard lock(state->mutex);
            state->handlers.erase(id);
        }
    };
    return subscription;
}

void QuorvaneAccountDeletionEventCenter::publish(const std::optional<QString> &accountID)
{
    std::vector<std::weak_ptr<Handler>> handlers;
    {
        const std::lock_guard lock(m_state->mutex);
        // Handlers run after the lock is released, so one may subscribe or unsubscribe without
        // deadlock.
        for (const auto &[id, handler] : m_state->handlers)
            handlers.push_back(handler);
    }
    QCoreApplication *application = QCoreApplication::instance();
    for (auto &handler : handlers) {
        if (!application) {
            if (auto alive = handler.lock())
                (*alive)(accountID);
            continue;
        }
        // Queued, so a subscriber reacting to the deletion never runs inside the request that reported it.
        QMetaObject::invokeMethod(
            application,
            [handler = std::move(handler), accountID] {
                if (auto alive = handler.lock())
                    (*alive)(accountID);
            },
            Qt::QueuedConnection);
    }
}

} // namespace quorvane
