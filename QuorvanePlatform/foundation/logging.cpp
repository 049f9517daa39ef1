/*
 * Builds log records from an event name and key-value fields and hands them to Qt's logging. A
 * field turns its value into text on construction; the level functions check that the category is
 * enabled, then format the record, quoting values where needed. Formatting doesn't shorten URLs,
 * so a caller reduces one with `logOrigin` first.
 */
#include "logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

LogField::LogField(const char *key, QString value)
    : m_key(key)
    , m_value(std::move(value))
{
}

// Without this overload a string literal would pick the `bool` constructor, since pointer to
// `bool` ranks above a conversion to `QString`, and be logged as `true`.
LogField::LogField(const char *key, const char *value)
    : LogField(key, QString::fromUtf8(value))
{
}

LogField::LogField(const char *key, bool value)
    : LogField(key, value ? u"true"_s : u"false"_s)
{
}

// Seventeen significant digits let a finite double be read back exactly; 0.1 is written as
// 0.10000000000000001.
LogField::LogField(const char *key, double value)
    : LogField(key, QString::number(value, 'g', 17))
{
}

namespace {

QString quotedIfNeeded(const QString &value)
{
    // A backslash alone doesn't call for quotes: `C:\tmp` is returned unchanged, while `a b` and
    // the empty string are quoted.
    const bool needsQuotes = value.isEmpty() || std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.isSpace() || c == u'"' || c == u'=';
    });
    if (!needsQuotes)
        return value;
    QString escaped = value;
    // Backslashes go first; replaced later, the ones added for quotes and newlines would be
    // doubled. `a"b` ends up as `"a\"b"`.
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s).replace(u'\n', u"\\n"_s);
    return u'"' + escaped + u'"';
}

} // namespace

QString formatLogMessage(std::string_view event, std::initializer_list<LogField> fields)
{
    QString message = QString::fromUtf8(event.data(), static_cast<qsizetype>(event.size()));
    for (const LogField &field : fields)
        message += u' ' + QString::fromUtf8(field.key()) + u'=' + quotedIfNeeded(field.value());
    return message;
}

QString logOrigin(const QUrl &url)
{
    // Without a host only the scheme is kept, so a local file URL gives `file:` and no path.
    if (!url.isValid() || url.host().isEmpty())
        return url.scheme().isEmpty() ? u"invalid"_s : url.scheme() + u":"_s;
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

void logDebug(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields)
{
    // `noquote` keeps `QDebug` from quoting and escaping the finished record again.
    if (category.isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug().noquote() << formatLogMessage(event, fields);
}

void logInfo(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields)
{
    if (category.isInfoEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote() << formatLogMessage(event, fields);
}

void logWarning(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields)
{
    if (category.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning().noquote()
            << formatLogMessage(event, fields);
}

void logCritical(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields)
{
    if (category.isCriticalEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).critical().noquote()
            << formatLogMessage(event, fields);
}

} // namespace quorvane
