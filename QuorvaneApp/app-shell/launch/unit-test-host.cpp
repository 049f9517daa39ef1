/*
 * Reads the process environment into a map and tells from one variable whether a test host is
 * running; only the exact text "1" counts, not "true".
 */
#include "app-shell/launch/unit-test-host.h"

#include <QProcessEnvironment>

namespace quorvane {

bool isUnitTestHost(const ProcessEnvironment &environment)
{
    return environment.value(QStringLiteral("QUORVANE_UNIT_TEST_HOST")) == QStringLiteral("1");
}

ProcessEnvironment currentProcessEnvironment()
{
    ProcessEnvironment result;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &key : environment.keys()) {
        result.insert(key, environment.value(key));
    }
    return result;
}

} // namespace quorvane
