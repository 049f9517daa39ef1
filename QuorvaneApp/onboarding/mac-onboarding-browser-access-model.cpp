/*
 * Joins the browser access page to the focus runtime in both directions. Runtime signals rebuild
 * the rows or are passed on as this object's own change signals, and the getters read the runtime
 * afresh at each call. User actions go the other way, as requests to the runtime's browser
 * enforcement, and their effects return through those same signals. The one piece of progress kept
 * here is the browser being restarted, which lets the end of its permission request be told from
 * that of others. The runtime is held weakly, so getters and actions check for it first.
 */
#include "onboarding/mac-onboarding-browser-access-model.h"

#include "onboarding/mac-onboarding-store.h"

#include "focus-runtime/runtime/focus-runtime.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include "foundation/clock.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MacOnboardingBrowserAccessModel::MacOnboardingBrowserAccessModel(FocusRuntime &model, const Clock &clock,
    std::function<void()> onBack, std::function<void()> onContinue, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_clock(clock)
    , m_onBack(std::move(onBack))
    , m_onContinue(std::move(onContinue))
    , m_rows(new MacOnboardingBrowserRowsModel(this))
{
    // The surfaces feed both the rows and `canContinue`, so both are brought up to date, the rows
    // first.
    connect(&model, &FocusRuntime::browserSurfacesChanged, this, [this] {
        updateRows();
        Q_EMIT canContinueChanged();
    });
    connect(&model, &FocusRuntime::includedBrowserIdsChanged, this, &MacOnboardingBrowserAccessModel::updateRows);
    connect(&model.browserEnforcement(), &FocusRuntimeBrowserEnforcement::permissionRequestChanged, this,
        &MacOnboardingBrowserAccessModel::permissionRequestChanged);
    connect(&model, &FocusRuntime::lastErrorMessageChanged, this, &MacOnboardingBrowserAccessModel::errorTextChanged);
    connect(&model.browserEnforcement(), &FocusRuntimeBrowserEnforcement::restartOfferChanged, this,
        &MacOnboardingBrowserAccessModel::restartTitleChanged);
    connect(&model.browserEnforcement(), &FocusRuntimeBrowserEnforcement::isRefreshingBrowserSurfacesChanged, this,
        &MacOnboardingBrowserAccessModel::isRefreshEnabledChanged);
    // The connections report only later changes, so the first rows are filled in here.
    updateRows();
}

QString MacOnboardingBrowserAccessModel::errorText() const
{
    return m_model ? m_model->lastErrorMessage().value_or(QString()) : QString();
}

QString MacOnboardingBrowserAccessModel::restartTitle() const
{
    // Without an offer the title is empty, which also makes `showsAccessNotice` true. That is why
    // both properties share one change signal.
    if (!m_model || !m_model->browserEnforcement().restartOfferBrowser())
        return {};
    return u"Restart "_s + m_model->browserEnforcement().restartOfferBrowserName() + u" with access"_s;
}

bool MacOnboardingBrowserAccessModel::isRefreshEnabled() const
{
    return m_model && !m_model->browserEnforcement().isRefreshingBrowserSurfaces();
}

bool MacOnboardingBrowserAccessModel::canContinue() const
{
    return m_model && MacOnboardingStore::hasAuthorizedBrowser(m_model->browserSurfaces());
}

QString MacOnboardingBrowserAccessModel::privacyLead() const
{
    return QuorvaneAnalyticsSharing::detailLead();
}

QString MacOnboardingBrowserAccessModel::privacyEmphasis() const
{
    return QuorvaneAnalyticsSharing::detailEmphasis();
}

QString MacOnboardingBrowserAccessModel::accessNotice()
{
    return u"Turning a browser on adds a copy of its menu entry that opens it with remote debugging on the loopback "
           u"address. Any program on this computer can then control its tabs; on a shared computer, decide first."_s;
}

QString MacOnboardingBrowserAccessModel::privacyDetail() const
{
    return QuorvaneAnalyticsSharing::detail();
}

