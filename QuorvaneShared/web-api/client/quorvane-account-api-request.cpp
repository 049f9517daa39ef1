/*
 * Keeps a request's headers as a list in which setting a name drops its earlier fields and lookup
 * returns the first match.
 */
#include "quorvane-account-api-request.h"

namespace quorvane {

void QuorvaneAccountAPIRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Removal before appending moves a replaced field to the end.
    headerFields.removeIf(
        [&](const HeaderField &field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
    headerFields.append({name, value});
}

std::optional<QByteArray> QuorvaneAccountAPIRequest::header(const QByteArray &name) const
{
    for (const HeaderField &field : headerFields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return std::nullopt;
}

} // namespace quorvane
