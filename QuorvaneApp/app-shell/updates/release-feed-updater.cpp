/*
 * Fetches the release feed, picks an offer by the running version and the allowed channels, and
 * has the presenter show it. After startUpdater, evaluateSchedule either starts a check or sets a
 * timer that leads back to it, and a finished check sets the timer again. startCheck launches the
 * coroutine runCheck, which awaits fetchFeed, stores the date, presents the result and then
 * reports the end of the cycle to the delegate. m_isChecking keeps a second check from starting
 * beside a running one, and m_isInteractive decides whether a failure or an up-to-date answer is
 * shown.
 */
#include "release-feed-updater.h"

#include "app-shell/app-shell-logging.h"

#include "defaults/user-defaults.h"
#include "foundation/delete-later.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QString key(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

ReleaseFeedConfiguration ReleaseFeedConfiguration::forThisBuild()
{
    ReleaseFeedConfiguration configuration;
    configuration.feedUrl = QUrl(QStringLiteral(QUORVANE_UPDATE_FEED_URL));
    configuration.currentVersion = QStringLiteral(QUORVANE_VERSION);
    return configuration;
}

ReleaseFeedUpdater::ReleaseFeedUpdater(QNetworkAccessManager &network, const Clock &clock, Scheduler &scheduler,
    UserDefaults &defaults, UpdateOfferPresenter &presenter, SoftwareUpdaterDelegate &delegate,
    ReleaseFeedConfiguration configuration, QObject *parent)
    : QObject(parent)
    , m_network(&network)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_defaults(defaults)
    , m_presenter(presenter)
    , m_delegate(delegate)
    , m_configuration(std::move(configuration))
    , m_currentVersion(ReleaseVersion::parse(m_configuration.currentVersion))
{
    // Only a warning, since checks still run: runCheck then compares the releases with version 0.
    if (!m_currentVersion)
        logWarning(lcAppShell(), "current_version_unreadable", {{"version", m_configuration.currentVersion}});
}

ReleaseFeedUpdater::~ReleaseFeedUpdater()
{
    // The coroutine can outlive this object. The cancelled token aborts its request and ends it
    // through CancelledError before it touches a member.
    m_checkToken.cancel();
}

bool ReleaseFeedUpdater::readFlag(const QString &flagKey) const
{
    try {
        return m_defaults.boolean(flagKey).value_or(false);
    } catch (const Error &error) {
        logWarning(lcAppShell(), "update_setting_unreadable", {{"key", flagKey}, {"code", error.code()}});
        return false;
    }
}

void ReleaseFeedUpdater::writeFlag(const QString &flagKey, bool value)
{
    try {
        m_defaults.set(flagKey, DefaultsValue::boolean(value));
    } catch (const Error &error) {
        logWarning(lcAppShell(), "update_setting_not_saved", {{"key", flagKey}, {"code", error.code()}});
    }
}

bool ReleaseFeedUpdater::checksAutomatically() const
{
    return readFlag(key(checksAutomaticallyKey));
}

void ReleaseFeedUpdater::setChecksAutomatically(bool enabled)
{
    assertMainThread();
    writeFlag(key(checksAutomaticallyKey), enabled);
    // Before startUpdater only the stored flag changes, so a caller can set its defaults first
    // without starting a check.
    if (!m_isStarted)
        return;
    // Switching on may start a check right here, when one is due. Switching off drops the timer
    // but lets a running check finish.
    if (enabled)
        evaluateSchedule();
    else
        m_nextCheck.cancel();
}

bool ReleaseFeedUpdater::downloadsAutomatically() const
{
    return readFlag(key(downloadsAutomaticallyKey));
}

void ReleaseFeedUpdater::setDownloadsAutomatically(bool enabled)
{
    // Kept for the settings it mirrors; this engine never downloads a release itself.
    writeFlag(key(downloadsAutomaticallyKey), enabled);
}

std::optional<Date> ReleaseFeedUpdater::lastCheckDate() const
{
    try {
        return m_defaults.date(key(lastCheckDateKey));
    } catch (const Error &error) {
        logWarning(lcAppShell(), "update_setting_unreadable", {{"key", key(lastCheckDateKey)}, {"code", error.code()}});
        // An unreadable date counts as no date, which evaluateSchedule takes as due now.
        return std::nullopt;
    }
}

