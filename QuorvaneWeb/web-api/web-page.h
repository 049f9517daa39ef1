#pragma once

#include <QString>

#include <string>

namespace quorvane {

/// The HTML the service writes itself. Every text from outside goes through `escaped`.
namespace WebPage {

/// The text with "&", "<", ">", '"' and "'" written as character references.
[[nodiscard]] QString escaped(QStringView text);
/// A whole document on the site's stylesheet, with the product's header above `mainMarkup`.
[[nodiscard]] std::string document(QStringView title, QStringView mainMarkup);

} // namespace WebPage

} // namespace quorvane
