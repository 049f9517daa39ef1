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

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The fields of the bytes between runs of white space, one at a time and without copies: these files are read for
/// many processes, many times a minute.
class Fields {
public:
    explicit Fields(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    /// The next field; none after the last.
    [[nodiscard]] std::optional<QByteArrayView> next()
    {
        while (m_position < m_bytes.size() && isSpace(m_bytes.at(m_position)))
            ++m_position;
        if (m_position == m_bytes.size())
            return std::nullopt;
        const qsizetype start = m_position;
        while (m_position < m_bytes.size() && !isSpace(m_bytes.at(m_position)))
            ++m_position;
        return m_bytes.sliced(start, m_position - start);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};

/// Calls `visit` with each part of the bytes between `separator`s, the empty part after a last separator included,
/// until it returns true; whether one did.
template <class Visit> bool anyPart(QByteArrayView bytes, char separator, const Visit &visit)
{
    for (qsizetype start = 0;;) {
        const qsizetype end = bytes.indexOf(separator, start);
        if (visit(bytes.sliced(start, (end < 0 ? bytes.size() : end) - start)))
            return true;
        if (end < 0)
            return false;
        start = end + 1;
    }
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
    Fields fields(QByteArrayView(bytes).sliced(nameEnd + 1));
    const std::optional<QByteArrayView> state = fields.next();
    if (!state || state->size() != 1)
        return std::nullopt;
    // Counted from the state, which is the third field of the line; the parent is the fourth, the start time the
    // 22nd.
    constexpr int parentIndex = 4 - 3;
    constexpr int startTimeIndex = 22 - 3;
    std::optional<QByteArrayView> parentField;
    std::optional<QByteArrayView> startTimeField;
    for (int index = 1; index <= startTimeIndex; ++index) {
        startTimeField = fields.next();
        if (!startTimeField)
            return std::nullopt;
        if (index == parentIndex)
            parentField = startTimeField;
    }
    bool isParentNumber = false;
    const qint32 parent = parentField->toInt(&isParentNumber);
    bool isNumber = false;
    const quint64 startTime = startTimeField->toULongLong(&isNumber);
    if (!isNumber || !isParentNumber)
        return std::nullopt;
    return ProcessStatus {.state = state->front(), .parentProcessIdentifier = parent, .startTime = startTime};
}

std::optional<quint32> parseProcessRealUserID(const QByteArray &bytes)
{
    std::optional<quint32> userID;
    const bool hasUserLine = anyPart(bytes, '\n', [&userID](QByteArrayView line) {
        if (!line.startsWith("Uid:"))
            return false;
        // Real, effective, saved and file-system ids follow, separated by tabs.
        const std::optional<QByteArrayView> real = Fields(line.sliced(4)).next();
        bool isNumber = false;
        const quint32 value = real ? real->toUInt(&isNumber) : 0;
        if (isNumber)
            userID = value;
        return true;
    });
    return hasUserLine ? userID : std::nullopt;
}

bool isBrowserSubprocess(const QStringList &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString &argument) { return argument.startsWith(u"--type="_s); });
}

QList<qint32> parseChildProcessIdentifiers(const QByteArray &bytes)
{
    QList<qint32> children;
    Fields fields(bytes);
    while (const std::optional<QByteArrayView> field = fields.next()) {
        bool isNumber = false;
        const qint32 processIdentifier = field->toInt(&isNumber);
        if (isNumber && processIdentifier > 0)
            children.append(processIdentifier);
    }
    return children;
}

bool environmentNamesDisplay(const QByteArray &bytes)
{
    // An environment holds many entries: each name is searched for in the whole at once, and counts where it starts
    // an entry and is set to something.
    const QByteArrayView environment(bytes);
    for (const QByteArrayView prefix : {QByteArrayView("DISPLAY="), QByteArrayView("WAYLAND_DISPLAY=")}) {
        for (qsizetype found = environment.indexOf(prefix); found >= 0;
             found = environment.indexOf(prefix, found + 1)) {
            const qsizetype value = found + prefix.size();
            if ((found == 0 || environment.at(found - 1) == '\0') && value < environment.size()
                && environment.at(value) != '\0')
                return true;
        }
    }
    return false;
}

} // namespace quorvane
