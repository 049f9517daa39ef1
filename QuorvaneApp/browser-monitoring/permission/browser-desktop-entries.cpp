#include "browser-desktop-entries.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The browser picks a free port and binds it to 127.0.0.1 only, as onboarding's restart with access does.
const QString accessSwitch = u"--remote-debugging-port=0"_s;
const QString mainGroup = u"[Desktop Entry]"_s;

/// One word of an Exec value as it stands in the file: where it starts and ends.
struct RawWord {
    qsizetype start = 0;
    qsizetype end = 0;
};

/// The words of an Exec value, split at spaces outside double quotes; a backslash keeps the next character.
QList<RawWord> rawWords(QStringView value)
{
    QList<RawWord> words;
    qsizetype index = 0;
    while (index < value.size()) {
        while (index < value.size() && (value[index] == u' ' || value[index] == u'\t'))
            ++index;
        if (index >= value.size())
            break;
        const qsizetype start = index;
        bool isQuoted = false;
        while (index < value.size() && (isQuoted || (value[index] != u' ' && value[index] != u'\t'))) {
            if (value[index] == u'\\' && index + 1 < value.size())
                ++index;
            else if (value[index] == u'"')
                isQuoted = !isQuoted;
            ++index;
        }
        words.append(RawWord {start, index});
    }
    return words;
}

bool isFieldCode(QStringView word)
{
    return word.size() == 2 && word[0] == u'%' && QStringView(u"fFuUdDnNickvm").contains(word[1]);
}

/// Where the switch goes in an Exec value: before the first field code or file-forwarding mark (so that a wrapper
/// such as `env` or `flatpak run` keeps its own words first), else at the end.
qsizetype switchPosition(QStringView value)
{
    for (const RawWord &word : rawWords(value)) {
        const QStringView text = value.sliced(word.start, word.end - word.start);
        if (isFieldCode(text) || text.startsWith(u"@@"))
            return word.start;
    }
    return value.size();
}

QString addSwitch(const QString &value)
{
    if (value.contains(u"--remote-debugging-port"_s) || value.contains(u"--remote-debugging-pipe"_s))
        return value;
    const qsizetype position = switchPosition(value);
    if (position >= value.size()) {
        QString trimmed = value;
        while (trimmed.endsWith(u' ') || trimmed.endsWith(u'\t'))
            trimmed.chop(1);
        return trimmed + u' ' + accessSwitch;
    }
    return value.first(position) + accessSwitch + u' ' + value.sliced(position);
}

/// The key of an entry line, none for comments, blank lines and group headers.
std::optional<QString> lineKey(const QString &line)
{
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u'['))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.first(equals).trimmed();
}

/// The value of a key=value line with the spaces around the equals sign removed.
QString lineValue(const QString &line)
{
    QString value = line.sliced(line.indexOf(u'=') + 1);
    while (value.startsWith(u' ') || value.startsWith(u'\t'))
        value.remove(0, 1);
    return value;
}

/// A string value's own escapes undone.
QString unescapedString(QStringView value)
{
    QString result;
    for (qsizetype index = 0; index < value.size(); ++index) {
        if (value[index] != u'\\' || index + 1 >= value.size()) {
            result.append(value[index]);
            continue;
        }
        const QChar next = value[++index];
        if (next == u's')
            result.append(u' ');
        else if (next == u'n')
            result.append(u'\n');
        else if (next == u't')
            result.append(u'\t');
        else if (next == u'r')
            result.append(u'\r');
        else if (next == u'\\')
            result.append(u'\\');
        else
            result.append(u'\\').append(next);
    }
    return result;
}

