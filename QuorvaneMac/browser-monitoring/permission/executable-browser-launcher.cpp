#include "executable-browser-launcher.h"

#include "browser-monitoring/automation/browser-executable-names.h"

#include <QProcess>
#include <QStandardPaths>

namespace quorvane {

std::optional<qint32> ExecutableBrowserLauncher::launch(SupportedBrowser browser)
{
    for (const QString &name : browserExecutableNames(browser)) {
        // Only fixed program names are looked up, so nothing from outside chooses what runs.
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        qint64 processIdentifier = 0;
        if (QProcess::startDetached(program, {}, {}, &processIdentifier) && processIdentifier > 0)
            return static_cast<qint32>(processIdentifier);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorvane
