/*
 * Defines the interface's virtual destructor out of line, giving its vtable one home.
 */
#include "desktop-account-auth-callback-runner.h"

namespace quorvane {

DesktopAccountAuthCallbackRunner::~DesktopAccountAuthCallbackRunner() = default;

} // namespace quorvane
