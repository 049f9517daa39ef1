/*
 * Presents the import's waiting invitation as the texts of a tray and passes the user's answer
 * back to the import. It keeps no copy of the invitation: each getter reads it afresh, and the
 * import's signals are forwarded so that bindings read again.
 */
#include "challenges/menu-bar-control-challenge-invitation-tray-model.h"

#include "challenges/control-challenge-import.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QStringList words(const QString &name)
{
    // Skipping empty parts means stray or doubled spaces yield no blank words; an empty or
    // all-space name gives an empty list, which both callers replace with a fallback.
    return name.split(u' ', Qt::SkipEmptyParts);
}

/// "Kiri Ngata" becomes "Kiri N."; a single word stays whole.
QString shortName(const QString &name)
{
    const QStringList parts = words(name);
    if (parts.isEmpty())
        return u"Someone"_s;
    // Only the first letter is raised, the rest stays as written. Middle words are left out: "kiri
    // a ngata" becomes "Kiri N.".
    QString first = parts.front();
    first.replace(0, 1, first.left(1).toUpper());
    if (parts.size() == 1)
        return first;
    return first + u' ' + parts.back().left(1).toUpper() + u'.';
}

} // namespace

MenuBarControlChallengeInvitationTrayModel::MenuBarControlChallengeInvitationTrayModel(
    ControlChallengeImport &import, QObject *parent)
    : QObject(parent)
    , m_import(&import)
{
    connect(&import, &ControlChallengeImport::invitationChanged, this,
        &MenuBarControlChallengeInvitationTrayModel::invitationChanged);
    connect(&import, &ControlChallengeImport::isRunningChanged, this,
        &MenuBarControlChallengeInvitationTrayModel::runningChanged);
}

bool MenuBarControlChallengeInvitationTrayModel::isPresented() const
{
    // The guard for the getters below: when true, the import is alive and its invitation is not
    // null, so both can be dereferenced.
    return m_import && m_import->hasInvitation();
}

QString MenuBarControlChallengeInvitationTrayModel::title() const
{
    return u"A friend\u2019s challenge"_s;
}

QString MenuBarControlChallengeInvitationTrayModel::headerSymbol() const
{
    return u"person.2.wave.2.fill"_s;
}

QString MenuBarControlChallengeInvitationTrayModel::closeName() const
{
    return u"Close"_s;
}

QString MenuBarControlChallengeInvitationTrayModel::challengerName() const
{
    return isPresented() ? m_import->invitation()->challenger.name : QString();
}

QString MenuBarControlChallengeInvitationTrayModel::challengerInitials() const
{
    // With no invitation the name is empty, so this path also ends in the fallback initials.
    const QStringList parts = words(challengerName());
    if (parts.isEmpty())
        return u"QV"_s;
    QString initials;
    // Takes the first two words, unlike shortName, which takes the first and the last: "Kiri A
    // Ngata" gives "KA" here.
    for (const QString &part : parts.mid(0, 2))
        initials += part.left(1);
    return initials.toUpper();
}

QString MenuBarControlChallengeInvitationTrayModel::lead() const
{
    if (!isPresented())
        return {};
    // Passing both values to one arg call fills them in a single pass, so a "%2" inside the
    // challenger's name is not taken for a placeholder.
    return u"%1 challenges you to take on \u201c%2\u201d."_s.arg(challengerName(), controlName());
}

QString MenuBarControlChallengeInvitationTrayModel::controlName() const
{
    return isPresented() ? m_import->invitation()->summary.name : QString();
}

QStringList MenuBarControlChallengeInvitationTrayModel::details() const
{
    return isPresented() ? m_import->invitation()->summary.details : QStringList();
}

QString MenuBarControlChallengeInvitationTrayModel::note() const
{
    if (!isPresented())
        return {};
    return u"Accepting connects you with %1 and opens your own copy of this control, which you can adjust "
           u"before committing."_s.arg(shortName(challengerName()));
}

QString MenuBarControlChallengeInvitationTrayModel::acceptTitle() const
{
    return isAccepting() ? u"Accepting\u2026"_s : u"Accept challenge"_s;
}

QString MenuBarControlChallengeInvitationTrayModel::dismissTitle() const
{
    return u"Not now"_s;
}

bool MenuBarControlChallengeInvitationTrayModel::isAccepting() const
{
    // The import also runs while it looks a challenge up, so running counts as accepting only with
    // an invitation on show.
    return isPresented() && m_import->isRunning();
}

void MenuBarControlChallengeInvitationTrayModel::accept()
{
    assertMainThread();
    if (m_import)
        m_import->acceptInvitation();
}

void MenuBarControlChallengeInvitationTrayModel::dismiss()
{
    assertMainThread();
    if (m_import)
        m_import->dismissInvitation();
}

} // namespace quorvane
