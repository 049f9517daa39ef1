/*
 * Provides the default conditional save: on a mismatch it returns false before `save` is called,
 * writing nothing.
 */
#include "quorvane-account-session-store.h"

namespace quorvane {

QCoro::Task<bool> QuorvaneAccountSessionStore::saveIfCurrent(
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected)
{
    if (co_await load() != expected)
        co_return false;
    co_await save(std::move(replacement));
    co_return true;
}

} // namespace quorvane
