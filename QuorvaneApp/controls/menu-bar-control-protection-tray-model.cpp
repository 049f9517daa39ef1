/*
 * Drives the tray that stands before a protected action. The requirement in force is mapped to a
 * state, and the detail line, its symbol and the button are worked out from that state whenever
 * they are read. appear() runs once and starts the wait or the lock's timer; activate() then acts
 * only while the button is enabled. A wait goes through beginWait, a countdown and a scheduled
 * wake, a partner code through a coroutine, and success ends in onAuthorized. The private setters
 * compare first and emit only on a real change.
 */
#include "controls/menu-bar-control-protection-tray-model.h"

#include "focus-runtime/protection/mac-quit-protection-presentation.h"

#include "account/presentation/quorvane-error-operation.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "control-model/protection/quorvane-partner-code-copy.h"
#include "foundation/time-of-day-text.h"

#include "foundation/main-thread.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Kind = QuorvaneControlProtectionRequirement::Kind;

/// A No Way Out control turns into this wait once its lock has ended.
constexpr qint64 afterLockWaitSeconds = 600;
/// The lock's countdown spans a day.
constexpr double lockDuration = 86400.0;
// Caps the filter and is also the exact length the button asks for. The placeholder spells the
// number out on its own, so the two must change together.
constexpr qsizetype partnerCodeLength = 6;

} // namespace

// Only stores its arguments; nothing is scheduled before appear(). The clock and the scheduler are
// held by reference and must outlive the tray.
MenuBarControlProtectionTrayModel::MenuBarControlProtectionTrayModel(Control control, MacControlProtectedAction action,
    QuorvaneControlProtectionRequirement requirement, std::optional<QString> partnerDisplayName,
    std::optional<QString> progressLabel, MenuBarControlProtectionTrayActions actions, const Clock &clock,
    Scheduler &scheduler, QLocale locale, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_control(std::move(control))
    , m_action(std::move(action))
    , m_requirement(std::move(requirement))
    , m_partnerDisplayName(std::move(partnerDisplayName))
    , m_progressLabel(std::move(progressLabel))
    , m_actions(std::move(actions))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_locale(std::move(locale))
    , m_calendar(std::move(calendar))
{
}

MenuBarControlProtectionTrayModel::~MenuBarControlProtectionTrayModel()
{
    // A verification that answers after the tray has gone authorises nothing and shows nothing.
    m_verificationToken.cancel();
}

// Empty until appear() runs, so the constructor's requirement counts until then. When a lock ends,
// only the active one is replaced by a wait; m_requirement keeps the lock.
QuorvaneControlProtectionRequirement MenuBarControlProtectionTrayModel::effectiveRequirement() const
{
    return m_activeRequirement.value_or(m_requirement);
}

// "12a-34567" becomes "123456": the letter and the dash are skipped, and the 7 is dropped because
// six digits are already held.
QString MenuBarControlProtectionTrayModel::filteredPartnerCode(const QString &text)
{
    QString digits;
    for (const QChar character : text) {
        // Only ASCII digits: other scripts' digits look alike but the server compares the ASCII code.
        if (character >= u'0' && character <= u'9' && digits.size() < partnerCodeLength)
            digits.append(character);
    }
    return digits;
}

QString MenuBarControlProtectionTrayModel::waitDurationText(qint64 seconds)
{
    if (seconds < 120)
        return u"wait 1 minute"_s;
    // Whole division rounds down: 179 seconds read "wait 2 minutes", 600 read "wait 10 minutes".
    return u"wait %1 minutes"_s.arg(seconds / 60);
}

MenuBarControlProtectionTrayModel::State MenuBarControlProtectionTrayModel::state() const
{
    const QuorvaneControlProtectionRequirement requirement = effectiveRequirement();
    switch (requirement.kind()) {
    case Kind::Authorized:
        return State::Authorized;
    case Kind::Immutable:
        return State::Immutable;
    case Kind::RequiresProof:
        // Every proof other than a partner code counts as a wait, and the Wait branches
        // dereference waitSeconds() unchecked, so a further kind of proof needs a state of its
        // own.
        return requirement.proof()->kind() == QuorvaneControlProtectionProof::Kind::PartnerCode ? State::PartnerCode
                                                                                                : State::Wait;
    case Kind::Unavailable:
        return State::Unavailable;
    }
    // Each kind returns above. Without a default branch a compiler can warn about a kind that was
    // left out, which matters because arriving here is undefined behaviour.
    Q_UNREACHABLE();
}

QString MenuBarControlProtectionTrayModel::progressLabel() const
{
    // A missing label gives an empty string. toUpper() ignores m_locale, so the capitals are the
    // same for every user.
    return m_progressLabel.value_or(QString()).toUpper();
}

QString MenuBarControlProtectionTrayModel::title() const
{
    return u"Hardcore mode is enabled"_s;
}

QString MenuBarControlProtectionTrayModel::titleSymbol() const
{
    return u"shield.lefthalf.filled"_s;
}

QString MenuBarControlProtectionTrayModel::protectionReason() const
{
    const std::optional<MacBrowserProtectionAction> &change = m_action.browserChange();
    const std::optional<SupportedBrowser> browser = change ? change->browser() : std::nullopt;
    // The presenter's name is asked for only when the change concerns a browser and a callback was
    // given, since calling an empty std::function throws. Otherwise an empty name is passed on.
    return m_action.protectionReason(browser && m_actions.browserName ? m_actions.browserName(*browser) : QString());
}

QString MenuBarControlProtectionTrayModel::reasonText() const
{
    // Name and reason are escaped apart from the bold tags, so a less-than sign in a control's
    // name is displayed and not read as markup.
    return u"<b>"_s + m_control.name.toHtmlEscaped() + u"</b> "_s + protectionReason().toHtmlEscaped();
}

QString MenuBarControlProtectionTrayModel::reasonAccessibleText() const
{
    return m_control.name + u' ' + protectionReason();
}

QString MenuBarControlProtectionTrayModel::detailText() const
{
    const QuorvaneControlProtectionRequirement requirement = effectiveRequirement();
    switch (state()) {
    case State::Authorized:
    case State::Unavailable:
        return detailAccessibleText().toHtmlEscaped();
    case State::Immutable:
        // Cuts the first ten characters off the accessible sentence and puts them back in bold.
        // That sentence must therefore keep beginning with exactly these words.
        return u"<b>No Way Out</b>"_s + (detailAccessibleText().mid(u"No Way Out"_s.size())).toHtmlEscaped();
    case State::Wait:
        return u"You must <b>"_s + waitDurationText(*requirement.proof()->waitSeconds())
            + u"</b> before you can authorize this action for one hour."_s;
    case State::PartnerCode:
        return {};
    }
    Q_UNREACHABLE();
}

QString MenuBarControlProtectionTrayModel::detailAccessibleText() const
{
    const QuorvaneControlProtectionRequirement requirement = effectiveRequirement();
    switch (state()) {
    case State::Authorized:
        // The date is dereferenced without a check here and for Immutable, so both kinds of
        // requirement must carry one.
        return u"Authorized until "_s + shortTimeText(*requirement.date(), m_locale, m_calendar) + u"."_s;
    case State::Immutable: {
        // Day and time are both taken from this one converted moment, so they agree: 23:30 UTC on
        // May 1 is shown as May 2, 1:30 for a calendar two hours ahead.
        const QDateTime local = requirement.date()->toDateTime().toTimeZone(m_calendar.timeZone());
        return u"No Way Out keeps this locked until "_s + m_locale.toString(local.date(), u"MMM d, yyyy"_s) + u" at "_s
            + shortTimeOfDay(m_locale, local.time()) + u"."_s;
    }
    case State::Wait:
        return u"You must "_s + waitDurationText(*requirement.proof()->waitSeconds())
            + u" before you can authorize this action for one hour."_s;
    case State::Unavailable:
        return u"This Override can't authorize this action. The control stays protected."_s;
    case State::PartnerCode:
        return {};
    }
    Q_UNREACHABLE();
}

QString MenuBarControlProtectionTrayModel::detailSymbol() const
{
    switch (state()) {
    case State::Authorized:
        return u"checkmark.circle.fill"_s;
    case State::Immutable:
        return u"lock.fill"_s;
    case State::Wait:
        return u"timer"_s;
    case State::Unavailable:
        return u"exclamationmark.shield.fill"_s;
    case State::PartnerCode:
        return {};
    }
    Q_UNREACHABLE();
}

bool MenuBarControlProtectionTrayModel::isDetailCard() const
{
    return state() == State::Authorized || state() == State::Unavailable;
}

// Never true together with isDetailCard(). PartnerCode is neither, as its detail is empty.
bool MenuBarControlProtectionTrayModel::isDetailInButtonGroup() const
{
    return state() == State::Immutable || state() == State::Wait;
}

QString MenuBarControlProtectionTrayModel::partnerPrompt() const
{
    return QuorvanePartnerCodeCopy::askForCode(m_partnerDisplayName);
}

QString MenuBarControlProtectionTrayModel::partnerCodePlaceholder() const
{
    return u"6-digit partner code"_s;
}

MenuBarControlProtectionTrayModel::ButtonKind MenuBarControlProtectionTrayModel::buttonKind() const
{
    switch (state()) {
    case State::Immutable:
        // The countdown is made in appear(), so before that the button is a plain text button, and
        // a disabled one.
        if (!m_countdown)
            return ButtonKind::Text;
        return m_countdown->isFinished() ? ButtonKind::Ready : ButtonKind::Countdown;
    case State::Wait:
        // Asked before the countdown, because a reused wait that is already over gets no countdown
        // and must still offer the ready button.
        if (m_isWaitReady)
            return ButtonKind::Ready;
        if (!m_countdown)
            return ButtonKind::Text;
        return m_countdown->isFinished() ? ButtonKind::Ready : ButtonKind::Countdown;
    case State::Authorized:
    case State::PartnerCode:
    case State::Unavailable:
        return ButtonKind::Text;
    }
    Q_UNREACHABLE();
}

QString MenuBarControlProtectionTrayModel::buttonTitle() const
{
    switch (state()) {
    case State::Authorized:
        return u"Continue"_s;
    case State::PartnerCode:
        return m_isValidating ? u"Checking…"_s : u"Verify partner code"_s;
    case State::Unavailable:
        return u"Keep control protected"_s;
    case State::Immutable:
    case State::Wait:
        return u"Locked for …"_s;
    }
    Q_UNREACHABLE();
}

bool MenuBarControlProtectionTrayModel::isButtonEnabled() const
{
    switch (state()) {
    case State::Authorized:
    case State::Unavailable:
        return true;
    case State::PartnerCode:
        // Five digits leave the button off, and so does a check under way, which keeps a second
        // verification from starting beside the first.
        return m_partnerCode.size() == partnerCodeLength && !m_isValidating;
    case State::Immutable:
    case State::Wait:
        return buttonKind() == ButtonKind::Ready;
    }
    Q_UNREACHABLE();
}

QString MenuBarControlProtectionTrayModel::readyTitle() const
{
    return u"Disable it for 60 minutes"_s;
}

void MenuBarControlProtectionTrayModel::appear()
{
    assertMainThread();
    // A second run would ask for the wait again and schedule another wake.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    // The active requirement is still empty, so this passes the equality test and emits
    // requirementChanged. The state is the same before and after, so buttonChanged stays silent.
    setActiveRequirement(m_requirement);
    switch (state()) {
    case State::Wait:
        startWait(*m_requirement.proof()->waitSeconds());
        return;
    case State::Immutable: {
        const Date until = *m_requirement.date();
        // The total also sets the pace: 86400 seconds are more than an hour, so this countdown
        // refreshes every minute, while the 600-second wait after it refreshes every second.
        replaceCountdown(until, lockDuration, u"No Way Out locked"_s);
        // A lock with 90 seconds left wakes in 90; one that ended 30 seconds ago gives 0 instead
        // of -30 and moves on to the wait through the same path.
        const TimeInterval delay = std::max(0.0, until.secondsSinceReference() - m_clock.now().secondsSinceReference());
        m_pendingWake = m_scheduler.runAfter(delay, [this] {
            // The requirement changes before the wait starts, so state() already answers Wait when
            // startWait() emits buttonChanged.
            setActiveRequirement(QuorvaneControlProtectionRequirement::requiresProof(
                QuorvaneControlProtectionProof::wait(afterLockWaitSeconds)));
            startWait(afterLockWaitSeconds);
        });
        return;
    }
    case State::Authorized:
    case State::PartnerCode:
    case State::Unavailable:
        return;
    }
}

void MenuBarControlProtectionTrayModel::startWait(qint64 seconds)
{
    // The old countdown goes first, so a start that fails leaves none behind that could finish and
    // turn the button ready.
    replaceCountdown(std::nullopt, 0, {});
    QuorvaneControlProtectionWait wait;
    try {
        wait = m_actions.beginWait(seconds);
    } catch (const std::exception &) {
        // With no countdown and no ready wait, buttonKind() is Text and the button stays disabled.
        setWait(std::nullopt, false);
        setErrorMessage(u"The wait couldn’t start. Try again."_s);
        return;
    }
    m_wait = wait;
    // One reading of the clock serves both the ready test and the delay, so the two cannot
    // disagree.
    const Date now = m_clock.now();
    setWait(wait.readyAt(), wait.isReady(now));
    if (m_isWaitReady)
        return;
    // The total is the wait's full length, not the time left. For a reused 600-second wait with
    // 150 seconds to go the two differ.
    replaceCountdown(wait.readyAt(), static_cast<double>(seconds), u"Hardcore wait locked"_s);
    const TimeInterval delay = std::max(0.0, wait.readyAt().secondsSinceReference() - now.secondsSinceReference());
    // Keeps the end date and flips only the ready flag, so the button turns ready even if the
    // countdown has not refreshed yet.
    m_pendingWake = m_scheduler.runAfter(delay, [this] { setWait(m_waitEndsAt, true); });
}

void MenuBarControlProtectionTrayModel::setPartnerCodeText(const QString &text)
{
    const QString filtered = filteredPartnerCode(text);
    // The field shows what was kept even when the kept digits did not change (a letter typed after them).
    m_partnerCode = filtered;
    Q_EMIT partnerCodeChanged();
    // The number of digits decides whether the button is enabled, so the sixth one has to refresh
    // it.
    Q_EMIT buttonChanged();
    setErrorMessage({});
}

void MenuBarControlProtectionTrayModel::activate()
{
    assertMainThread();
    // Repeats the button's own rule, so a call during a countdown or a running check does nothing.
    if (!isButtonEnabled())
        return;
    switch (state()) {
    case State::Authorized:
        m_actions.onAuthorized();
        return;
    case State::Unavailable:
        m_actions.onClose();
        return;
    case State::PartnerCode:
        verifyPartnerCode();
        return;
    case State::Wait:
        continueAfterWait();
        return;
    case State::Immutable:
        m_actions.onAuthorized();
        return;
    }
}

void MenuBarControlProtectionTrayModel::continueAfterWait()
{
    // A wait that was ready can stop being so while the tray stays open, so readiness is asked
    // again at the moment of the click and not taken from m_isWaitReady.
    if (m_wait && !m_wait->isReady(m_clock.now())) {
        // Read before the reset, as the new wait must run for the same length as the lapsed one.
        const qint64 seconds = m_wait->durationSeconds();
        m_wait.reset();
        startWait(seconds);
        // startWait() sets a message of its own when it fails, and that one must not be
        // overwritten by a claim that the wait started again.
        if (m_errorMessage.isEmpty())
            setErrorMessage(u"The wait ran out before you continued, so it started again."_s);
        return;
    }
    m_actions.onAuthorized();
}

void MenuBarControlProtectionTrayModel::close()
{
    assertMainThread();
    // A verification that resumes later sees the cancelled token and stops; cancelling the wake
    // keeps a lock's end from starting a wait for a closed tray.
    m_verificationToken.cancel();
    m_pendingWake.cancel();
    m_actions.onClose();
}

void MenuBarControlProtectionTrayModel::verifyPartnerCode()
{
    // Raised before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. If it finished within this call, raising the flag afterwards would leave it
    // stuck.
    setValidating(true);
    setErrorMessage({});
    m_verificationToken.cancel();
    // Each attempt needs a fresh token, since runVerification() gives up on a cancelled one.
    m_verificationToken = CancellationToken {};
    m_verification = runVerification(m_partnerCode, m_verificationToken);
}

// Code and token come by value, so the coroutine keeps its own copies while the user edits the
// field or a new attempt replaces the token.
QCoro::Task<> MenuBarControlProtectionTrayModel::runVerification(QString code, CancellationToken token)
{
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await m_actions.validatePartnerCode(code, token);
    } catch (...) {
        // Only stored here: no member may be touched until the check below has shown that the tray
        // still exists.
        failure = std::current_exception();
    }
    if (!self || token.isCancelled())
        co_return;
    if (!failure) {
        m_actions.onAuthorized();
        // onAuthorized() may have deleted the tray, so the pointer is tested once more before a
        // member is used.
        if (self)
            setValidating(false);
        co_return;
    }
    // A cancelled check shows no message but still falls through to release the button.
    if (!QuorvaneUserFacingErrorCopy::isCancellationError(failure))
        setErrorMessage(QuorvaneUserFacingErrorCopy::message(failure, QuorvaneErrorOperation::ValidatePartnerCode));
    setValidating(false);
}

