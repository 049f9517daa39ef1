/*
 * Stands in for the product-analytics client and sends nothing. Each overridden call packs its
 * arguments into a JSON object and passes it, with a short operation name, to record(), which
 * appends it under a lock. Tests read the list back as a copy through calls(), or filtered by
 * operation through callsOf().
 */
#pragma once

#include "telemetry/analytics/quorvane-product-analytics.h"

#include <QList>
#include <QString>

#include <mutex>

namespace quorvane::testing {

/// A product-analytics client that keeps every call as a line of JSON, for the tests of the adapter.
class RecordingProductAnalytics final : public QuorvaneProductAnalytics {
public:
    struct Call {
        QString operation;
        Json arguments;

        friend bool operator==(const Call &, const Call &) = default;
    };

    // Returns a copy made under the lock, so a test can walk through it while other threads go on
    // recording.
    [[nodiscard]] QList<Call> calls() const
    {
        const std::lock_guard guard(m_lock);
        return m_calls;
    }

    [[nodiscard]] QList<Call> callsOf(const QString &operation) const
    {
        QList<Call> matching;
        // The lock is taken and released inside calls(). Holding m_lock here as well would
        // deadlock, since std::mutex cannot be locked twice by one thread.
        for (const Call &call : calls()) {
            if (call.operation == operation)
                matching.append(call);
        }
        return matching;
    }

    void capture(const QString &event, const Json &properties) override
    {
        record(QStringLiteral("capture"), {{"event", event}, {"properties", properties}});
    }
    void screen(const QString &screenName, const Json &properties) override
    {
        record(QStringLiteral("screen"), {{"name", screenName}, {"properties", properties}});
    }
    void identify(const QString &distinctID, const Json &set, const Json &setOnce) override
    {
        record(QStringLiteral("identify"), {{"distinct_id", distinctID}, {"set", set}, {"set_once", setOnce}});
    }
    void setPersonProperties(const Json &set) override { record(QStringLiteral("set"), {{"set", set}}); }
    void registerSuperProperties(const Json &properties) override
    {
        record(QStringLiteral("register"), {{"properties", properties}});
    }
    // Recorded like any other call; the earlier calls stay in the list, so a test can check what
    // came before a reset.
    void reset() override { record(QStringLiteral("reset"), Json::object()); }
    void optIn() override { record(QStringLiteral("opt_in"), Json::object()); }
    void optOut() override { record(QStringLiteral("opt_out"), Json::object()); }
    void captureException(const QuorvaneAnalyticsError &error, const Json &properties) override
    {
        record(QStringLiteral("exception"),
            {{"domain", error.domain}, {"code", error.code}, {"description", error.description},
                {"properties", properties}});
    }
    void addExceptionStep(const QString &message, const Json &properties) override
    {
        record(QStringLiteral("step"), {{"message", message}, {"properties", properties}});
    }

private:
    void record(QString operation, Json arguments)
    {
        const std::lock_guard guard(m_lock);
        m_calls.append({std::move(operation), std::move(arguments)});
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex m_lock;
    QList<Call> m_calls;
};

} // namespace quorvane::testing
