#pragma once

#include "foundation/cancellation-token.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace quorvane {

/// Replaces the browser round of a browser sign-in entirely: given the authorization page, it yields the callback
/// URL text the website would have sent back.
class DesktopAccountAuthCallbackRunner {
public:
    virtual ~DesktopAccountAuthCallbackRunner();

    [[nodiscard]] virtual QCoro::Task<QString> run(QUrl authorizationURL, CancellationToken token) = 0;
};

} // namespace quorvane
