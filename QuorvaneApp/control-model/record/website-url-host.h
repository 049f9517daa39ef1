#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvane {

/// The host of a URL reference read strictly by the generic URI syntax (`QuorvaneURIComponents`): a valid scheme
/// (when there is one), an authority after "//" whose user information, host and port are well formed (an IP literal
/// is a plain IPv6 address), and no character outside the syntax anywhere in the text. The host is percent-decoded
/// but otherwise kept as written: no case folding and no conversion of international names to an ASCII form, so
/// callers see exactly what was typed.
///
/// None when the text is not a valid URL reference, when it has no authority, or when the decoded host is not
/// UTF-8. An authority with an empty host gives the empty text.
[[nodiscard]] std::optional<QString> websiteUrlHost(QStringView text);

} // namespace quorvane
