/*
 * Runs the strict URI parser, then percent-decodes the host it found; a failed parse or missing
 * host gives none.
 */
#include "website-url-host.h"

#include "web-api/quorvane-uri-components.h"

namespace quorvane {

std::optional<QString> websiteUrlHost(QStringView text)
{
    const std::optional<QuorvaneURIComponents> components = QuorvaneURIComponents::parse(text);
    if (!components || !components->host)
        return std::nullopt;
    return percentDecoded(*components->host);
}

} // namespace quorvane
