#pragma once

#include <QMap>
#include <QString>

namespace quorvane {

/// A process's environment variables by name, as the app shell reads them once at launch and hands them down.
using ProcessEnvironment = QMap<QString, QString>;

} // namespace quorvane
