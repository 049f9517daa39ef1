/*
 * Creates a challenge link for one control and exposes the progress, the link and the texts of its
 * tray. The control is turned into a preset once, at construction; start() then runs a coroutine
 * that asks the account for a challenge and lets the result through only if its link leads to the
 * website's page for that challenge. The outcome lives in the share state, from which the phase is
 * worked out on demand. After a failure, retry() has to clear the error before another start can
 * take effect.
 */
#include "challenges/menu-bar-control-challenge-tray-model.h"

#include "challenges/challenges-logging.h"
#include "challenges/control-challenge-sharing.h"
#include "challenges/quorvane-website-link.h"
#include "popup-chrome/trays/menu-bar-popup-tray-styles.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// A link the server sent that leads elsewhere than the website's challenge page.
class UntrustedChallengeLink final : public std::runtime_error {
public:
    UntrustedChallengeLink()
        : std::runtime_error("challenge link outside the website")
    {
    }
};

} // namespace

// The preset is made from m_control because the control parameter has already been moved from.
// This needs m_control to be declared before m_preset, as members are initialised in declaration
// order.
MenuBarControlChallengeTrayModel::MenuBarControlChallengeTrayModel(Control control,
    std::shared_ptr<ControlChallengeCreating> account, QuorvaneOrigin website, QuorvaneTelemetry &telemetry,
    const Calendar &calendar, std::optional<QuorvaneControlChallengePreview> initialChallenge, QObject *parent)
    : QObject(parent)
    , m_control(std::move(control))
    , m_account(std::move(account))
    , m_website(std::move(website))
    , m_telemetry(telemetry)
    , m_preset(ControlChallengeSharing::shareablePreset(m_control, calendar))
{
    // A challenge handed in passes the same link check as a created one. One that fails is
    // dropped, so the model begins as if none had been given.
    if (initialChallenge && !isTrusted(*initialChallenge))
        initialChallenge.reset();
    m_shareState = new QuorvaneControlChallengeShareState(std::move(initialChallenge), this);
    // The phase is computed from the challenge and the error, so a change of either has to
    // announce it.
    connect(m_shareState, &QuorvaneControlChallengeShareState::challengeChanged, this,
        &MenuBarControlChallengeTrayModel::phaseChanged);
    connect(m_shareState, &QuorvaneControlChallengeShareState::errorMessageChanged, this,
        &MenuBarControlChallengeTrayModel::phaseChanged);
}

MenuBarControlChallengeTrayModel::~MenuBarControlChallengeTrayModel()
{
    // Cancels the token that a creation still under way was given a copy of.
    m_token.cancel();
}

MenuBarControlChallengeTrayModel::Phase MenuBarControlChallengeTrayModel::phase() const
{
    // The order matters: an existing challenge wins over everything, so one handed in for a
    // control without a preset still shows as Ready. Creating is what remains, and therefore also
    // the phase before start() is called.
    if (m_shareState->challenge())
        return Phase::Ready;
    if (m_shareState->errorMessage() || !m_preset)
        return Phase::Failed;
    return Phase::Creating;
}

QString MenuBarControlChallengeTrayModel::title() const
{
    return u"Challenge a friend"_s;
}

QString MenuBarControlChallengeTrayModel::headerSymbol() const
{
    return u"person.2.wave.2.fill"_s;
}

QString MenuBarControlChallengeTrayModel::closeName() const
{
    return u"Close"_s;
}

QString MenuBarControlChallengeTrayModel::creatingText() const
{
    return u"Creating your challenge link\u2026"_s;
}

QString MenuBarControlChallengeTrayModel::failureTitle() const
{
    return u"Challenge link couldn\u2019t be created."_s;
}

QString MenuBarControlChallengeTrayModel::failureSymbol() const
{
    return u"exclamationmark.arrow.triangle.2.circlepath"_s;
}

QString MenuBarControlChallengeTrayModel::failureMessage() const
{
    if (!isFailed())
        return {};
    // Comes first because without a preset start() never runs, so no creation error would be there
    // to explain the failure.
    if (!m_preset)
        return u"This control can\u2019t be shared as a challenge: its settings are beyond what a challenge carries."_s;
    return m_shareState->errorMessage().value_or(QString());
}

QString MenuBarControlChallengeTrayModel::codeName() const
{
    return u"Challenge QR code"_s;
}

QString MenuBarControlChallengeTrayModel::link() const
{
    return m_shareState->challenge() ? m_shareState->challenge()->link.url : QString();
}

QString MenuBarControlChallengeTrayModel::caption() const
{
    return u"Scan to copy \u201c%1\u201d"_s.arg(m_control.name);
}

QString MenuBarControlChallengeTrayModel::shareTitle() const
{
    return u"Share challenge"_s;
}

QString MenuBarControlChallengeTrayModel::shareSymbol() const
{
    return u"square.and.arrow.up"_s;
}

