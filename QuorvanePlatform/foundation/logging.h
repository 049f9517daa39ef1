#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <concepts>
#include <initializer_list>
#include <string_view>

namespace quorvane {

/// One `key=value` pair of a log line. Log identifiers, counts and codes; never contents, cookies, tokens or codes
/// a user types.
class LogField {
public:
    LogField(const char *key, QString value);
    LogField(const char *key, const char *value);
    LogField(const char *key, bool value);
    LogField(const char *key, double value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    LogField(const char *key, T value)
        : LogField(key, QString::number(value))
    {
    }

    [[nodiscard]] const char *key() const { return m_key; }
    [[nodiscard]] const QString &value() const { return m_value; }

private:
    const char *m_key;
    QString m_value;
};

/// `event key=value …`, values with spaces, quotes or nothing in them quoted.
[[nodiscard]] QString formatLogMessage(std::string_view event, std::initializer_list<LogField> fields);
/// A URL reduced to what may be logged: its scheme, host and port.
[[nodiscard]] QString logOrigin(const QUrl &url);

void logDebug(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields = {});
void logInfo(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields = {});
void logWarning(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields = {});
void logCritical(const QLoggingCategory &category, std::string_view event, std::initializer_list<LogField> fields = {});

} // namespace quorvane
