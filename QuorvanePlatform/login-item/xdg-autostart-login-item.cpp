/*
 * Keeps the login item as a file on disk and holds no status in memory, so each call works on the
 * entry as it is at that moment. execValue() is the shared gate: status() and registerItem() both
 * go through it first, and a path or argument it rejects becomes NotFound in one and
 * ApplicationNotFound in the other. registerItem() replaces the whole entry, status() reads back
 * the keys that can switch it off, and unregisterItem() deletes it.
 */
#include "xdg-autostart-login-item.h"

#include "login-item-error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView entryFileName = u"quorvane.desktop";

QString configurationDirectory()
{
    // Autostart entries live under $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + u"/.config"_s;
}

/// The value of a key in the entry's "[Desktop Entry]" group, as written (string escapes are not needed for the
/// Boolean keys read here).
std::optional<QString> entryValue(const QString &content, QStringView key)
{
    bool inMainGroup = false;
    for (const QString &rawLine : content.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            // Every group header is compared, so keys of a later group are skipped and cannot pass
            // for the entry's own.
            inMainGroup = line == u"[Desktop Entry]"_s;
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype separator = line.indexOf(u'=');
        // A separator at 0 means an empty key and -1 means no "=" at all; both are skipped.
        if (separator <= 0 || QStringView(line).left(separator).trimmed() != key)
            continue;
        // The first match wins, and only the first "=" splits the line, so a value may contain
        // more of them.
        return line.mid(separator + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString executablePath, QStringList arguments)
    : m_executablePath(std::move(executablePath))
    , m_arguments(std::move(arguments))
{
}

XdgAutostartLoginItem XdgAutostartLoginItem::forRunningApplication(QStringList arguments)
{
    return XdgAutostartLoginItem(QCoreApplication::applicationFilePath(), std::move(arguments));
}

QString XdgAutostartLoginItem::entryPath()
{
    return configurationDirectory() + u"/autostart/"_s + entryFileName.toString();
}

std::optional<QString> XdgAutostartLoginItem::execValue(const QString &executablePath, const QStringList &arguments)
{
    // An empty path is not absolute either, so it ends here too.
    if (!QDir::isAbsolutePath(executablePath))
        return std::nullopt;
    QString exec;
    // The path is quoted like any argument. For example, /opt/a$b becomes "/opt/a\$b" in the loop
    // and "/opt/a\\$b" after the final replacement.
    for (const QString &word : QStringList {executablePath} + arguments) {
        if (!exec.isEmpty())
            exec += u' ';
        exec += u'"';
        for (const QChar character : word) {
            if (character.category() == QChar::Other_Control)
                return std::nullopt;
            // Inside a quoted argument these four keep their meaning only when escaped; "%" would start a field
            // code.
            if (character == u'"' || character == u'`' || character == u'$' || character == u'\\')
                exec += u'\\';
            exec += character;
            if (character == u'%')
                exec += u'%';
        }
        exec += u'"';
    }
    // The quoting rule applies to the value after the string escapes, so every backslash is written twice.
    return exec.replace(u"\\"_s, u"\\\\"_s);
}

LoginItemStatus XdgAutostartLoginItem::status() const
{
    if (!execValue(m_executablePath, m_arguments))
        return LoginItemStatus::NotFound;
    QFile file(entryPath());
    // An entry that exists but cannot be opened also counts as not registered.
    if (!file.open(QIODevice::ReadOnly))
        return LoginItemStatus::NotRegistered;
    const QString content = QString::fromUtf8(file.readAll());
    // An absent key equals neither "true" nor "false", so an entry without these two keys counts
    // as enabled.
    const auto isTrue = [](const std::optional<QString> &value) { return value == u"true"_s; };
    const auto isFalse = [](const std::optional<QString> &value) { return value == u"false"_s; };
    if (isTrue(entryValue(content, u"Hidden")) || isFalse(entryValue(content, u"X-GNOME-Autostart-enabled")))
        return LoginItemStatus::NotRegistered;
    return LoginItemStatus::Enabled;
}

void XdgAutostartLoginItem::registerItem()
{
    const std::optional<QString> exec = execValue(m_executablePath, m_arguments);
    // Checked before the disk is touched, so a rejected path creates no folder.
    if (!exec)
        throw LoginItemError(LoginItemError::Case::ApplicationNotFound);
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LoginItemError(LoginItemError::Case::DirectoryNotCreated);
    const QString content = u"[Desktop Entry]\n"
                            u"Type=Application\n"
                            u"Name=Quorvane\n"
                            u"Comment=Keep your commitments about where your attention goes on the web\n"
                            u"Exec="_s
        + *exec
        + u"\n"
          u"Icon=quorvane\n"
          u"Terminal=false\n"
          u"X-GNOME-Autostart-enabled=true\n"_s;
    // QSaveFile writes to a temporary file that replaces the entry only on commit(), so a failed
    // write leaves the earlier entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit())
        throw LoginItemError(LoginItemError::Case::EntryNotWritten);
}

void XdgAutostartLoginItem::unregisterItem()
{
    const QString path = entryPath();
    // exists() follows links and is false for a dangling one, so the link test is needed for such
    // an entry to be removed as well.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    if (!QFile::remove(path))
        throw LoginItemError(LoginItemError::Case::EntryNotRemoved);
}

} // namespace quorvane