QString MenuBarControlChallengeTrayModel::shareText() const
{
    if (!m_shareState->challenge())
        return {};
    // Name and link are filled in by one arg call, so a control name that contains "%2" is kept as
    // it is.
    return u"I'm challenging you to take on the \u201c%1\u201d screen-time commitment with me on Quorvane: %2"_s.arg(
        m_control.name, m_shareState->challenge()->link.url);
}

QString MenuBarControlChallengeTrayModel::retryTitle() const
{
    return u"Try again"_s;
}

QStringList MenuBarControlChallengeTrayModel::explanationTexts(
    const QColor &leadColor, const QColor &detailColor) const
{
    MenuBarPopupExplainer explainer;
    explainer.paragraphs = {
        {.lead = u"Build healthier screen habits together."_s,
            .explanation = u"They'll get their own version of \u201c%1\u201d and can adjust it before committing."_s.arg(
                m_control.name)},
        {.lead = u"They don't need Quorvane yet."_s,
            .explanation = u"The link walks them through signing up, connecting with you, and opening a "
                           u"ready-to-finish copy of this control."_s},
    };
    return MenuBarPopupTrayStyles().paragraphTexts(explainer, leadColor, detailColor);
}

void MenuBarControlChallengeTrayModel::start()
{
    assertMainThread();
    // Does nothing when there is nothing to send, when a link already exists, or while an error is
    // still set.
    if (!m_preset || m_shareState->challenge() || m_shareState->errorMessage())
        return;
    // A creation still under way is cancelled, and the new one gets its own token; with the
    // cancelled one it would throw as soon as its answer arrived.
    m_token.cancel();
    m_token = CancellationToken {};
    m_task = runCreation(m_token);
}

void MenuBarControlChallengeTrayModel::retry()
{
    assertMainThread();
    if (!canRetry())
        return;
    // Without this, start() would see the old error and return at once.
    m_shareState->clearError();
    start();
}

void MenuBarControlChallengeTrayModel::reportShareStarted()
{
    assertMainThread();
    m_telemetry.capture(QuorvaneTelemetryEventName::ChallengeShareStarted, QuorvaneTelemetrySurface::Social);
}

QCoro::Task<> MenuBarControlChallengeTrayModel::runCreation(CancellationToken token)
{
    // Reported once for each model, so retries don't count as further creations. Only the website
    // count comes from the control; the app and category counts are always sent as zero.
    if (!m_hasTrackedCreationStart) {
        m_hasTrackedCreationStart = true;
        m_telemetry.capture(QuorvaneTelemetryEventName::ChallengeCreationStarted, QuorvaneTelemetrySurface::Social,
            {{QuorvaneTelemetryPropertyKey::ControlledTargetAppCount, QuorvaneTelemetryPropertyValue::integer(0)},
                {QuorvaneTelemetryPropertyKey::ControlledTargetCategoryCount,
                    QuorvaneTelemetryPropertyValue::integer(0)},
                {QuorvaneTelemetryPropertyKey::ControlledTargetWebsiteCount,
                    QuorvaneTelemetryPropertyValue::integer(m_control.sites.size())}});
    }
    // Made before the await: a closure built inside the awaited expression would die twice under GCC 12.
    QuorvaneControlChallengeShareState::MakeChallenge makeChallenge
        = [account = m_account, preset = *m_preset, website = m_website, token] {
              // The closure holds copies and not the model, and createTrusted takes its arguments
              // by value into its own coroutine frame, so the request needs neither the model nor
              // the closure to stay alive. Dereferencing m_preset is sound because start() returns
              // early without one.
              return createTrusted(account, preset, website, token);
          };
    // The sign-in state is read on each attempt, so a retry after signing in sees the change.
    QCoro::Task<> creation = m_shareState->create(m_account->isSignedIn(), std::move(makeChallenge));
    co_await creation;
}

QCoro::Task<QuorvaneControlChallengePreview> MenuBarControlChallengeTrayModel::createTrusted(
    std::shared_ptr<ControlChallengeCreating> account, QuorvaneControlChallengePresetV1 preset,
    QuorvaneOrigin website, CancellationToken token)
{
    QuorvaneControlChallengePreview created = co_await account->createChallenge(std::move(preset), token);
    // The account may have changed nothing about a late answer: cancellation is checked again
    // after the await, so a challenge that arrives too late is neither checked nor returned.
    token.throwIfCancelled();
    // The expected path is built from the slug in the same answer: for the slug "abc" the link has
    // to match "/challenge/abc" on the website.
    if (!QuorvaneWebsiteLink::trusted(created.link.url, website, u"/challenge/"_s + created.link.slug)) {
        logWarning(lcChallenges(), "challenge_link_refused");
        throw UntrustedChallengeLink();
    }
    co_return created;
}

bool MenuBarControlChallengeTrayModel::isTrusted(const QuorvaneControlChallengePreview &challenge) const
{
    // The check of createTrusted as a yes or no instead of an exception. The constructor calls it,
    // so it may rely on m_website but not on m_shareState, which is not set by then.
    return QuorvaneWebsiteLink::trusted(challenge.link.url, m_website, u"/challenge/"_s + challenge.link.slug)
        .has_value();
}

} // namespace quorvane
