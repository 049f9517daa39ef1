/*
 * Implements a one-way cancellation flag with callbacks. Copies of a token share one state, whose
 * mutex guards the flag, the id counter and the action map. Registering stores an action in that
 * map, or runs it on the spot once the flag is set; cancelling sets the flag, then runs what was
 * stored. Subscriptions hold the state weakly, so they never keep it alive.
 */
#include "cancellation-token.h"

#include <map>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace detail {
struct CancellationState {
    std::mutex mutex;
    bool isCancelled = false;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> actions;
};
} // namespace detail

QString CancelledError::code() const
{
    return u"cancelled"_s;
}

QString CancelledError::message() const
{
    return u"The operation was cancelled."_s;
}

CancellationToken::Subscription::Subscription(std::weak_ptr<detail::CancellationState> state, quint64 id)
    : m_state(std::move(state))
    , m_id(id)
{
}

CancellationToken::Subscription::Subscription(Subscription &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{
}

CancellationToken::Subscription &CancellationToken::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // Drops the current registration first; otherwise its action would stay in the map with no
        // handle left to remove it.
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancellationToken::Subscription::~Subscription()
{
    reset();
}

void CancellationToken::Subscription::reset()
{
    // Id 0 marks an empty or moved-from subscription; stored ids start at 1.
    if (auto state = m_state.lock(); state && m_id != 0) {
        const std::lock_guard lock(state->mutex);
        state->actions.erase(m_id);
    }
    m_state.reset();
    m_id = 0;
}

CancellationToken::CancellationToken()
    : m_state(std::make_shared<detail::CancellationState>())
{
}

void CancellationToken::cancel() const
{
    std::map<quint64, std::function<void()>> actions;
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->isCancelled)
            return;
        m_state->isCancelled = true;
        // Taken out under the lock but run after its release: an action may call back into this
        // token, and locking the non-recursive mutex twice would deadlock.
        actions.swap(m_state->actions);
    }
    for (auto &[id, action] : actions)
        action();
}

bool CancellationToken::isCancelled() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->isCancelled;
}

void CancellationToken::throwIfCancelled() const
{
    if (isCancelled())
        throw CancelledError{};
}

CancellationToken::Subscription CancellationToken::onCancel(std::function<void()> action) const
{
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->isCancelled) {
            const quint64 id = m_state->nextId++;
            m_state->actions.emplace(id, std::move(action));
            return Subscription{m_state, id};
        }
    }
    action();
    return {};
}

} // namespace quorvane