void ReleaseFeedUpdater::startUpdater()
{
    assertMainThread();
    if (m_isStarted)
        return;
    m_isStarted = true;
    evaluateSchedule();
}

void ReleaseFeedUpdater::checkInBackground()
{
    assertMainThread();
    if (m_isChecking)
        return;
    startCheck(false);
}

void ReleaseFeedUpdater::checkInteractively()
{
    assertMainThread();
    // A running check answers the user instead of starting a second one.
    if (m_isChecking) {
        m_isInteractive = true;
        return;
    }
    startCheck(true);
}

void ReleaseFeedUpdater::rescheduleUpdateCycle()
{
    assertMainThread();
    if (!m_isStarted)
        return;
    // The delay leads to evaluateSchedule, not straight to a check: if the last check is recent,
    // only the timer is set again.
    m_nextCheck = m_scheduler.runAfter(m_configuration.rescheduleDelay, [this] { evaluateSchedule(); });
}

void ReleaseFeedUpdater::showUpdateInFocus()
{
    m_presenter.bringOfferToFront();
}

void ReleaseFeedUpdater::evaluateSchedule()
{
    m_nextCheck.cancel();
    // No timer is needed while a check runs, because runCheck sets the next one when it ends.
    if (!checksAutomatically() || m_isChecking)
        return;
    const Date now = m_clock.now();
    const std::optional<Date> lastCheck = lastCheckDate();
    // Taking an interval of 3600 seconds as an example, a check 1000 seconds ago leaves 2600 to
    // wait, and one 4000 seconds ago gives -400, so a check starts now. A last check 500 seconds
    // in the future gives 4100, which is cut to 3600 below. Without a date the wait is 0.
    const TimeInterval wait = lastCheck ? m_configuration.checkInterval - now.secondsSince(*lastCheck) : 0.0;
    if (wait <= 0.0) {
        startCheck(false);
        return;
    }
    scheduleNextCheck(std::min(wait, m_configuration.checkInterval));
}

void ReleaseFeedUpdater::scheduleNextCheck(TimeInterval delay)
{
    m_nextCheck = m_scheduler.runAfter(delay, [this] { evaluateSchedule(); });
}

void ReleaseFeedUpdater::startCheck(bool isInteractive)
{
    m_nextCheck.cancel();
    m_checkToken.cancel();
    m_checkToken = CancellationToken {};
    // Both flags are set before runCheck is called, because the coroutine runs at once up to its
    // first real wait. With a feed address that is not allowed it reaches its end inside the call,
    // and setting m_isChecking afterwards would block later checks.
    m_isChecking = true;
    m_isInteractive = isInteractive;
    m_check = runCheck(m_checkToken);
}

