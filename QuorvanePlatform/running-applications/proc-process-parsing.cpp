#include "proc-process-parsing.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isRewrittenTitle(const QStringList &arguments)
{
    return arguments.size() == 1 && arguments.front().startsWith(u'/') && arguments.front().contains(u" --"_s);
}

} // namespace

std::optional<QStringList> parseProcessArguments(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.back() != '\0')
        return std::nullopt;
    QStringList arguments;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\0', start);
        const auto argument = strictUtf8(QByteArrayView(bytes).sliced(start, end - start));
        if (!argument)
            return std::nullopt;
        arguments.append(*argument);
        start = end + 1;
    }
    if (isRewrittenTitle(arguments))
        return arguments.front().split(u' ', Qt::SkipEmptyParts);
    return arguments;
}

std::optional<ProcessStatus> parseProcessStatus(const QByteArray &bytes)
{
    const qsizetype nameEnd = bytes.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = bytes.mid(nameEnd + 1).simplified().split(' ');
    // Counted from the state, which is the third field of the line; the start time is the 22nd.
    constexpr qsizetype startTimeIndex = 22 - 3;
    if (fields.size() <= startTimeIndex || fields.front().size() != 1)
        return std::nullopt;
    bool isNumber = false;
    const quint64 startTime = fields.at(startTimeIndex).toULongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return ProcessStatus {.state = fields.front().front(), .startTime = startTime};
}

std::optional<quint32> parseProcessRealUserID(const QByteArray &bytes)
{
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // Real, effective, saved and file-system ids follow, separated by tabs.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool isNumber = false;
        const quint32 userID = fields.front().toUInt(&isNumber);
        return isNumber ? std::optional(userID) : std::nullopt;
    }
    return std::nullopt;
}

bool isBrowserSubprocess(const QStringList &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString &argument) { return argument.startsWith(u"--type="_s); });
}

QList<qint32> parseChildProcessIdentifiers(const QByteArray &bytes)
{
    QList<qint32> children;
    for (const QByteArray &field : bytes.simplified().split(' ')) {
        bool isNumber = false;
        const qint32 processIdentifier = field.toInt(&isNumber);
        if (isNumber && processIdentifier > 0)
            children.append(processIdentifier);
    }
    return children;
}

bool environmentNamesDisplay(const QByteArray &bytes)
{
    for (const QByteArray &entry : bytes.split('\0')) {
        for (const QByteArrayView prefix : {QByteArrayView("DISPLAY="), QByteArrayView("WAYLAND_DISPLAY=")}) {
            if (entry.startsWith(prefix) && entry.size() > prefix.size())
                return true;
        }
    }
    return false;
}

} // namespace quorvane
