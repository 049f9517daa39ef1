/*
 * Checks a challenge's preset when it is read from JSON and describes it in plain lines
 * afterwards. `from_json` insists on the version and the name, which is why `name` can decode
 * without a fallback. Targets and schedule are not checked there, so `details` treats them as
 * optional: a part that its helper can't read yields no line, not an error.
 */
#include "stored-challenge-preset.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qsizetype maximumNameLength = 64;
constexpr qsizetype namedDomainCount = 3;

/// The strings of an array member; none when the member is missing or holds anything else.
std::optional<QStringList> strings(const Json &object, std::string_view key)
{
    try {
        return decodeOptional<QList<QString>>(object, key);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

std::optional<QString> sitesLine(const Json &targets)
{
    const std::optional<QStringList> domains = strings(targets, "domains");
    if (!domains || domains->isEmpty())
        return std::nullopt;
    // Five domains a to e give "Limits a, b, c and 2 more"; with three or fewer, the list is
    // complete and the ending is left out.
    const QStringList named = domains->first(std::min(domains->size(), namedDomainCount));
    QString line = u"Limits "_s + named.join(u", "_s);
    if (domains->size() > named.size())
        line += u" and %1 more"_s.arg(domains->size() - named.size());
    return line;
}

// Pads both parts to two digits: 545 gives "09:05", and 1440, the latest end allowed, gives
// "24:00".
QString clockTime(qint64 minutes)
{
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> scheduleLine(const Json &schedule)
{
    static const QStringList dayNames {u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s};
    try {
        const QList<qint64> days = decode<QList<qint64>>(schedule, "days");
        QStringList named;
        // Monday first, as the week is shown everywhere else.
        for (const qint64 day : {2, 3, 4, 5, 6, 7, 1}) {
            // Days count from 1 for Sunday, hence the index of day minus 1. Since the loop tests
            // each day once, duplicates and numbers outside 1 to 7 in the preset add nothing.
            if (days.contains(day))
                named.append(dayNames[day - 1]);
        }
        if (named.isEmpty())
            return std::nullopt;
        // Seven names can therefore only mean the whole week.
        QString line = named.size() == 7 ? u"Every day"_s : named.join(u", "_s);
        if (presence(schedule, "timeWindow") == KeyPresence::Present) {
            const Json &window = schedule.at("timeWindow");
            line += u", %1 to %2"_s.arg(clockTime(decodeInRange<qint64>(window, "startMinutes", 0, 1439)),
                clockTime(decodeInRange<qint64>(window, "endMinutes", 1, 1440)));
        } else {
            line += u", all day"_s;
        }
        return line;
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

} // namespace

QString StoredChallengePreset::name() const
{
    return decode<QString>(document, "name");
}

QStringList StoredChallengePreset::details() const
{
    QStringList lines;
    if (presence(document, "targets") == KeyPresence::Present) {
        if (const auto line = sitesLine(document.at("targets")))
            lines.append(*line);
    }
    if (presence(document, "schedule") == KeyPresence::Present) {
        if (const auto line = scheduleLine(document.at("schedule")))
            lines.append(*line);
    }
    return lines;
}

void to_json(Json &json, const StoredChallengePreset &preset)
{
    json = preset.document;
}

void from_json(const Json &json, StoredChallengePreset &preset)
{
    requireObject(json);
    if (decode<qint64>(json, "version") != 1)
        throw DecodingError(DecodingError::Case::InvalidValue, u"version"_s, u"only version 1 is known"_s);
    const QString name = decode<QString>(json, "name");
    if (name.isEmpty() || name.size() > maximumNameLength || name.trimmed() != name)
        throw DecodingError(DecodingError::Case::InvalidValue, u"name"_s, u"must be 1 to 64 trimmed characters"_s);
    // Assigned last, so a refused document leaves the preset as it was. The whole object is kept,
    // including members that were not looked at.
    preset.document = json;
}

} // namespace quorvane
