#pragma once

#include "web-api/session/quorvane-account-session-store.h"

#include <memory>
#include <mutex>
#include <optional>

namespace quorvane {

/// Keeps a copy of another store's snapshot in front of it, so the one read before every web request does not
/// reach the keychain. Conditional saves are decided by the wrapped store against its own content, so they are
/// exactly as atomic as the wrapped store's; errors of the wrapped store pass through and leave the copy as it was.
class QuorvaneCachedAccountSessionStore final : public QuorvaneAccountSessionStore {
public:
    explicit QuorvaneCachedAccountSessionStore(std::shared_ptr<QuorvaneAccountSessionStore> wrapped);

    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override;
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override;
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override;
    [[nodiscard]] QCoro::Task<> clear() override;

    [[nodiscard]] const std::shared_ptr<QuorvaneAccountSessionStore> &wrapped() const { return m_wrapped; }
    /// None while the wrapped store must be asked; a present empty snapshot means the store is known to be empty.
    [[nodiscard]] std::optional<QuorvaneAccountSessionSnapshot> cachedSnapshot() const;

private:
    void replaceCache(std::optional<QuorvaneAccountSessionSnapshot> snapshot);

    std::shared_ptr<QuorvaneAccountSessionStore> m_wrapped;
    mutable std::mutex m_mutex;
    std::optional<QuorvaneAccountSessionSnapshot> m_cachedSnapshot;
    /// Counts finished writes, so that a load which read the wrapped store before a write completed does not put
    /// its older answer over the written snapshot.
    quint64 m_writeCount = 0;
};

} // namespace quorvane
