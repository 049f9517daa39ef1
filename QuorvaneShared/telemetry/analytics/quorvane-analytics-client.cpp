/*
 * Turns events into JSON entries, queues them and posts them in batches. Callers build entries
 * under m_lock, which guards the queue, the identity and the opt-out flag; delivery is then handed
 * to the owner thread, where the batch, the reply and the timers are used without the lock.
 * scheduleDelivery starts a batch or a timer, startBatch moves entries out of the queue, and
 * runSend posts them. finishAttempt then retries the same batch, or clears it and calls
 * scheduleDelivery for what has queued up meanwhile.
 */
#include "quorvane-analytics-client.h"

#include "quorvane-analytics-crash-capture.h"
#include "telemetry/telemetry-logging.h"

#include "foundation/logging.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUuid>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Deletion waits for the event loop, since the send may resume from inside one of the reply's own
// signals.
struct DeleteReplyLater {
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

// Entries overwrite equal keys in the target; anything but an object is ignored.
void mergeInto(Json &target, const Json &entries)
{
    if (!entries.is_object())
        return;
    for (const auto &[key, value] : entries.items())
        target[key] = value;
}

QString newAnonymousID()
{
    return uuidString(QUuid::createUuid());
}

} // namespace

QuorvaneAnalyticsClient::QuorvaneAnalyticsClient(
    QuorvaneAnalyticsConfiguration configuration, const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_hasAllowedHost(m_configuration.hasAllowedHost())
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_network(new QNetworkAccessManager(this))
    , m_isOptedOut(m_configuration.startsOptedOut)
    , m_anonymousID(newAnonymousID())
    , m_exceptionSteps(m_configuration.exceptionStepsByteLimit)
{
    // The cookie jar stays unused: batches carry their token in the body and nothing else identifies the user.
    m_network->setCookieJar(nullptr);
    // A server on this machine is reached directly, whatever proxy the system sets.
    if (m_configuration.hasLoopbackHost())
        m_network->setProxy(QNetworkProxy::NoProxy);
    // With a refused host the client stays usable but inert: enqueue drops its events, and crash
    // capture is not installed.
    if (!m_hasAllowedHost) {
        logWarning(lcTelemetry(), "analytics_host_refused", {{"origin", logOrigin(m_configuration.host)}});
        return;
    }
    if (m_configuration.capturesCrashes) {
        const QString reportPath = m_configuration.crashReportPath.isEmpty()
            ? QuorvaneAnalyticsCrashCapture::defaultReportPath()
            : m_configuration.crashReportPath;
        // An earlier run's report is taken before the handler is installed on the same path.
        enqueueCrashReportLeftBehind(reportPath);
        QuorvaneAnalyticsCrashCapture::install(reportPath);
        QuorvaneAnalyticsCrashCapture::setArmed(!m_isOptedOut);
        // The step above only queues the report, so its delivery is started here.
        scheduleDelivery();
    }
}

QuorvaneAnalyticsClient::~QuorvaneAnalyticsClient()
{
    m_sendToken.cancel();
    // Aborting finishes the reply at once, so the send resumes, sees its token cancelled and ends here rather than
    // waiting forever on a reply the network manager is about to delete.
    if (m_reply)
        m_reply->abort();
    if (m_configuration.capturesCrashes)
        QuorvaneAnalyticsCrashCapture::setArmed(false);
}

void QuorvaneAnalyticsClient::enqueueCrashReportLeftBehind(const QString &reportPath)
{
    const auto report = QuorvaneAnalyticsCrashCapture::takePendingReport(reportPath);
    if (!report)
        return;
    const std::lock_guard guard(m_lock);
    // While opted out, the report just taken is dropped rather than queued.
    if (m_isOptedOut)
        return;
    Json properties = Json::object();
    properties["exception_domain"] = u"QuorvaneCrash."_s + report->kind;
    // A crash without a signal number is reported with code 1.
    properties["exception_code"] = report->signal.value_or(1);
    properties["exception_description"] = report->type;
    properties["exception_steps"] = Json::array();
    Json entry = makeEntry(u"$exception"_s, properties);
    // makeEntry stamps the current time, so the moment of the crash has to replace it afterwards.
    entry["timestamp"] = formatIso8601(report->crashedAt, 3);
    enqueueLocked(std::move(entry));
}

// The caller holds m_lock. The identified ID wins over the anonymous one.
QString QuorvaneAnalyticsClient::currentDistinctID() const
{
    return m_identifiedID.value_or(m_anonymousID);
}

// Builds a complete entry; the caller holds m_lock, because identity and super properties are read
// here.
Json QuorvaneAnalyticsClient::makeEntry(
    const QString &event, const Json &properties, const Json &set, const Json &setOnce) const
{
    Json merged = m_superProperties;
    // The event's own properties are merged last and win: a super property "plan" of "a" and an
    // event's "plan" of "b" send "b".
    mergeInto(merged, properties);
    Json entry = Json::object();
    entry["uuid"] = uuidString(QUuid::createUuid());
    entry["event"] = event;
    entry["distinct_id"] = currentDistinctID();
    entry["timestamp"] = formatIso8601(m_clock.now(), 3);
    entry["properties"] = std::move(merged);
    entry["process_person_profile"]
        = m_configuration.personProfiles == QuorvaneAnalyticsConfiguration::PersonProfiles::Always
        || m_identifiedID.has_value();
    if (set.is_object() && !set.empty())
        entry["set"] = set;
    if (setOnce.is_object() && !setOnce.empty())
        entry["set_once"] = setOnce;
    return entry;
}

// The caller holds m_lock. When the queue is full the oldest entries go first: with a limit of 3,
// a fourth entry pushes out the first. A limit of 0 or less counts as 1, so the new entry always
// stays.
void QuorvaneAnalyticsClient::enqueueLocked(Json entry)
{
    m_queue.push_back(std::move(entry));
    while (static_cast<qsizetype>(m_queue.size()) > std::max<qsizetype>(1, m_configuration.maxQueueSize))
        m_queue.pop_front();
}

void QuorvaneAnalyticsClient::enqueue(const QString &event, const Json &properties)
{
    {
        const std::lock_guard guard(m_lock);
        if (m_isOptedOut || !m_hasAllowedHost)
            return;
        enqueueLocked(makeEntry(event, properties));
    }
    // The lock is released by now, because on the owner thread scheduleDelivery runs at once and
    // takes m_lock itself.
    onOwnerThread([this] { scheduleDelivery(); });
}

// Runs the action at once on the owner thread, otherwise posts it there. A posted call is
// discarded if the client is destroyed first.
void QuorvaneAnalyticsClient::onOwnerThread(std::function<void()> action)
{
    if (QThread::currentThread() == thread())
        action();
    else
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void QuorvaneAnalyticsClient::capture(const QString &event, const Json &properties)
{
    enqueue(event, properties);
}

void QuorvaneAnalyticsClient::screen(const QString &screenName, const Json &properties)
{
    Json withName = properties.is_object() ? properties : Json::object();
    // Set last, so it replaces a "screen_name" the caller passed.
    withName["screen_name"] = screenName;
    enqueue(u"$screen"_s, withName);
}

void QuorvaneAnalyticsClient::identify(const QString &distinctID, const Json &set, const Json &setOnce)
{
    if (distinctID.isEmpty())
        return;
    {
        const std::lock_guard guard(m_lock);
        const bool hasPersonProperties = (set.is_object() && !set.empty()) || (setOnce.is_object() && !setOnce.empty());
        // Repeating a known identity sends nothing, unless it brings person properties or was not
        // announced yet.
        if (m_identifiedID == distinctID && !hasPersonProperties && m_hasAnnouncedIdentity)
            return;
        Json properties = Json::object();
        properties["anonymous_id"] = m_anonymousID;
        // Set before makeEntry, so the entry carries the new ID as distinct_id and the anonymous
        // one only as a property.
        m_identifiedID = distinctID;
        // Identified while opted out, the user is still announced once the client is opted in and told again.
        m_hasAnnouncedIdentity = !m_isOptedOut && m_hasAllowedHost;
        // The ID is kept even though nothing is sent, so events after an opt-in use it.
        if (!m_hasAnnouncedIdentity)
            return;
        enqueueLocked(makeEntry(u"$identify"_s, properties, set, setOnce));
    }
    onOwnerThread([this] { scheduleDelivery(); });
}

void QuorvaneAnalyticsClient::setPersonProperties(const Json &set)
{
    if (!set.is_object() || set.empty())
        return;
    {
        const std::lock_guard guard(m_lock);
        if (m_isOptedOut || !m_hasAllowedHost)
            return;
        enqueueLocked(makeEntry(u"$set"_s, Json::object(), set));
    }
    onOwnerThread([this] { scheduleDelivery(); });
}

// Affects entries made from now on; those already queued keep the properties they were built with.
// It also works while opted out.
void QuorvaneAnalyticsClient::registerSuperProperties(const Json &properties)
{
    const std::lock_guard guard(m_lock);
    mergeInto(m_superProperties, properties);
}

// Starts a new anonymous identity without touching the opt-out choice. Queued entries keep the old
// ID, which was copied into them.
void QuorvaneAnalyticsClient::reset()
{
    const std::lock_guard guard(m_lock);
    m_identifiedID.reset();
    m_hasAnnouncedIdentity = false;
    m_anonymousID = newAnonymousID();
    m_superProperties = Json::object();
}

// Only lifts the block: events dropped meanwhile are not recovered, and the identity is announced
// at the next call to identify.
void QuorvaneAnalyticsClient::optIn()
{
    {
        const std::lock_guard guard(m_lock);
        m_isOptedOut = false;
    }
    if (m_configuration.capturesCrashes && m_hasAllowedHost)
        QuorvaneAnalyticsCrashCapture::setArmed(true);
}

void QuorvaneAnalyticsClient::optOut()
{
    {
        const std::lock_guard guard(m_lock);
        m_isOptedOut = true;
        m_hasAnnouncedIdentity = false;
        // Cleared under the same lock that sets the flag, so no other thread can slip an event in
        // between.
        m_queue.clear();
        m_exceptionSteps.clear();
    }
    if (m_configuration.capturesCrashes)
        QuorvaneAnalyticsCrashCapture::setArmed(false);
    // Entries already moved into m_batch belong to the owner thread, so they are discarded there.
    onOwnerThread([this] { abandonDelivery(); });
}

void QuorvaneAnalyticsClient::captureException(const QuorvaneAnalyticsError &error, const Json &properties)
{
    {
        const std::lock_guard guard(m_lock);
        if (m_isOptedOut || !m_hasAllowedHost)
            return;
        Json report = properties.is_object() ? properties : Json::object();
        // The error's fields are written over the caller's properties, so equal keys there are
        // lost.
        report["exception_domain"] = error.domain;
        report["exception_code"] = error.code;
        report["exception_description"] = error.description;
        report["exception_steps"] = m_exceptionSteps.entries();
        enqueueLocked(makeEntry(u"$exception"_s, report));
    }
    onOwnerThread([this] { scheduleDelivery(); });
}

void QuorvaneAnalyticsClient::addExceptionStep(const QString &message, const Json &properties)
{
    const std::lock_guard guard(m_lock);
    if (m_isOptedOut)
        return;
    Json step = Json::object();
    step["message"] = message;
    step["timestamp"] = formatIso8601(m_clock.now(), 3);
    step["properties"] = properties.is_object() ? properties : Json::object();
    m_exceptionSteps.add(std::move(step));
}

// Sends what is queued without waiting for flushAt or the timer, at most one batch now. Call it on
// the owner thread, as startBatch uses m_batch without a lock; it returns before the reply
// arrives.
void QuorvaneAnalyticsClient::flush()
{
    startBatch();
}

qsizetype QuorvaneAnalyticsClient::queuedCount() const
{
    const std::lock_guard guard(m_lock);
    return static_cast<qsizetype>(m_queue.size());
}

// Also true while a failed batch waits for its retry, since the batch is kept until then. Owner
// thread only.
bool QuorvaneAnalyticsClient::isSending() const
{
    return !m_batch.isEmpty();
}

bool QuorvaneAnalyticsClient::isOptedOut() const
{
    const std::lock_guard guard(m_lock);
    return m_isOptedOut;
}

QString QuorvaneAnalyticsClient::distinctID() const
{
    const std::lock_guard guard(m_lock);
    return currentDistinctID();
}

// Decides on the owner thread whether to send now, wait or do nothing. A batch under way ends the
// call early, because finishAttempt calls here again once it is done.
void QuorvaneAnalyticsClient::scheduleDelivery()
{
    if (!m_batch.isEmpty())
        return;
    qsizetype queued = 0;
    {
        const std::lock_guard guard(m_lock);
        if (!m_isOptedOut)
            queued = static_cast<qsizetype>(m_queue.size());
    }
    if (queued == 0) {
        m_flushCall.cancel();
        m_isFlushScheduled = false;
        return;
    }
    // With flushAt at 10, nine entries wait for the timer and the tenth starts a batch.
    if (queued >= m_configuration.flushAt) {
        startBatch();
        return;
    }
    // A running timer is left alone, so a steady flow of events cannot keep pushing the flush
    // back.
    if (!m_isFlushScheduled) {
        m_isFlushScheduled = true;
        m_flushCall = m_scheduler.runAfter(m_configuration.flushInterval, [this] {
            m_isFlushScheduled = false;
            startBatch();
        });
    }
}

void QuorvaneAnalyticsClient::startBatch()
{
    if (!m_batch.isEmpty())
        return;
    m_flushCall.cancel();
    m_isFlushScheduled = false;
    {
        const std::lock_guard guard(m_lock);
        if (m_isOptedOut)
            return;
        // With a maxBatchSize of 50 and 120 queued entries, 50 are taken and 70 stay for later
        // batches. A size below 1 counts as 1, so a filled queue always shrinks.
        const auto size = std::min<qsizetype>(
            std::max<qsizetype>(1, m_configuration.maxBatchSize), static_cast<qsizetype>(m_queue.size()));
        for (qsizetype index = 0; index < size; ++index) {
            m_batch.append(std::move(m_queue.front()));
            m_queue.pop_front();
        }
    }
    if (m_batch.isEmpty())
        return;
    m_failedAttempts = 0;
    sendCurrentBatch();
}

// Posts m_batch as it stands, for the first attempt and for each retry. Entries are copied because
// a retry needs them again; they keep their uuid and timestamp, while sent_at is new each time.
void QuorvaneAnalyticsClient::sendCurrentBatch()
{
    if (m_batch.isEmpty())
        return;
    Json entries = Json::array();
    for (const Json &entry : std::as_const(m_batch))
        entries.push_back(entry);
    Json body = Json::object();
    body["api_key"] = m_configuration.projectToken;
    body["sent_at"] = formatIso8601(m_clock.now(), 3);
    body["batch"] = std::move(entries);
    // The old token is cancelled and replaced, so an earlier send that resumes late cannot act on
    // this attempt.
    m_sendToken.cancel();
    m_sendToken = CancellationToken {};
    m_send = runSend(QByteArray::fromStdString(dumpJson(body)), m_sendToken);
}

QCoro::Task<> QuorvaneAnalyticsClient::runSend(QByteArray body, CancellationToken token)
{
    // The client may be gone when the reply finishes, so this pointer is checked after the wait.
    QPointer self {this};
    QNetworkRequest request(m_configuration.batchEndpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply *reply = m_network->post(request, body);
    m_reply = reply;
    // The timeout aborts the reply, which finishes it and resumes the wait below. The guarded
    // pointer covers a reply deleted before then.
    ScheduledCall deadline = m_scheduler.runAfter(m_configuration.requestTimeout, [guarded = QPointer(reply)] {
        if (guarded)
            guarded->abort();
    });
    co_await reply;
    // Takes ownership before the check below, so the reply is also deleted when the send was
    // cancelled.
    const std::unique_ptr<QNetworkReply, DeleteReplyLater> finished(reply);
    if (!self || token.isCancelled())
        co_return;
    deadline.cancel();
    m_reply = nullptr;
    const int status = finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Outcome outcome = Outcome::Failed;
    // Status 0 (no HTTP answer), 408, 429 and 500 or above stay Failed and may be retried. Other
    // codes, such as 400, are Rejected and not sent again.
    if (status >= 200 && status < 300)
        outcome = Outcome::Delivered;
    else if (status != 0 && status != 408 && status != 429 && status < 500)
        outcome = Outcome::Rejected;
    finishAttempt(outcome, status);
}

// Ends an attempt: a failure with retries left keeps the batch, while the other outcomes discard
// it and move on to the queue.
void QuorvaneAnalyticsClient::finishAttempt(Outcome outcome, int status)
{
    const auto events = m_batch.size();
    switch (outcome) {
    case Outcome::Delivered:
        logDebug(lcTelemetry(), "analytics_batch_delivered", {{"events", events}});
        break;
    case Outcome::Rejected:
        logWarning(lcTelemetry(), "analytics_batch_rejected", {{"status", status}, {"events", events}});
        break;
    case Outcome::Failed:
        if (m_failedAttempts < m_configuration.maxBatchRetries) {
            ++m_failedAttempts;
            // The wait doubles with each retry: a retryDelay of 3 gives 3, 6 and 12 seconds.
            const TimeInterval delay = m_configuration.retryDelay * std::pow(2.0, m_failedAttempts - 1);
            logInfo(lcTelemetry(), "analytics_batch_retry_scheduled",
                {{"status", status}, {"attempt", m_failedAttempts}, {"delay", delay}});
            m_retryCall = m_scheduler.runAfter(delay, [this] { sendCurrentBatch(); });
            // m_batch stays filled here, which keeps scheduleDelivery from starting another batch
            // before the retry.
            return;
        }
        logWarning(lcTelemetry(), "analytics_batch_dropped", {{"status", status}, {"events", events}});
        break;
    }
    // Has to come before scheduleDelivery, which returns at once while a batch is present.
    m_batch.clear();
    m_failedAttempts = 0;
    scheduleDelivery();
}

// Drops the current batch and all timers, on the owner thread.
void QuorvaneAnalyticsClient::abandonDelivery()
{
    // Cancelled before the abort, because the abort resumes runSend, which would otherwise count a
    // failure and schedule a retry.
    m_sendToken.cancel();
    if (m_reply)
        m_reply->abort();
    m_reply = nullptr;
    m_retryCall.cancel();
    m_flushCall.cancel();
    m_isFlushScheduled = false;
    m_batch.clear();
    m_failedAttempts = 0;
}

} // namespace quorvane
