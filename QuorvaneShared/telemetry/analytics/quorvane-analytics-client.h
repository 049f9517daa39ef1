#pragma once

#include "quorvane-analytics-configuration.h"
#include "quorvane-analytics-exception-steps.h"
#include "quorvane-product-analytics.h"

#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <deque>
#include <mutex>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvane {

/// Our own product-analytics client. It queues what it is given and posts it in batches to the configured host.
///
/// Wire format: `POST <host>/batch` with `Content-Type: application/json` and the body
///
///     {"api_key": "<project token>", "sent_at": "<ISO 8601 UTC, milliseconds>", "batch": [<entry>, …]}
///
/// where each entry is
///
///     {"uuid": "<upper-case UUID, the same on every retry>", "event": "<name>", "distinct_id": "<id>",
///      "timestamp": "<ISO 8601 UTC, milliseconds, when it was queued>", "properties": {…},
///      "process_person_profile": <bool>, "set": {…}?, "set_once": {…}?}
///
/// Events keep their own names. Reserved names mark the other entries: "$screen" (the screen's name under the
/// property "screen_name"), "$identify" (the previous anonymous id under "anonymous_id"), "$set" (person properties
/// only) and "$exception" (properties "exception_domain", "exception_code", "exception_description" and the array
/// "exception_steps" of {"message", "timestamp", "properties"}). Registered super properties are merged into every
/// entry's properties; the entry's own win. Any 2xx answer delivers the batch; no answer, 408, 429 and 5xx are
/// retried after a growing wait; any other answer drops the batch.
///
/// The public operations may be called from any thread. The network, the timers and the batch under way belong to
/// the thread that created the client, which needs an event loop.
class QuorvaneAnalyticsClient final : public QObject, public QuorvaneProductAnalytics {
    Q_OBJECT
public:
    QuorvaneAnalyticsClient(QuorvaneAnalyticsConfiguration configuration, const Clock &clock, Scheduler &scheduler,
        QObject *parent = nullptr);
    ~QuorvaneAnalyticsClient() override;

    void capture(const QString &event, const Json &properties) override;
    void screen(const QString &screenName, const Json &properties) override;
    void identify(const QString &distinctID, const Json &set, const Json &setOnce) override;
    void setPersonProperties(const Json &set) override;
    void registerSuperProperties(const Json &properties) override;
    void reset() override;
    void optIn() override;
    void optOut() override;
    void captureException(const QuorvaneAnalyticsError &error, const Json &properties) override;
    void addExceptionStep(const QString &message, const Json &properties) override;

    /// Sends a batch of what is queued now rather than at the next flush moment. Owner thread only; nothing
    /// happens while a batch is under way.
    void flush();
    [[nodiscard]] qsizetype queuedCount() const;
    /// A batch is being sent or waits for its retry. Owner thread only.
    [[nodiscard]] bool isSending() const;
    [[nodiscard]] bool isOptedOut() const;
    /// The identified user, or the anonymous id of this run.
    [[nodiscard]] QString distinctID() const;

private:
    enum class Outcome { Delivered, Rejected, Failed };

    /// Callers hold `m_lock`.
    [[nodiscard]] Json makeEntry(const QString &event, const Json &properties, const Json &set = Json::object(),
        const Json &setOnce = Json::object()) const;
    [[nodiscard]] QString currentDistinctID() const;
    /// Callers hold `m_lock`.
    void enqueueLocked(Json entry);
    void enqueue(const QString &event, const Json &properties);
    void enqueueCrashReportLeftBehind(const QString &reportPath);
    void onOwnerThread(std::function<void()> action);

    void scheduleDelivery();
    void startBatch();
    void sendCurrentBatch();
    QCoro::Task<> runSend(QByteArray body, CancellationToken token);
    void finishAttempt(Outcome outcome, int status);
    void abandonDelivery();

    const QuorvaneAnalyticsConfiguration m_configuration;
    const bool m_hasAllowedHost;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QNetworkAccessManager *m_network;

    mutable std::mutex m_lock;
    bool m_isOptedOut;
    QString m_anonymousID;
    std::optional<QString> m_identifiedID;
    /// An "$identify" entry for `m_identifiedID` has been queued since the last reset or opt-out.
    bool m_hasAnnouncedIdentity = false;
    Json m_superProperties = Json::object();
    std::deque<Json> m_queue;
    QuorvaneAnalyticsExceptionSteps m_exceptionSteps;

    // Owner thread only.
    QList<Json> m_batch;
    int m_failedAttempts = 0;
    bool m_isFlushScheduled = false;
    ScheduledCall m_flushCall;
    ScheduledCall m_retryCall;
    QPointer<QNetworkReply> m_reply;
    CancellationToken m_sendToken;
    QCoro::Task<> m_send;
};

} // namespace quorvane
