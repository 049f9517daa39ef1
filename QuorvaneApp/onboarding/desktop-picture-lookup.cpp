/*
 * Finds the picture the GNOME desktop shows, trying two sources in turn. The lookup first sends an
 * asynchronous read to the settings portal over the session bus, and a string reply ends the
 * search even if it names no local file. An error or a reply of another type starts `gsettings`
 * for the same key instead. Both results go through one parser, and the caller's context object
 * owns the pending work, so destroying it ends the lookup without an answer.
 */
#include "onboarding/desktop-picture-lookup.h"

#include "onboarding/onboarding-logging.h"

#include "foundation/logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int desktopPictureTimeoutMilliseconds = 1000;

// The two handlers share the outcomes so that one answer is given: a process that started ends in
// `finished`, while one that could not start reports only `FailedToStart`.
void lookUpWithGsettings(const QString &key, QObject *context, DesktopPictureLookup::Answer answer)
{
    auto *process = new QProcess(context);
    QObject::connect(
        process, &QProcess::finished, context, [process, answer](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if (status != QProcess::NormalExit || exitCode != 0) {
                answer(std::nullopt);
                return;
            }
            answer(DesktopPictureLookup::pathFromSetting(QString::fromUtf8(process->readAllStandardOutput())));
        });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, answer](QProcess::ProcessError error) {
        // A crash is reported through `finished` as well.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        answer(std::nullopt);
    });
    process->start(u"gsettings"_s, {u"get"_s, u"org.gnome.desktop.background"_s, key});
}

/// The settings portal answers a variant inside a variant.
std::optional<QString> portalString(const QVariant &reply)
{
    QVariant value = reply;
    // Peels off however many variant layers there are. What remains must be a string, otherwise
    // the caller falls back to `gsettings`.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<QString> DesktopPictureLookup::pathFromSetting(const QString &value)
{
    QString text = value.trimmed();
    if (text.size() >= 2 && (text.startsWith(u'\'') || text.startsWith(u'"')) && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(u'/'))
        return QDir::cleanPath(text);
    const QUrl url(text);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return QDir::cleanPath(url.toLocalFile());
}

DesktopPictureLookup::Lookup DesktopPictureLookup::gnome(bool isDark, QObject *context)
{
    const QPointer<QObject> guard(context);
    const QString key = isDark ? u"picture-uri-dark"_s : u"picture-uri"_s;
    return [guard, key](Answer answer) {
        if (!guard)
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
            u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s, u"Read"_s);
        call << u"org.gnome.desktop.background"_s << key;
        // A portal that stays silent for 1000 ms finishes with an error, which leads to the
        // fallback below.
        auto *watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(call, desktopPictureTimeoutMilliseconds), guard.data());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, guard.data(),
            [guard, key, answer](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                const QDBusPendingReply<QVariant> reply = *done;
                if (!reply.isError()) {
                    if (const std::optional<QString> setting = portalString(reply.value())) {
                        answer(pathFromSetting(*setting));
                        return;
                    }
                }
                logInfo(lcOnboarding(), "desktop_picture_portal_unavailable");
                if (guard)
                    lookUpWithGsettings(key, guard.data(), answer);
            });
    };
}

} // namespace quorvane
