/*
 * Presents the social model's current leaderboard page as flat entries for QML, either ranked rows
 * or gaps standing for hidden ranks. The model holds the chosen mode, audience, open actions and
 * pending changes; the invokable methods pass requests to it, and its signals bring control back
 * to rebuild(), which makes all entries anew. The one piece of interaction state kept here is the
 * id of the gap being revealed, so revealGap() and runReveal() call rebuild() themselves.
 */
#include "menu-bar-social-leaderboard-card-model.h"

#include "menu-bar-social-styles.h"

#include "control-model/protection/quorvane-social-display-name.h"
#include "popup-chrome/quorvane-xp-text.h"

#include "foundation/main-thread.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarSocialLeaderboardCardModel::MenuBarSocialLeaderboardCardModel(MenuBarSocialModel &model, QObject *parent)
    : QObject(parent)
    , m_model(&model)
{
    // The loop works because these signals share one member pointer type; a signal with different
    // parameters would need its own connect. Each of them can change what a row shows, so all lead
    // to a full rebuild.
    for (const auto signal : {&MenuBarSocialModel::stateChanged, &MenuBarSocialModel::leaderboardChanged,
             &MenuBarSocialModel::pendingPartnerMutationChanged, &MenuBarSocialModel::expandedActionsProfileIDChanged,
             &MenuBarSocialModel::pendingRemoveConnectionIDChanged, &MenuBarSocialModel::xpSyncErrorMessageChanged,
             &MenuBarSocialModel::leaderboardPageErrorMessageChanged})
        connect(&model, signal, this, &MenuBarSocialLeaderboardCardModel::rebuild);
    rebuild();
}

QString MenuBarSocialLeaderboardCardModel::title() const
{
    return u"Leaderboard"_s;
}

QString MenuBarSocialLeaderboardCardModel::tabsAccessibleName() const
{
    return u"Leaderboard"_s;
}

QList<MenuBarSocialLeaderboardTab> MenuBarSocialLeaderboardCardModel::tabs() const
{
    const int selected = selectedTabIndex();
    return {{u"Last 7 days"_s, selected == 0}, {u"All time"_s, selected == 1}};
}

// A missing model, or any mode other than AllTime, counts as the first tab.
int MenuBarSocialLeaderboardCardModel::selectedTabIndex() const
{
    return m_model && m_model->selectedLeaderboardMode() == MenuBarSocialLeaderboardMode::AllTime ? 1 : 0;
}

QString MenuBarSocialLeaderboardCardModel::audienceTitle() const
{
    return m_model && m_model->selectedLeaderboardScope() == MenuBarSocialLeaderboardScope::Friends ? u"Friends"_s
                                                                                                      : u"Global"_s;
}

QString MenuBarSocialLeaderboardCardModel::audienceSymbol() const
{
    return m_model && m_model->selectedLeaderboardScope() == MenuBarSocialLeaderboardScope::Friends
        ? u"person.2.fill"_s
        : u"globe"_s;
}

QString MenuBarSocialLeaderboardCardModel::audienceAccessibleName() const
{
    return u"Leaderboard audience"_s;
}

// The ids come back through chooseAudience(), which parses them as raw scope values, so they must
// match the enum and are not free text. Without a model Global is tinted, in line with
// audienceTitle().
QList<MenuBarNativeMenuItem> MenuBarSocialLeaderboardCardModel::audienceItems() const
{
    const bool isFriends = m_model && m_model->selectedLeaderboardScope() == MenuBarSocialLeaderboardScope::Friends;
    // The tint alone marks the current audience; the rows keep no checkmark column.
    return {{.id = u"friends"_s,
                .title = u"Friends"_s,
                .systemName = u"person.2.fill"_s,
                .selection = std::nullopt,
                .isTinted = isFriends},
        {.id = u"global"_s,
            .title = u"Global"_s,
            .systemName = u"globe"_s,
            .selection = std::nullopt,
            .isTinted = !isFriends}};
}

// A failed XP sync may be why the board is empty, so it takes precedence over the plain empty
// text.
QString MenuBarSocialLeaderboardCardModel::emptyText() const
{
    return m_model && m_model->xpSyncErrorMessage() ? u"XP couldn\u2019t sync. Refresh to try again."_s
                                                    : u"No rankings yet."_s;
}