void MacOnboardingBrowserAccessModel::setBrowserOn(int row, bool turnOn)
{
    assertMainThread();
    // The row number comes from the view and is checked against the rows held now, which may have
    // been replaced since the switch was drawn.
    if (!m_model || row < 0 || row >= m_rows->rows().size())
        return;
    const MacOnboardingBrowserRow &browserRow = m_rows->rows().at(row);
    // The browser and the action are copied out before the runtime is called. Its signals can lead
    // back to `updateRows`, which replaces the rows, so `browserRow` must not be used after that
    // call.
    const SupportedBrowser browser = browserRow.browser;
    const std::optional<MacOnboardingBrowserToggleAction> action = browserRow.actionFor(turnOn);
    if (!action)
        return;
    switch (*action) {
    case MacOnboardingBrowserToggleAction::RequestPermission:
        m_model->browserEnforcement().requestBrowserPermission(browser, u"macos_setup"_s);
        return;
    case MacOnboardingBrowserToggleAction::RestartBrowser:
        startRestart(browser);
        return;
    case MacOnboardingBrowserToggleAction::Include:
        m_model->browserEnforcement().setBrowserIncluded(browser, true, m_clock.now());
        return;
    case MacOnboardingBrowserToggleAction::Exclude:
        m_model->browserEnforcement().setBrowserIncluded(browser, false, m_clock.now());
        return;
    }
}

void MacOnboardingBrowserAccessModel::restartBrowser()
{
    assertMainThread();
    if (!m_model)
        return;
    if (const std::optional<SupportedBrowser> browser = m_model->browserEnforcement().restartOfferBrowser())
        startRestart(*browser);
}

void MacOnboardingBrowserAccessModel::startRestart(SupportedBrowser browser)
{
    // The browser is remembered only if its request is still active after this call. If the
    // request has already ended, remembering it would leave a stale entry that a later, unrelated
    // change could report as a finished restart.
    m_model->browserEnforcement().restartBrowserWithAccess(browser, u"macos_setup"_s);
    if (m_model && m_model->browserEnforcement().isPermissionRequestActive(browser))
        m_restartingBrowser = browser;
}

void MacOnboardingBrowserAccessModel::permissionRequestChanged()
{
    updateRows();
    // This signal does not say which request changed, so the remembered browser is looked up by
    // itself. While its request is active, changes to other browsers' requests only refresh the
    // rows.
    if (!m_restartingBrowser || !m_model
        || m_model->browserEnforcement().isPermissionRequestActive(*m_restartingBrowser))
        return;
    // Cleared before the signal, so that a handler causing another request change does not
    // announce the same restart twice.
    m_restartingBrowser.reset();
    Q_EMIT browserRestarted();
}

void MacOnboardingBrowserAccessModel::refresh()
{
    assertMainThread();
    // `isRefreshEnabled` is false without a runtime, so it also guards the dereference below, and
    // it drops a second refresh while one is running.
    if (isRefreshEnabled())
        m_model->browserEnforcement().refreshBrowserSurfaces();
}

void MacOnboardingBrowserAccessModel::back()
{
    assertMainThread();
    if (m_onBack)
        m_onBack();
}

void MacOnboardingBrowserAccessModel::proceed()
{
    assertMainThread();
    // The condition is tested again at the click, since the surfaces may have changed after the
    // button was enabled.
    if (canContinue() && m_onContinue)
        m_onContinue();
}

void MacOnboardingBrowserAccessModel::updateRows()
{
    if (!m_model)
        return;
    // The callbacks capture a weak pointer by value and test it at each call. Without the runtime,
    // no request counts as active, no restart is possible and the name falls back to `shortName`.
    const QPointer<FocusRuntime> model = m_model;
    m_rows->setRows(MacOnboardingBrowserRow::make(
        model->browserSurfaces(), model->includedBrowserIds(),
        [model](SupportedBrowser browser) {
            return model && model->browserEnforcement().isPermissionRequestActive(browser);
        },
        [model](SupportedBrowser browser) {
            return model ? model->browserEnforcement().browserName(browser) : shortName(browser);
        },
        [model](
            SupportedBrowser browser) { return model && model->browserEnforcement().canRestartWithAccess(browser); }));
}

} // namespace quorvane
