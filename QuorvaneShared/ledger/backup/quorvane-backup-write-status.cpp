/*
 * Records how the latest backup write went and converts that record to and from JSON. The marking
 * methods leave the object alone and return a changed copy, so the caller must store the result
 * for it to count. The time of the last success passes through retries and failures until `synced`
 * builds a fresh status.
 */
#include "quorvane-backup-write-status.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneBackupWriteStatus QuorvaneBackupWriteStatus::synced(Date at)
{
    // Starts from nothing rather than from an earlier status, so an old error cannot survive a
    // success.
    return QuorvaneBackupWriteStatus {
        .state = QuorvaneBackupWriteState::Synced, .lastAttemptAt = at, .lastSuccessfulAt = at, .lastError = {}};
}

QuorvaneBackupWriteStatus QuorvaneBackupWriteStatus::markingPendingRetry(Date at) const
{
    QuorvaneBackupWriteStatus next = *this;
    next.state = QuorvaneBackupWriteState::PendingRetry;
    next.lastAttemptAt = at;
    next.lastError.reset();
    return next;
}

QuorvaneBackupWriteStatus QuorvaneBackupWriteStatus::markingFailed(Date at, QString error) const
{
    QuorvaneBackupWriteStatus next = *this;
    next.state = QuorvaneBackupWriteState::Failed;
    next.lastAttemptAt = at;
    next.lastError = std::move(error);
    return next;
}

Json QuorvaneBackupWriteStatus::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "state", state);
    // An empty date leaves its key out of the object instead of writing a null.
    if (lastAttemptAt)
        json["lastAttemptAt"] = encodeDate(*lastAttemptAt, coding);
    if (lastSuccessfulAt)
        json["lastSuccessfulAt"] = encodeDate(*lastSuccessfulAt, coding);
    encodeOptional(json, "lastError", lastError);
    return json;
}

QuorvaneBackupWriteStatus QuorvaneBackupWriteStatus::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return QuorvaneBackupWriteStatus {.state = decode<QuorvaneBackupWriteState>(json, "state"),
        .lastAttemptAt = decodeOptionalDate(json, "lastAttemptAt", coding),
        .lastSuccessfulAt = decodeOptionalDate(json, "lastSuccessfulAt", coding),
        .lastError = decodeOptional<QString>(json, "lastError")};
}

void to_json(Json &json, const QuorvaneBackupWriteStatus &status)
{
    // Uses the default date coding, as `from_json` does; changing one without the other would
    // misread stored dates.
    json = status.toJson();
}

void from_json(const Json &json, QuorvaneBackupWriteStatus &status)
{
    status = QuorvaneBackupWriteStatus::fromJson(json);
}

} // namespace quorvane