QString MenuBarSocialLeaderboardCardModel::pageErrorText() const
{
    return m_model ? m_model->leaderboardPageErrorMessage().value_or(QString()) : QString();
}

QString MenuBarSocialLeaderboardCardModel::syncText() const
{
    return m_model ? m_model->xpSyncText().value_or(QString()) : QString();
}

QString MenuBarSocialLeaderboardCardModel::removeTitle() const
{
    return u"Remove"_s;
}

QString MenuBarSocialLeaderboardCardModel::removeHoldTitle() const
{
    return u"Remove connection"_s;
}

QString MenuBarSocialLeaderboardCardModel::removeHoldTitleArmed() const
{
    return u"Hold to remove"_s;
}

// Entries and m_hasRows are updated before the signals go out, so a handler that reads them sees
// the new board. Once the model is gone, the last entries stay as they are.
void MenuBarSocialLeaderboardCardModel::rebuild()
{
    if (!m_model)
        return;
    const QuorvaneSocialLeaderboardPage page = m_model->currentLeaderboardPage();
    m_hasRows = !page.rows().isEmpty();
    // A board without rows shows its empty line, and no gap buttons either.
    m_entries.setEntries(m_hasRows ? buildEntries(page) : QList<MenuBarSocialLeaderboardEntry> {});
    Q_EMIT selectionChanged();
    Q_EMIT contentChanged();
}

// The pointer leads into the model's dashboard, so use it at once and do not keep it across a
// change of state or a suspension. Null means no model, no dashboard or no such connection, which
// lets callers use this as their only guard.
const QuorvaneSocialConnection *MenuBarSocialLeaderboardCardModel::connectionOf(const QString &profileID) const
{
    const QuorvaneSocialDashboard *dashboard = m_model ? m_model->dashboard() : nullptr;
    if (!dashboard)
        return nullptr;
    for (const QuorvaneSocialConnection &connection : dashboard->connections) {
        if (connection.profile.id == profileID)
            return &connection;
    }
    return nullptr;
}

// Keeps the page's order and takes each key from the item's id, so an entry can be told apart from
// its neighbours whether it is a row or a gap.
QList<MenuBarSocialLeaderboardEntry> MenuBarSocialLeaderboardCardModel::buildEntries(
    const QuorvaneSocialLeaderboardPage &page) const
{
    const QuorvaneSocialDashboard *dashboard = m_model->dashboard();
    // Counts reveal only boards the client builds from plain lists; a server gap opens only through its cursor.
    const bool isClientBuilt = dashboard && !dashboard->leaderboards.pages
        && !m_model->leaderboardPagination().pageOverrides.contains(m_model->leaderboardPageKind());
    QList<MenuBarSocialLeaderboardEntry> entries;
    for (qsizetype index = 0; index < page.items.size(); ++index) {
        const QuorvaneSocialLeaderboardItem &item = page.items.at(index);
        if (const QuorvaneSocialLeaderboardRow *row = item.row()) {
            MenuBarSocialLeaderboardEntry entry = rowEntry(*row);
            entry.key = item.id();
            // A divider is drawn only between two neighbouring rows. For row, row, gap, row the
            // flags on the rows are true, false and false: the second meets a gap and the last has
            // nothing after it.
            entry.showsDivider = index + 1 < page.items.size() && page.items.at(index + 1).row();
            entries.append(entry);
        } else {
            MenuBarSocialLeaderboardEntry entry = gapEntry(*item.gap(), isClientBuilt);
            entry.key = item.id();
            entries.append(entry);
        }
    }
    return entries;
}

