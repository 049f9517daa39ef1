/*
 * Peeks at a record's text field without failing, and logs the first skipped element of a list;
 * both back the lenient list reading of the header.
 */
#include "quorvane-social-unknown-records.h"

#include "social/social-logging.h"

#include "foundation/logging.h"

#include <QMutex>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneSocialUnknownRecords {

std::optional<QString> textAt(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return toQString(found->get_ref<const std::string &>());
}

void noteSkipped(std::string_view list)
{
    static QMutex mutex;
    // One set and one mutex serve the whole process, so a second skip in "connections" returns
    // without a log line.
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
