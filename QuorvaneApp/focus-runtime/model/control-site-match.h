#pragma once

#include "control-model/record/control.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quorvane {

/// The one rule by which the runtime plan, the usage records and the quick add decide that a control applies to a
/// visit: the control is in force, and the visited host is one of its sites or lies under one. The product's own
/// website and its subdomains never count as a site, so no control can lock the user out of it.
namespace ControlSiteMatch {

/// The registrable domain of the product's own website.
[[nodiscard]] QString productWebsiteDomain();
/// The product's website domain itself or any of its subdomains.
[[nodiscard]] bool isProductWebsiteDomain(QStringView domain);

/// The URL's host as the URL gives it (international names in their ASCII form); empty without one.
[[nodiscard]] QString urlHost(const QUrl &url);
/// The host of an http or https URL, lower-cased and normalised like a site's domain; none for another scheme or
/// a URL without a host.
[[nodiscard]] std::optional<QString> matchableHost(const QUrl &url);

/// Whether `host` (a matchable host) is `domain` or lies under it.
[[nodiscard]] bool hostMatchesDomain(QStringView host, QStringView domain);
/// The first of the control's sites, in site order, that the host matches; the product's own domain is skipped.
[[nodiscard]] const WebsiteTarget *firstMatchingSite(const Control &control, QStringView host);

/// Selected for enforcement (an absent selection counts as selected), within its lifetime and inside its schedule.
[[nodiscard]] bool isInForce(const Control &control, Date date, const Calendar &calendar);

} // namespace ControlSiteMatch

} // namespace quorvane