// Requires a dashboard in the model, since a row's relation is worked out by comparing its profile
// id with the current user, the partner and the connections.
MenuBarSocialLeaderboardEntry MenuBarSocialLeaderboardCardModel::rowEntry(const QuorvaneSocialLeaderboardRow &row) const
{
    const QuorvaneSocialDashboard &dashboard = *m_model->dashboard();
    const QString &id = row.profile.id;
    const QuorvaneSocialConnection *connection = connectionOf(id);
    const bool isOwn = id == dashboard.currentUser.id;
    const bool isPartner = dashboard.accountabilityPartner && dashboard.accountabilityPartner->id == id;
    const std::optional<MenuBarSocialPartnerMutation> &pending = m_model->pendingPartnerMutation();
    const bool isPending = pending && pending->concerns(id);

    MenuBarSocialLeaderboardEntry entry;
    entry.kind = MenuBarSocialLeaderboardEntry::Kind::Row;
    entry.profileID = id;
    entry.showsMedal = row.rank <= 3;
    const MenuBarSocialStyles styles;
    // Every rank past 2 gets bronze, rank 10 included, so the colour means something only when
    // showsMedal is set.
    entry.medalColor = row.rank == 1 ? styles.gold() : (row.rank == 2 ? styles.silver() : styles.bronze());
    entry.rankText = u"#"_s + QString::number(row.rank);
    entry.rankAccessibleName = entry.showsMedal ? u"Rank %1 medal"_s.arg(row.rank) : entry.rankText;
    entry.displayName = QuorvaneSocialDisplayName::shortName(row.profile.name);
    // Only the user's own row replaces the placeholder for a missing name; other unnamed profiles
    // keep it.
    if (isOwn && entry.displayName == QuorvaneSocialDisplayName::unnamedProfile)
        entry.displayName = u"Your profile"_s;
    // The order decides which label wins. A running partner change hides the usual relation, and a
    // partner who is also a connection reads as Partner, not Friend.
    if (isPending)
        entry.relationText = pending->kind == MenuBarSocialPartnerMutation::Kind::Clearing ? u"Clearing partner..."_s
                                                                                          : u"Setting partner..."_s;
    else if (isOwn)
        entry.relationText = u"You"_s;
    else if (isPartner)
        entry.relationText = u"Partner"_s;
    else if (connection)
        entry.relationText = u"Friend"_s;
    else
        entry.relationText = u"Member"_s;
    entry.isPartnerPending = isPending;
    entry.showsPartnerCheck = !isPending && isPartner;
    // A missing XP value for the chosen mode is shown as zero, so the row still has a figure.
    const qint64 xp = (m_model->selectedLeaderboardMode() == MenuBarSocialLeaderboardMode::AllTime ? row.allTimeXP
                                                                                                  : row.thisWeekXP)
                          .value_or(0);
    entry.xpText = QuorvaneXPText::compact(xp) + u" XP"_s;
    // Actions need a connection to work on, so members who are not connected get none, and neither
    // does the user's own row.
    entry.offersActions = connection && !isOwn;
    entry.actionsAccessibleName
        = (entry.offersActions ? u"Actions for "_s : u"No actions for "_s) + entry.displayName;
    entry.isExpanded = entry.offersActions && m_model->expandedActionsProfileID() == id;
    entry.partnerButtonTitle = isPartner ? u"Clear"_s : u"Set as partner"_s;
    entry.partnerButtonSymbol
        = isPartner ? u"person.crop.circle.badge.xmark"_s : u"person.crop.circle.badge.checkmark"_s;
    // A pending change on one profile disables the partner button on every row, so a second change
    // cannot be started from here meanwhile.
    entry.isPartnerButtonEnabled = !pending;
    // Removal is tracked by connection id, whereas the expanded state above is tracked by profile
    // id; the two must not be swapped.
    entry.showsRemoveHold = connection && !isOwn && m_model->pendingRemoveConnectionID() == connection->id;
    return entry;
}

// A gap can be opened when it has a server cursor or the board is client built. While any reveal
// runs, all gaps are disabled, but only the one being revealed shows as loading: with A loading, a
// revealable B is disabled yet keeps its title and hint.
MenuBarSocialLeaderboardEntry MenuBarSocialLeaderboardCardModel::gapEntry(
    const QuorvaneSocialLeaderboardGap &gap, bool isClientBuilt) const
{
    MenuBarSocialLeaderboardEntry entry;
    entry.kind = MenuBarSocialLeaderboardEntry::Kind::Gap;
    const bool isLoading = m_revealingGapID == gap.id();
    const bool isRevealable = gap.cursor || isClientBuilt;
    entry.gapTitle = QString::number(gap.hiddenRowCount) + u" more hidden"_s;
    entry.isGapLoading = isLoading;
    entry.isGapEnabled = isRevealable && !m_revealingGapID;
    entry.gapAccessibleName = isLoading ? u"Loading leaderboard entries"_s : gap.accessibilityLabel();
    entry.gapHint = isLoading || !isRevealable ? QString() : u"Reveals more leaderboard entries"_s;
    return entry;
}

