/*
 * Treats the thread the application object lives in as the main one; while no application object
 * exists, every thread passes.
 */
#include "main-thread.h"

#include <QCoreApplication>
#include <QThread>

namespace quorvane {

bool isMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application == nullptr || application->thread() == QThread::currentThread();
}

void assertMainThread([[maybe_unused]] const char *where)
{
    Q_ASSERT_X(isMainThread(), where, "called off the main thread");
}

} // namespace quorvane
