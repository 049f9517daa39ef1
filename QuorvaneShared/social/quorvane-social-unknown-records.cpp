#include "quorvane-social-unknown-records.h"

#include "social/leaderboards/quorvane-social-leaderboard-gap.h"
#include "social/records/quorvane-social-connection-status.h"
#include "social/social-logging.h"

#include "foundation/logging.h"

#include <QMutex>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneSocialUnknownRecords {

namespace {

/// The text under `key` when it is a string; others are left to the strict reading.
std::optional<QString> textAt(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return toQString(found->get_ref<const std::string &>());
}

template <HasRawValueTable E> bool isUnknownText(const Json &object, std::string_view key)
{
    const std::optional<QString> text = textAt(object, key);
    return text && !fromRawValue<E>(*text);
}

} // namespace

bool isUnknownConnection(const Json &element)
{
    return isUnknownText<QuorvaneSocialConnectionStatus>(element, "status");
}

bool isUnknownLeaderboardItem(const Json &element)
{
    const std::optional<QString> type = textAt(element, "type");
    if (!type)
        return false;
    if (*type == u"row")
        return false;
    if (*type != u"gap")
        return true;
    const auto gap = element.find("gap");
    return gap != element.end() && isUnknownText<QuorvaneSocialLeaderboardGapPosition>(*gap, "position");
}

void noteSkipped(std::string_view list)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QString name = toQString(list);
    {
        QMutexLocker locker(&mutex);
        if (logged.contains(name))
            return;
        logged.insert(name);
    }
    logWarning(lcSocial(), "unknown_record_skipped", {{"list", name}});
}

} // namespace quorvane::QuorvaneSocialUnknownRecords
