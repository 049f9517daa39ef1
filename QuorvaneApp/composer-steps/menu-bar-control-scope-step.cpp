/*
 * Edits the list of websites held by a control's draft. The draft's site input text is the only
 * store of that list: chosenSites parses it on each read, and an add or a removal alters the
 * parsed list and passes it to writeSites, which turns it back into text. When the model reports a
 * draft with a different site input, sitesChanged tells the views to read the chips and the recent
 * sites again, whoever made the edit. The typed entry, its refusal message and the focus flag stay
 * in the step and never reach the draft until an entry is accepted.
 */
#include "menu-bar-control-scope-step.h"

#include "focus-runtime/model/control-site-match.h"
#include "focus-runtime/quick-add/website-quick-add.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString invalidDomainMessage = u"Enter a valid domain, such as example.com."_s;
const QString productWebsiteMessage = u"Quorvane\u2019s website can\u2019t be added to a control."_s;
const QString duplicateMessage = u"This website is already included."_s;

bool containsDomain(const QList<WebsiteTarget> &sites, const QString &domain)
{
    return std::any_of(sites.begin(), sites.end(), [&](const WebsiteTarget &site) { return site.domain == domain; });
}

} // namespace

MenuBarControlScopeStep::MenuBarControlScopeStep(ControlDraftModel *draft, QSet<QString> lockedDomains,
    QList<WebsiteTarget> recentSites, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
    , m_lockedDomains(std::move(lockedDomains))
    , m_recentSites(std::move(recentSites))
    , m_scheduler(scheduler)
{
    if (m_draft) {
        // Other steps edit the same draft, so the site input is compared with its previous text; a
        // change to another field does not make the site lists refresh.
        connect(m_draft, &ControlDraftModel::draftChanged, this, [this](const ControlDraft &previous) {
            if (m_draft && previous.siteInput != m_draft->draft().siteInput)
                Q_EMIT sitesChanged();
        });
    }
}

std::optional<WebsiteTarget> MenuBarControlScopeStep::pendingWebsiteTarget(const QString &entry)
{
    // This check comes before normalising, so "a.com,b.com" is refused as a whole instead of being
    // reduced to one of its parts.
    if (entry.contains(u',') || entry.contains(u'\n'))
        return std::nullopt;
    // The normalised form is both what is validated and what the target is built from, so the two
    // cannot differ.
    const QString domain = WebsiteTarget::normalizeDomain(entry);
    if (!WebsiteQuickAdd::isValidWebsiteDomain(domain))
        return std::nullopt;
    return WebsiteTarget::fromDomain(domain);
}

void MenuBarControlScopeStep::setPendingSite(const QString &text)
{
    // Writing the same text back changes nothing, and a refusal that is on show stays there.
    if (text == m_pendingSite)
        return;
    m_pendingSite = text;
    Q_EMIT pendingSiteChanged();
    setValidationMessage(std::nullopt);
}

bool MenuBarControlScopeStep::isAddDisabled() const
{
    // Only a blank entry disables the button. A malformed domain can still be submitted, so that
    // addPendingSite can show the reason for refusing it.
    return m_pendingSite.trimmed().isEmpty();
}

QList<WebsiteTarget> MenuBarControlScopeStep::chosenSites() const
{
    // The draft is held by a QPointer, so this gives an empty list once the model has been
    // destroyed.
    return m_draft ? WebsiteTarget::domainsFromSiteInput(m_draft->draft().siteInput) : QList<WebsiteTarget> {};
}

QList<MenuBarScopeSite> MenuBarControlScopeStep::chips() const
{
    QList<MenuBarScopeSite> result;
    for (const WebsiteTarget &site : chosenSites()) {
        const bool isRemovable = !m_lockedDomains.contains(site.domain);
        result.append({site.domain, site.displayName, isRemovable,
            isRemovable ? u"Remove "_s + site.displayName : QString()});
    }
    return result;
}

QList<MenuBarScopeSite> MenuBarControlScopeStep::visibleRecentSites() const
{
    const QList<WebsiteTarget> chosen = chosenSites();
    QList<MenuBarScopeSite> result;
    for (const WebsiteTarget &site : m_recentSites) {
        // The filter runs on each read and m_recentSites is never altered, so a recent site
        // vanishes while it is chosen and returns to its old place after removal.
        if (containsDomain(chosen, site.domain) || ControlSiteMatch::isProductWebsiteDomain(site.domain))
            continue;
        result.append({site.domain, site.displayName, false, u"Add "_s + site.displayName});
    }
    return result;
}

void MenuBarControlScopeStep::setInputFocused(bool isFocused)
{
    if (isFocused == m_isInputFocused)
        return;
    m_isInputFocused = isFocused;
    Q_EMIT isInputFocusedChanged();
}

QString MenuBarControlScopeStep::prompt()
{
    return u"example.com"_s;
}

QString MenuBarControlScopeStep::addTitle()
{
    return u"Add"_s;
}

QString MenuBarControlScopeStep::addAccessibleName()
{
    return u"Add site"_s;
}

QString MenuBarControlScopeStep::recentTitle()
{
    return u"Recently chosen"_s;
}

void MenuBarControlScopeStep::appear()
{
    assertMainThread();
    // Cancelling first means that a repeated appearance restarts the delay and leaves one pending
    // call.
    m_focusTask.cancel();
    m_focusTask = m_scheduler.runAfter(focusDelay, [this] { setInputFocused(true); });
}

void MenuBarControlScopeStep::addPendingSite()
{
    assertMainThread();
    // The entry is checked for its form, then for the product's own website, then for duplicates.
    // Each refusal returns before the draft is touched and keeps the typed text, so it can be
    // corrected.
    const std::optional<WebsiteTarget> site = pendingWebsiteTarget(m_pendingSite);
    if (!site) {
        setValidationMessage(invalidDomainMessage);
        return;
    }
    if (ControlSiteMatch::isProductWebsiteDomain(site->domain)) {
        setValidationMessage(productWebsiteMessage);
        return;
    }
    QList<WebsiteTarget> sites = chosenSites();
    if (containsDomain(sites, site->domain)) {
        setValidationMessage(duplicateMessage);
        return;
    }
    sites.append(*site);
    writeSites(sites);
    // Emptying the entry also drops an earlier refusal, because setPendingSite resets the message
    // when the text changes.
    setPendingSite(QString());
    setInputFocused(true);
}

void MenuBarControlScopeStep::addRecentSite(const QString &domain)
{
    assertMainThread();
    // The domain is looked up among the recent sites, so the stored target is added and an unknown
    // domain is ignored.
    const auto found = std::find_if(
        m_recentSites.cbegin(), m_recentSites.cend(), [&](const WebsiteTarget &site) { return site.domain == domain; });
    QList<WebsiteTarget> sites = chosenSites();
    // Only what the row offers can be added: a stale click on a site chosen meanwhile changes nothing.
    if (found == m_recentSites.cend() || containsDomain(sites, domain)
        || ControlSiteMatch::isProductWebsiteDomain(domain))
        return;
    sites.append(*found);
    writeSites(sites);
}

void MenuBarControlScopeStep::removeSite(const QString &domain)
{
    assertMainThread();
    // Locked chips offer no removal, and the check is repeated here so that a direct call cannot
    // remove them either.
    if (m_lockedDomains.contains(domain))
        return;
    QList<WebsiteTarget> sites = chosenSites();
    sites.removeIf([&](const WebsiteTarget &site) { return site.domain == domain; });
    writeSites(sites);
}

void MenuBarControlScopeStep::setValidationMessage(std::optional<QString> message)
{
    if (message == m_validationMessage)
        return;
    m_validationMessage = std::move(message);
    Q_EMIT validationMessageChanged();
}

void MenuBarControlScopeStep::writeSites(const QList<WebsiteTarget> &sites)
{
    if (!m_draft)
        return;
    QStringList domains;
    for (const WebsiteTarget &site : sites)
        domains.append(site.domain);
    // The whole draft is copied and only its site input replaced, which keeps what the other steps
    // have written. An empty list becomes empty text.
    ControlDraft draft = m_draft->draft();
    draft.siteInput = domains.join(u'\n');
    m_draft->setDraft(draft);
}

} // namespace quorvane
