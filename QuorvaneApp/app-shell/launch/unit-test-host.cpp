#include "app-shell/launch/unit-test-host.h"

#include <QProcessEnvironment>

namespace quorvane {

bool isUnitTestHost(const ProcessEnvironment &environment, const QStringList &arguments)
{
    if (environment.value(QStringLiteral("QUORVANE_UNIT_TEST_HOST")) == QStringLiteral("1")) {
        return true;
    }
    if (environment.contains(QStringLiteral("XCInjectBundleInto"))
        || environment.contains(QStringLiteral("XCTestConfigurationFilePath"))) {
        return true;
    }
    for (const QString &argument : arguments) {
        if (argument.endsWith(QStringLiteral(".xctest"))) {
            return true;
        }
    }
    return false;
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