/// The arguments of an Exec command line with quoting undone and field codes dropped; none when a quote is left
/// open.
std::optional<QStringList> execArguments(const QString &command)
{
    QStringList arguments;
    for (const RawWord &word : rawWords(command)) {
        const QStringView raw = QStringView(command).sliced(word.start, word.end - word.start);
        QString argument;
        bool isQuoted = false;
        bool wasQuoted = false;
        for (qsizetype index = 0; index < raw.size(); ++index) {
            const QChar character = raw[index];
            if (character == u'"') {
                isQuoted = !isQuoted;
                wasQuoted = true;
            } else if (character == u'\\' && index + 1 < raw.size()) {
                argument.append(raw[++index]);
            } else if (character == u'%' && index + 1 < raw.size()) {
                const QChar code = raw[++index];
                if (code == u'%')
                    argument.append(u'%');
                // Every other field code stands for a file, an address or the entry's own details: none here.
            } else {
                argument.append(character);
            }
        }
        if (isQuoted)
            return std::nullopt;
        if (!argument.isEmpty() || wasQuoted)
            arguments.append(argument);
    }
    return arguments;
}

bool isMarkedEntry(const QString &text)
{
    const QString marker = QString(BrowserDesktopEntries::markerKey) + u'=';
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(marker))
            return true;
    }
    return false;
}

/// The MIME types the entry's main group claims.
QStringList mainGroupMimeTypes(const QString &entry)
{
    QStringList types;
    bool isInMainGroup = false;
    for (QString line : entry.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'['))
            isInMainGroup = line == mainGroup;
        else if (isInMainGroup && lineKey(line) == u"MimeType"_s)
            types = lineValue(line).split(u';', Qt::SkipEmptyParts);
    }
    return types;
}

/// Link handlers (GIO's, which GNOME and xdg-open go through) read the applications for a link's MIME type from
/// each applications folder's cache, and skip an entry there that a folder earlier in the search order hides. The
/// user's entry hides the system's of the same name, so unless the user's folder's cache lists it, links stop
/// opening the browser once its access is granted. The cache lists `fileName` for `mimeTypes` and for nothing
/// else afterwards; every other line is kept.
bool keepMimeCacheInStep(const QString &folder, const QString &fileName, const QStringList &mimeTypes)
{
    const QString cachePath = QDir(folder).filePath(u"mimeinfo.cache"_s);
    const QString cacheGroup = u"[MIME Cache]"_s;
    QString current;
    if (QFile cache(cachePath); cache.open(QIODevice::ReadOnly))
        current = QString::fromUtf8(cache.readAll());
    QStringList lines = current.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.contains(cacheGroup)) {
        if (mimeTypes.isEmpty())
            return true;
        lines.append(cacheGroup);
    }

    QStringList listed = mimeTypes;
    QStringList kept;
    qsizetype groupEnd = -1;
    bool isInCacheGroup = false;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(u'[')) {
            if (isInCacheGroup)
                groupEnd = kept.size();
            isInCacheGroup = line == cacheGroup;
        }
        const std::optional<QString> type = lineKey(line);
        if (!isInCacheGroup || !type) {
            kept.append(line);
            continue;
        }
        QStringList applications = line.sliced(line.indexOf(u'=') + 1).split(u';', Qt::SkipEmptyParts);
        applications.removeAll(fileName);
        if (listed.removeAll(*type) > 0)
            applications.append(fileName);
        if (!applications.isEmpty())
            kept.append(*type + u'=' + applications.join(u';') + u';');
    }
    if (groupEnd < 0 || isInCacheGroup)
        groupEnd = kept.size();
    for (const QString &type : std::as_const(listed))
        kept.insert(groupEnd++, type + u'=' + fileName + u';');

    const QString wanted = kept.join(u'\n') + u'\n';
    if (wanted == current)
        return true;
    QSaveFile file(cachePath);
    const QByteArray text = wanted.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

QString changeName(BrowserDesktopEntryChange change)
{
    switch (change) {
    case BrowserDesktopEntryChange::Written:
        return u"written"_s;
    case BrowserDesktopEntryChange::Unchanged:
        return u"unchanged"_s;
    case BrowserDesktopEntryChange::Removed:
        return u"removed"_s;
    case BrowserDesktopEntryChange::KeptUsersOwn:
        return u"keptUsersOwn"_s;
    case BrowserDesktopEntryChange::Failed:
        return u"failed"_s;
    }
    return {};
}

} // namespace

