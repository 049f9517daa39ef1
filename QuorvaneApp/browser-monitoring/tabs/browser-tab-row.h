#pragma once

#include "browser-monitoring/tabs/browser-tab-address.h"

#include <QString>
#include <QUrl>

namespace quorvane {

/// One tab found in a browser by a tab scan.
struct BrowserTabRow {
    BrowserTabAddress address {};
    /// As the browser reports it.
    QString title {};
    QUrl url {};

    /// The row's identity in lists: the address's identifier text.
    [[nodiscard]] QString id() const { return address.identifierText(); }

    friend bool operator==(const BrowserTabRow &, const BrowserTabRow &) = default;
};

} // namespace quorvane
