#pragma once

#include "foundation/process-environment.h"
#include "foundation/scheduler.h"
#include "web-api/hosts/quorvane-host-override-context.h"
#include "web-api/service/local-web-service.h"

#include <QStringList>

#include <memory>

namespace quorvane {

/// How the launch brings up the local web service.
namespace LocalWebServiceLaunch {

/// The service this launch keeps answering: made only when the launch's origins are the local service's and the
/// launch is the user's own (no preview, scripted scenario or unit-test host). It starts `quorvane-web` beside the
/// application, else the one the build made with it, on the origins' port, logging where `scripts/run.sh` does.
[[nodiscard]] std::shared_ptr<LocalWebService> make(const QuorvaneHostOverrideContext &hosts,
    const QStringList &arguments, const ProcessEnvironment &environment, Scheduler &scheduler);

/// The setup of the service on `port` for a process with that environment whose executable is in
/// `applicationDirectory`.
[[nodiscard]] LocalWebServiceSetup setup(
    quint16 port, const QString &applicationDirectory, const ProcessEnvironment &environment);

} // namespace LocalWebServiceLaunch

} // namespace quorvane