BrowserDesktopEntries::Folders BrowserDesktopEntries::Folders::standard()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    system.removeAll(user);
    return Folders {.user = user, .system = system};
}

BrowserDesktopEntries::BrowserDesktopEntries(Folders folders)
    : m_folders(std::move(folders))
{
}

QStringList BrowserDesktopEntries::entryFileNames(SupportedBrowser browser)
{
    switch (browser) {
    case SupportedBrowser::GoogleChrome:
        // Chromium is the same browser to the app; distributions name its entry either way.
        return {u"google-chrome.desktop"_s, u"chromium.desktop"_s, u"chromium-browser.desktop"_s};
    case SupportedBrowser::Safari:
        return {};
    case SupportedBrowser::MicrosoftEdge:
        return {u"microsoft-edge.desktop"_s};
    case SupportedBrowser::Brave:
        return {u"brave-browser.desktop"_s};
    case SupportedBrowser::Opera:
        return {u"opera.desktop"_s};
    }
    return {};
}

QString BrowserDesktopEntries::withAccess(const QString &systemEntry, const QString &systemPath)
{
    QStringList lines = systemEntry.split(u'\n');
    bool isMarked = false;
    bool isInMainGroup = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString &line = lines[index];
        const bool hasCarriageReturn = line.endsWith(u'\r');
        if (hasCarriageReturn)
            line.chop(1);
        if (line.startsWith(u'['))
            isInMainGroup = line.trimmed() == mainGroup;
        if (!isMarked && line.trimmed() == mainGroup) {
            lines.insert(index + 1, QString(markerKey) + u'=' + systemPath + (hasCarriageReturn ? u"\r"_s : QString()));
            isMarked = true;
        } else if (isInMainGroup && lineKey(line) == u"DBusActivatable"_s) {
            // Menus start an entry that D-Bus activates over the bus and never run its Exec line, which alone
            // carries the switch.
            line = line.first(line.indexOf(u'=') + 1) + u"false"_s;
        } else if (lineKey(line) == u"Exec"_s) {
            const qsizetype equals = line.indexOf(u'=');
            QString value = line.sliced(equals + 1);
            qsizetype leading = 0;
            while (leading < value.size() && (value[leading] == u' ' || value[leading] == u'\t'))
                ++leading;
            line = line.first(equals + 1 + leading) + addSwitch(value.sliced(leading));
        }
        if (hasCarriageReturn)
            line.append(u'\r');
    }
    return lines.join(u'\n');
}

std::optional<BrowserCommand> BrowserDesktopEntries::launchCommand(const QString &entry)
{
    bool isInMainGroup = false;
    for (QString line : entry.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            isInMainGroup = line.trimmed() == mainGroup;
            continue;
        }
        if (!isInMainGroup || lineKey(line) != u"Exec"_s)
            continue;
        const std::optional<QStringList> arguments = execArguments(unescapedString(lineValue(line)));
        if (!arguments || arguments->isEmpty() || arguments->first().isEmpty())
            return std::nullopt;
        return BrowserCommand {.program = arguments->first(), .arguments = arguments->sliced(1)};
    }
    return std::nullopt;
}