QCoro::Task<QByteArray> ReleaseFeedUpdater::fetchFeed(CancellationToken token)
{
    const QUrl url = m_configuration.feedUrl;
    if (!ReleaseFeed::isAllowedFeedUrl(url))
        throw ReleaseFeedError(ReleaseFeedError::Case::InsecureFeed);
    if (!m_network)
        throw ReleaseFeedError(ReleaseFeedError::Case::ConnectionFailed);

    QNetworkRequest request(url);
    // Seconds become the milliseconds Qt expects, 1.5 giving 1500. The timeout limits a stalled
    // transfer, not the whole download.
    request.setTransferTimeout(static_cast<int>(std::lround(m_configuration.requestTimeout * 1000.0)));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A redirect could leave https; the feed's address is fixed, so any redirect is an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");

    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(request));
    // Shared with the progress handler, so that the code after the wait can tell an abort for size
    // from other failures.
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
        [target = reply.get(), tooLarge](qint64 received, qint64) {
            if (received > ReleaseFeed::largestFeedBytes && !*tooLarge) {
                *tooLarge = true;
                // Queued, so that the reply is not aborted from within its own signal.
                QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
    // Aborting the reply finishes it and so wakes the wait below. The guarded pointer covers a
    // cancel that comes when the reply is gone.
    const auto subscription = token.onCancel([target = QPointer<QNetworkReply>(reply.get())] {
        if (target)
            QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    co_await reply.get();
    // Tested before the outcome, as an aborted request would otherwise be reported as a network
    // failure.
    token.throwIfCancelled();

    if (*tooLarge)
        throw ReleaseFeedError(ReleaseFeedError::Case::FeedTooLarge);
    // Without a status no HTTP answer came, and the network error tells why. A redirect, not being
    // followed, has a status such as 302 and fails the comparison with 200.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw ReleaseFeedError::fromNetworkError(static_cast<int>(reply->error()));
    if (status.toInt() != 200)
        throw ReleaseFeedError(ReleaseFeedError::Case::UnexpectedStatus, QString::number(status.toInt()));
    // One byte more than allowed is asked for, so that an oversized body shows: with a limit of
    // 100, a result of 101 bytes is refused and exactly 100 pass.
    QByteArray body = reply->read(ReleaseFeed::largestFeedBytes + 1);
    if (body.size() > ReleaseFeed::largestFeedBytes)
        throw ReleaseFeedError(ReleaseFeedError::Case::FeedTooLarge);
    co_return body;
}

QCoro::Task<> ReleaseFeedUpdater::runCheck(CancellationToken token)
{
    // The updater may be destroyed during the wait for the feed, so self is tested before members
    // are used again.
    QPointer self {this};
    std::optional<ReleaseFeedEntry> offer;
    std::optional<QString> failure;
    try {
        const QByteArray body = co_await fetchFeed(token);
        if (!self)
            co_return;
        token.throwIfCancelled();
        const QList<ReleaseFeedEntry> entries = ReleaseFeed::parse(body);
        const ReleaseVersion current
            = m_currentVersion.value_or(ReleaseVersion::parse(u"0"_s).value_or(ReleaseVersion {}));
        offer = ReleaseFeed::newestOffer(entries, current, m_delegate.allowedChannels());
        // Reached only when the feed was fetched and read, so a failed check leaves the old date
        // in place. The inner catch keeps an unsaved date from discarding the offer already found.
        try {
            m_defaults.set(key(lastCheckDateKey), DefaultsValue::date(m_clock.now()));
        } catch (const Error &error) {
            logWarning(lcAppShell(), "update_check_date_not_saved", {{"code", error.code()}});
        }
        logInfo(lcAppShell(), "update_check_finished",
            {{"origin", logOrigin(m_configuration.feedUrl)}, {"offer", offer ? offer->version : u"none"_s}});
    } catch (const CancelledError &) {
        // Leaves without showing or reporting anything, since the cancel comes from the destructor
        // or from startCheck making way for a new run.
        co_return;
    } catch (const ReleaseFeedError &error) {
        if (!self)
            co_return;
        failure = error.message();
        logWarning(lcAppShell(), "update_check_failed",
            {{"origin", logOrigin(m_configuration.feedUrl)}, {"code", error.code()}, {"detail", error.detail()}});
    }

    // Read only after the wait, so that a user who asked while the check was running gets an
    // answer too.
    const bool wasInteractive = m_isInteractive;
    // Cleared before the delegate and the presenter are called, so that a check requested from
    // there starts anew instead of joining this finished one.
    m_isChecking = false;
    m_isInteractive = false;
    // An offer is shown whoever asked for the check. The delegate hears of it first, so that the
    // app can prepare before the dialog opens.
    if (offer) {
        m_delegate.updaterWillHandleShowingUpdate(true);
        m_presenter.presentAvailableRelease(*offer);
    } else if (wasInteractive) {
        m_delegate.updaterWillShowModalAlert();
        if (failure)
            m_presenter.presentCheckFailed(*failure);
        else
            m_presenter.presentUpToDate();
    }
    // Completions run in here and may destroy this updater, hence the test of self before going
    // on.
    m_delegate.updaterDidFinishUpdateCycle();
    if (!self)
        co_return;
    // The setting is read again, as it may have changed during the check. The next one comes a
    // full interval later, after a failure too.
    if (checksAutomatically())
        scheduleNextCheck(m_configuration.checkInterval);
    Q_EMIT checkFinished();
}

} // namespace quorvane
