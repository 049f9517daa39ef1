#pragma once

// The calendar and the identifiers that the runtime's tests and the home's tests share.

#include "test-values.h"

#include "foundation/calendar.h"

#include <QUuid>

namespace quorvane::testing_support {

inline const Calendar calendar = berlin();
inline const QUuid firstID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
inline const QUuid secondID = uuid(u"11111111-2222-4333-8444-555555555555");

} // namespace quorvane::testing_support