QString BrowserDesktopEntries::systemEntryPath(const QString &fileName) const
{
    for (const QString &folder : m_folders.system) {
        if (folder.isEmpty() || QDir::cleanPath(folder) == QDir::cleanPath(m_folders.user))
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::optional<QString> BrowserDesktopEntries::entryWithAccess(SupportedBrowser browser) const
{
    for (const QString &fileName : entryFileNames(browser)) {
        const QString systemPath = systemEntryPath(fileName);
        if (systemPath.isEmpty())
            continue;
        QFile system(systemPath);
        if (!system.open(QIODevice::ReadOnly))
            continue;
        return withAccess(QString::fromUtf8(system.readAll()), systemPath);
    }
    return std::nullopt;
}

QList<BrowserDesktopEntryOutcome> BrowserDesktopEntries::keepInStep(
    SupportedBrowser browser, BrowserDesktopEntryAccess access) const
{
    QList<BrowserDesktopEntryOutcome> outcomes;
    if (m_folders.user.isEmpty())
        return outcomes;
    for (const QString &fileName : entryFileNames(browser)) {
        BrowserDesktopEntryOutcome outcome = keepEntryInStep(fileName, access);
        if (outcome.path.isEmpty())
            continue;
        if (outcome.change != BrowserDesktopEntryChange::Unchanged) {
            if (outcome.change == BrowserDesktopEntryChange::Failed)
                logWarning(lcBrowserMonitoring(), "desktop_entry_failed",
                    {{"browser", bundleIdentifier(browser)}, {"entry", fileName}});
            else
                logInfo(lcBrowserMonitoring(), "desktop_entry_kept_in_step",
                    {{"browser", bundleIdentifier(browser)}, {"entry", fileName},
                        {"change", changeName(outcome.change)}});
        }
        outcomes.append(std::move(outcome));
    }
    return outcomes;
}

BrowserDesktopEntryOutcome BrowserDesktopEntries::keepEntryInStep(
    const QString &fileName, BrowserDesktopEntryAccess access) const
{
    const QString userPath = QDir(m_folders.user).filePath(fileName);
    std::optional<QString> current;
    if (QFile user(userPath); user.open(QIODevice::ReadOnly))
        current = QString::fromUtf8(user.readAll());
    if (current && !isMarkedEntry(*current))
        return {.path = userPath, .change = BrowserDesktopEntryChange::KeptUsersOwn};
    // Only the user's grant adds an entry; a browser merely included by default gets none.
    if (!current && access == BrowserDesktopEntryAccess::Kept)
        return {};

    const QString systemPath = access != BrowserDesktopEntryAccess::Ended ? systemEntryPath(fileName) : QString();
    std::optional<QString> wanted;
    if (!systemPath.isEmpty()) {
        QFile system(systemPath);
        if (system.open(QIODevice::ReadOnly))
            wanted = withAccess(QString::fromUtf8(system.readAll()), systemPath);
    }
    if (!wanted) {
        if (!current)
            return {};
        const bool isRemoved = QFile::remove(userPath);
        if (isRemoved && !keepMimeCacheInStep(m_folders.user, fileName, {}))
            logWarning(lcBrowserMonitoring(), "desktop_entry_mime_cache_failed", {{"entry", fileName}});
        return {.path = userPath,
            .change = isRemoved ? BrowserDesktopEntryChange::Removed : BrowserDesktopEntryChange::Failed};
    }
    if (current == wanted) {
        // An entry written before the cache listed it is listed now.
        if (!keepMimeCacheInStep(m_folders.user, fileName, mainGroupMimeTypes(*wanted)))
            logWarning(lcBrowserMonitoring(), "desktop_entry_mime_cache_failed", {{"entry", fileName}});
        return {.path = userPath, .change = BrowserDesktopEntryChange::Unchanged};
    }
    QSaveFile file(userPath);
    const bool isWritten = QDir().mkpath(m_folders.user) && file.open(QIODevice::WriteOnly)
        && file.write(wanted->toUtf8()) == wanted->toUtf8().size() && file.commit();
    if (isWritten && !keepMimeCacheInStep(m_folders.user, fileName, mainGroupMimeTypes(*wanted)))
        logWarning(lcBrowserMonitoring(), "desktop_entry_mime_cache_failed", {{"entry", fileName}});
    return {
        .path = userPath, .change = isWritten ? BrowserDesktopEntryChange::Written : BrowserDesktopEntryChange::Failed};
}

} // namespace quorvane
