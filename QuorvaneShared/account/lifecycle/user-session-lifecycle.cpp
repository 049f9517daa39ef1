#include "user-session-lifecycle.h"

#include "foundation/main-thread.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

bool hasCookie(const QuorvaneAccountSessionSnapshot &snapshot)
{
    return snapshot.cookieHeader && !snapshot.cookieHeader->isEmpty();
}

/// The first of the candidates that belongs to the stored account, while the stored session has a cookie.
std::optional<QuorvaneAccountMeData> fallbackAccount(
    const QuorvaneAccountSessionSnapshot &stored, const std::optional<QuorvaneAccountMeData> &knownAccount)
{
    if (!stored.accountID || !hasCookie(stored))
        return std::nullopt;
    for (const auto *candidate : {&knownAccount, &stored.cachedAccount}) {
        if (*candidate && (*candidate)->user.id == *stored.accountID)
            return *candidate;
    }
    return std::nullopt;
}

} // namespace

QuorvaneUserSessionLifecycle::QuorvaneUserSessionLifecycle(QObject *parent)
    : QObject(parent)
{
}

quint64 QuorvaneUserSessionLifecycle::generation() const
{
    assertMainThread();
    return m_generation;
}

quint64 QuorvaneUserSessionLifecycle::begin()
{
    assertMainThread();
    // Unsigned arithmetic wraps, which is all a counter compared only for equality needs.
    return ++m_generation;
}

bool QuorvaneUserSessionLifecycle::isCurrent(quint64 generation, const CancellationToken &token) const
{
    assertMainThread();
    return generation == m_generation && !token.isCancelled();
}

QCoro::Task<QuorvaneUserSessionRestoration> QuorvaneUserSessionLifecycle::restore(
    QuorvaneAccountService service, std::optional<QuorvaneAccountMeData> knownAccount, CancellationToken token)
{
    assertMainThread();
    QPointer self {this};
    const quint64 generation = begin();
    const auto isStillCurrent = [&] { return self && self->isCurrent(generation, token); };

    QuorvaneAccountSessionSnapshot loaded;
    try {
        loaded = co_await service.sessionStore()->load();
    } catch (const std::exception &) {
        // The store could not be read: nothing can be shown, but the session is left for a later try.
        co_return isStillCurrent() ? QuorvaneUserSessionRestoration::unavailable(std::nullopt)
                                   : QuorvaneUserSessionRestoration::obsolete();
    }
    if (!isStillCurrent())
        co_return QuorvaneUserSessionRestoration::obsolete();
    const std::optional<QuorvaneAccountMeData> fallback = fallbackAccount(loaded, knownAccount);

    try {
        QuorvaneAccountMeData account = co_await service.fetchCurrentAccount(token);
        co_return isStillCurrent() ? QuorvaneUserSessionRestoration::restored(std::move(account))
                                   : QuorvaneUserSessionRestoration::obsolete();
    } catch (const QuorvaneAPIError &error) {
        if (!isStillCurrent())
            co_return QuorvaneUserSessionRestoration::obsolete();
        if (error.code() == u"account_deleted"_s)
            co_return QuorvaneUserSessionRestoration::deleted(loaded.accountID);
        if (error.code() == u"unauthenticated"_s)
            co_return QuorvaneUserSessionRestoration::expired(loaded.accountID);
    } catch (const std::exception &) {
        if (!isStillCurrent())
            co_return QuorvaneUserSessionRestoration::obsolete();
    }

    // The server gave no usable answer. What may still be shown depends on whether another flow replaced the
    // session meanwhile.
    QuorvaneAccountSessionSnapshot reloaded;
    try {
        reloaded = co_await service.sessionStore()->load();
    } catch (const std::exception &) {
        co_return QuorvaneUserSessionRestoration::unavailable(std::nullopt);
    }
    if (!isStillCurrent())
        co_return QuorvaneUserSessionRestoration::obsolete();
    if (reloaded == loaded)
        co_return QuorvaneUserSessionRestoration::unavailable(fallback);
    co_return QuorvaneUserSessionRestoration::unavailable(fallbackAccount(reloaded, std::nullopt));
}

} // namespace quorvane