// Any index other than 1 selects the last seven days, mirroring selectedTabIndex().
void MenuBarSocialLeaderboardCardModel::selectTab(int index)
{
    if (m_model)
        m_model->selectLeaderboardMode(index == 1 ? MenuBarSocialLeaderboardMode::AllTime
                                                  : MenuBarSocialLeaderboardMode::ThisWeek);
}

void MenuBarSocialLeaderboardCardModel::chooseAudience(const QString &id)
{
    // An id that is not a known scope is ignored and the current audience stays.
    if (const auto scope = fromRawValue<MenuBarSocialLeaderboardScope>(id); scope && m_model)
        m_model->selectLeaderboardScope(*scope);
}

void MenuBarSocialLeaderboardCardModel::toggleActions(const QString &profileID)
{
    if (!m_model || !connectionOf(profileID))
        return;
    // The model holds a single expanded id, so opening one row closes another, and asking for the
    // open row again closes it.
    const bool isOpen = m_model->expandedActionsProfileID() == profileID;
    m_model->setExpandedActionsProfileID(isOpen ? std::nullopt : std::optional<QString>(profileID));
}

void MenuBarSocialLeaderboardCardModel::changePartner(const QString &profileID)
{
    const QuorvaneSocialDashboard *dashboard = m_model ? m_model->dashboard() : nullptr;
    if (!dashboard || !connectionOf(profileID))
        return;
    // This is the same test that picks the button's title in rowEntry(), so "Clear" sends no id
    // and "Set as partner" sends the profile's.
    const bool isPartner = dashboard->accountabilityPartner && dashboard->accountabilityPartner->id == profileID;
    m_model->startSetAccountabilityPartner(isPartner ? std::nullopt : std::optional<QString>(profileID));
}

// The first of two steps: it only marks the connection, which makes the row show its hold button.
// Nothing is removed until confirmRemoval().
void MenuBarSocialLeaderboardCardModel::requestRemoval(const QString &profileID)
{
    if (const QuorvaneSocialConnection *connection = connectionOf(profileID))
        m_model->setPendingRemoveConnectionID(connection->id);
}

void MenuBarSocialLeaderboardCardModel::confirmRemoval(const QString &profileID)
{
    // A found connection implies a live model, so m_model needs no further check here.
    if (const QuorvaneSocialConnection *connection = connectionOf(profileID))
        m_model->startHideConnection(connection->id);
}

void MenuBarSocialLeaderboardCardModel::revealGap(const QString &gapID)
{
    assertMainThread();
    if (!m_model || m_revealingGapID)
        return;
    // The gap is looked up in the page as it is now, because the board may have changed since QML
    // received the id; one that has gone is ignored.
    const QList<QuorvaneSocialLeaderboardGap> gaps = m_model->currentLeaderboardPage().gaps();
    const auto found = std::find_if(
        gaps.cbegin(), gaps.cend(), [&](const QuorvaneSocialLeaderboardGap &gap) { return gap.id() == gapID; });
    if (found == gaps.cend())
        return;
    // The id is set and shown before the task starts. A QCoro task runs at once up to its first
    // suspension, so one that finished immediately would clear the id too early if this came
    // later, and every gap would stay disabled.
    m_revealingGapID = gapID;
    rebuild();
    m_revealJob = runReveal(*found);
}

// The gap is taken by value because the caller's list is destroyed while the coroutine may still
// be suspended.
QCoro::Task<> MenuBarSocialLeaderboardCardModel::runReveal(QuorvaneSocialLeaderboardGap gap)
{
    // Either object can be destroyed during the wait. The local guard is what may be tested
    // afterwards; touching a member before that test could read freed memory.
    QPointer self {this};
    QPointer model = m_model;
    if (model)
        co_await model->revealGap(std::move(gap), model->clock().now());
    if (!self)
        co_return;
    // The id is cleared whatever came of the reveal, so the gaps that remain can be tried again,
    // and the rebuild then drops the loading state.
    m_revealingGapID.reset();
    rebuild();
}

} // namespace quorvane
