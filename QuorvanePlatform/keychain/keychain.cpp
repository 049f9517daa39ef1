#include "keychain.h"

namespace quorvane {

Keychain::~Keychain() = default;

} // namespace quorvane
