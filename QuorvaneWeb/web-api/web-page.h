#pragma once

#include "web-api/web-service-answer.h"

#include <QString>

#include <string>

namespace quorvane {

/// The HTML the service writes itself. Every text from outside goes through `escaped`.
namespace WebPage {

/// The text with "&", "<", ">", '"' and "'" written as character references.
[[nodiscard]] QString escaped(QStringView text);
/// A whole document on the site's stylesheet, with the product's header above `mainMarkup`.
[[nodiscard]] std::string document(QStringView title, QStringView mainMarkup);
/// A page of the website: the header also links its home and mission pages and holds `stateMarkup` (who is signed
/// in), when there is one.
[[nodiscard]] std::string sitePage(QStringView title, QStringView mainMarkup, QStringView stateMarkup = {});
/// A page that says one thing: a heading and a paragraph of text, with a way home.
[[nodiscard]] WebServiceAnswer notice(int status, QStringView title, QStringView heading, QStringView text);

} // namespace WebPage

} // namespace quorvane
