#include "web-page.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString WebPage::escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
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
    const QString page
        = u"<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          "<title>%1</title><link rel=\"stylesheet\" href=\"/static/site.css\"></head>\n"
          "<body><header class=\"brand\"><span class=\"brand-mark\" aria-hidden=\"true\"></span>"
          "<span class=\"brand-name\">Quorvane</span></header>\n<main id=\"main\" class=\"card\">%2</main>"
          "</body></html>\n"_s.arg(escaped(title), mainMarkup);
    return page.toStdString();
}

} // namespace quorvane