void MenuBarControlProtectionTrayModel::replaceCountdown(
    std::optional<Date> until, double total, const QString &identifier)
{
    if (m_countdown)
        m_countdown->deleteLater();
    m_countdown = until ? new MenuBarControlProtectionCountdown(*until, total, identifier, m_clock, m_scheduler, this)
                        : nullptr;
    if (m_countdown)
        connect(m_countdown, &MenuBarControlProtectionCountdown::refreshed, this, [this] {
            // Ordinary refreshes reach the view through the countdown's own properties. Only its
            // end changes the kind of button.
            if (m_countdown && m_countdown->isFinished())
                Q_EMIT buttonChanged();
        });
    // Also needed when the countdown was only removed, because the countdown property has
    // buttonChanged as its notifier.
    Q_EMIT buttonChanged();
}

void MenuBarControlProtectionTrayModel::setActiveRequirement(QuorvaneControlProtectionRequirement requirement)
{
    if (m_activeRequirement == requirement)
        return;
    // Must be read before the assignment, as state() looks at the active requirement. A lock
    // turning into a wait emits both signals, a change within one state only the first.
    const State before = state();
    m_activeRequirement = std::move(requirement);
    Q_EMIT requirementChanged();
    if (state() != before)
        Q_EMIT buttonChanged();
}

void MenuBarControlProtectionTrayModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void MenuBarControlProtectionTrayModel::setValidating(bool isValidating)
{
    if (m_isValidating == isValidating)
        return;
    m_isValidating = isValidating;
    Q_EMIT isValidatingChanged();
    // The button's title and enabled flag both depend on the validating flag.
    Q_EMIT buttonChanged();
}

void MenuBarControlProtectionTrayModel::setWait(std::optional<Date> endsAt, bool isReady)
{
    if (m_waitEndsAt == endsAt && m_isWaitReady == isReady)
        return;
    m_waitEndsAt = endsAt;
    m_isWaitReady = isReady;
    Q_EMIT buttonChanged();
}

} // namespace quorvane
