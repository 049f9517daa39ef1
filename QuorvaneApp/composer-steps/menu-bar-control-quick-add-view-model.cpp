/*
 * Adds websites to an existing control by editing a private draft that is filled with nothing but
 * the control's domains. The scope step works on that draft, and its chosen sites decide whether
 * Save is enabled and what is sent to the runtime. A failed save leaves a message and emits
 * neither saved signal; a successful one clears the message and emits both. The opened control is
 * not replaced after a save, so later comparisons still use its original sites.
 */
#include "menu-bar-control-quick-add-view-model.h"

#include "composer-steps/model/composer-logging.h"

#include "control-model/draft/control-validation-error.h"
#include "focus-runtime/quick-add/mac-quick-add-error.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/error.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Writes one domain per line, so two sites give two lines and a control without sites gives an
// empty input.
ControlDraft siteDraft(const Control &control)
{
    QStringList domains;
    for (const WebsiteTarget &site : control.sites)
        domains.append(site.domain);
    ControlDraft draft;
    draft.siteInput = domains.join(u'\n');
    return draft;
}

QSet<QString> domainsOf(const Control &control)
{
    QSet<QString> domains;
    for (const WebsiteTarget &site : control.sites)
        domains.insert(site.domain);
    return domains;
}

} // namespace

// Initialization follows the members' declaration order: the draft model reads m_control, and the
// scope step needs both. Use m_control here, not the parameter, which has been moved from.
MenuBarControlQuickAddViewModel::MenuBarControlQuickAddViewModel(
    FocusRuntime &runtime, Scheduler &scheduler, Control control, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_control(std::move(control))
    , m_sites(new ControlDraftModel(siteDraft(m_control), this))
    , m_scopeStep(new MenuBarControlScopeStep(m_sites, domainsOf(m_control), {}, scheduler, this))
{
    connect(m_sites, &ControlDraftModel::draftChanged, this, &MenuBarControlQuickAddViewModel::isSaveEnabledChanged);
}

QString MenuBarControlQuickAddViewModel::title()
{
    return u"Add websites"_s;
}

QString MenuBarControlQuickAddViewModel::note()
{
    return u"To remove targets, use Edit control."_s;
}

QString MenuBarControlQuickAddViewModel::cancelTitle()
{
    return u"Cancel"_s;
}

QString MenuBarControlQuickAddViewModel::saveTitle()
{
    return u"Save"_s;
}

bool MenuBarControlQuickAddViewModel::isSaveEnabled() const
{
    return m_scopeStep->chosenSites() != m_control.sites;
}

void MenuBarControlQuickAddViewModel::appear()
{
    m_scopeStep->appear();
}

void MenuBarControlQuickAddViewModel::cancel()
{
    Q_EMIT cancelled();
}

void MenuBarControlQuickAddViewModel::save()
{
    assertMainThread();
    const QList<WebsiteTarget> sites = m_scopeStep->chosenSites();
    Control stored;
    try {
        stored = m_runtime.controlEditing().quickAddWebsiteControl(m_control.id, sites);
    } catch (const ControlValidationError &error) {
        setErrorMessage(error.message());
        logWarning(lcComposer(), "quick_add_refused", {{"code", error.code()}});
        return;
    } catch (const MacQuickAddError &error) {
        // A site the runtime refuses stays refused however often Save is pressed: say why instead of "try again".
        setErrorMessage(error.message());
        logWarning(lcComposer(), "quick_add_refused", {{"code", error.code()}});
        return;
    } catch (const std::exception &error) {
        // Must stay last, since handlers are tried in order and this one takes anything derived
        // from std::exception.
        setErrorMessage(u"Changes couldn\u2019t be saved. Try again."_s);
        logWarning(lcComposer(), "quick_add_failed", {{"code", errorCode(error)}});
        return;
    }
    setErrorMessage(std::nullopt);
    // Compares what the runtime returned, not what was sent, with the control as opened.
    const bool sitesChanged = stored.sites != m_control.sites;
    Q_EMIT saved(stored, sitesChanged);
    Q_EMIT savedControlId(stored.id.toString(QUuid::WithoutBraces).toUpper(), sitesChanged);
}

void MenuBarControlQuickAddViewModel::setErrorMessage(std::optional<QString> message)
{
    // The same refusal twice in a row emits no second signal.
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace quorvane
