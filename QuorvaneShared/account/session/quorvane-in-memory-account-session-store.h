#pragma once

#include "web-api/session/quorvane-account-session-store.h"

#include <mutex>

namespace quorvane {

/// A session store that keeps the snapshot in memory only, for previews, tests and scripted runs. Every operation
/// completes without suspending, so `saveIfCurrent` is an atomic compare-and-replace.
class QuorvaneInMemoryAccountSessionStore final : public QuorvaneAccountSessionStore {
public:
    explicit QuorvaneInMemoryAccountSessionStore(QuorvaneAccountSessionSnapshot snapshot = {});

    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override;
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override;
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override;
    [[nodiscard]] QCoro::Task<> clear() override;

    /// The stored snapshot, read without a task.
    [[nodiscard]] QuorvaneAccountSessionSnapshot snapshot() const;

private:
    mutable std::mutex m_mutex;
    QuorvaneAccountSessionSnapshot m_snapshot;
};

} // namespace quorvane
