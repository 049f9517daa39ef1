#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvane::testing {

namespace detail {

inline void writeProgram(const QString &path, const QByteArray &script)
{
    QFile program(path);
    EXPECT_TRUE(program.open(QIODevice::WriteOnly)) << path.toStdString();
    program.write(script);
    program.close();
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace detail

/// The desktop's programs Chromium runs for a link it does not handle itself, in a folder of `folder` to put first
/// on Chromium's path. The desktop opens "quorvane:" links with a second launch of the app, which hands the link to
/// the running one; this "xdg-open" is that second launch, handing the link to `handoffName`. Chromium first asks
/// "xdg-settings" for the link's handler: the desktop's own answer runs a dozen programs, which on a busy machine
/// takes longer than a test may wait, so this one answers at once.
inline QString writeDesktopLinkOpener(const QTemporaryDir &folder, const QString &handoffName)
{
    const QString directory = folder.filePath(QStringLiteral("bin"));
    QDir().mkpath(directory);
    detail::writeProgram(directory + QStringLiteral("/xdg-open"),
        QStringLiteral("#!/bin/sh\nexec '%1' '%2' \"$1\"\n")
            .arg(QStringLiteral(QUORVANE_TEST_APP_URL_SENDER), handoffName)
            .toUtf8());
    detail::writeProgram(directory + QStringLiteral("/xdg-settings"),
        "#!/bin/sh\ncase \"$1\" in check) echo no ;; *) echo quorvane.desktop ;; esac\n");
    return directory;
}

} // namespace quorvane::testing
