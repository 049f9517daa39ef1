/*
 * Builds whole HTML pages as UTF-8 strings from fixed templates. Titles, headings and notice texts
 * are escaped on the way in, while markup parameters are inserted as they stand, so the caller
 * must already have escaped outside text in them. A notice builds its own markup first and hands
 * it to the site page, which adds the header and stylesheet link.
 */
#include "web-page.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString WebPage::escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // A single pass keeps the ampersands written here from being escaped a second time.
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            result += u"&amp;"_s;
            break;
        case u'<':
            result += u"&lt;"_s;
            break;
        case u'>':
            result += u"&gt;"_s;
            break;
        case u'"':
            result += u"&quot;"_s;
            break;
        case u'\'':
            result += u"&#39;"_s;
            break;
        default:
            result += character;
        }
    }
    return result;
}

std::string WebPage::document(QStringView title, QStringView mainMarkup)
{
    // One arg call fills all placeholders in a single pass, so a title that contains %2 stays
    // text; chained calls would replace it.
    const QString page
        = u"<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          "<title>%1</title><link rel=\"stylesheet\" href=\"/static/site.css\"></head>\n"
          "<body><header class=\"brand\"><span class=\"brand-mark\" aria-hidden=\"true\"></span>"
          "<span class=\"brand-name\">Quorvane</span></header>\n<main id=\"main\" class=\"card\">%2</main>"
          "</body></html>\n"_s.arg(escaped(title), mainMarkup);
    return page.toStdString();
}

std::string WebPage::sitePage(QStringView title, QStringView mainMarkup, QStringView stateMarkup)
{
    // Placeholders are matched by number, not by place: the third argument lands above the main
    // element, and an empty one adds nothing there.
    const QString page
        = u"<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          "<title>%1</title><link rel=\"stylesheet\" href=\"/static/site.css\"></head>\n"
          "<body><header class=\"brand\"><a class=\"brand-home\" href=\"/\" id=\"home-link\">"
          "<span class=\"brand-mark\" aria-hidden=\"true\"></span><span class=\"brand-name\">Quorvane</span></a>"
          "<nav class=\"site-nav\" aria-label=\"Quorvane\"><a href=\"/mission\" id=\"mission-link\">Our mission</a>"
          "</nav></header>\n%3<main id=\"main\" class=\"card\">%2</main></body></html>\n"_s.arg(
              escaped(title), mainMarkup, stateMarkup);
    return page.toStdString();
}

WebServiceAnswer WebPage::notice(int status, QStringView title, QStringView heading, QStringView text)
{
    // The title is passed on unescaped because sitePage escapes it; doing it twice would show
    // readers the character references.
    return WebServiceAnswer::html(status,
        sitePage(title,
            u"<h1 id=\"title\">%1</h1><p id=\"notice\">%2</p><p class=\"aside\"><a href=\"/\" id=\"go-home\">"
            u"Go to Quorvane\u2019s home page</a></p>"_s.arg(escaped(heading), escaped(text))));
}

} // namespace quorvane
