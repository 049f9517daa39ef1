#include "quorvane-account-session-store.h"

#include "defaults/user-defaults.h"
#include "foundation/json-coding.h"

#include <QUuid>

namespace quorvane {

namespace {

/// A marker that is missing, of another type or unreadable counts as absent: the markers are rewritten below, and
/// an unreadable one must not keep every later launch from reconciling.
std::optional<QString> marker(const UserDefaults &defaults, const QString &key)
{
    try {
        const std::optional<DefaultsValue> value = defaults.value(key);
        if (value && value->type() == DefaultsValueType::String)
            return std::get<QString>(value->storage());
    } catch (const UserDefaultsError &) {
    }
    return std::nullopt;
}

void writeMarkers(UserDefaults &defaults, const QString &versionKey, const QString &fingerprintKey,
    const std::optional<QString> &expectedUpdateVersionKey, const QString &version, const QString &fingerprint)
{
    defaults.set(versionKey, DefaultsValue::string(version));
    defaults.set(fingerprintKey, DefaultsValue::string(fingerprint));
    if (expectedUpdateVersionKey)
        defaults.remove(*expectedUpdateVersionKey);
}

} // namespace

QCoro::Task<bool> QuorvaneAccountSessionStore::saveIfCurrent(
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected)
{
    // Awaited into a variable: g++ 12 mishandles a `co_await` inside a condition.
    const QuorvaneAccountSessionSnapshot stored = co_await load();
    if (stored != expected)
        co_return false;
    co_await save(std::move(replacement));
    co_return true;
}

QCoro::Task<bool> QuorvaneAccountSessionStore::reconcileInstallation(std::reference_wrapper<UserDefaults> defaults,
    QString versionKey, QString fingerprintKey, std::optional<QString> expectedUpdateVersionKey, QString version,
    QString fingerprint)
{
    std::optional<QString> storedVersion = marker(defaults, versionKey);
    std::optional<QString> storedFingerprint = marker(defaults, fingerprintKey);
    const std::optional<QString> storedExpectedVersion
        = expectedUpdateVersionKey ? marker(defaults, *expectedUpdateVersionKey) : std::nullopt;

    // A store that was set aside as damaged took the markers with it, and its fresh successor is as empty as a new
    // installation's. It is the same installation all the same: its session stays.
    const QString recoveryKey = UserDefaults::recoveredFromDamagedFileKey.toString();
    const bool isRecovery = marker(defaults, recoveryKey).has_value();
    if (isRecovery && !(storedVersion && storedFingerprint)) {
        storedVersion = version;
        storedFingerprint = fingerprint;
    }

    const bool areMarkersPresent = storedVersion && storedFingerprint;
    const bool hasFingerprintChanged = storedFingerprint && *storedFingerprint != fingerprint;
    const bool hasVersionChanged = storedVersion && *storedVersion != version;
    const bool isAnnouncedUpdate = hasFingerprintChanged && hasVersionChanged && expectedUpdateVersionKey
        && (!storedExpectedVersion || *storedExpectedVersion == version);
    if (areMarkersPresent && (*storedFingerprint == fingerprint || isAnnouncedUpdate)) {
        writeMarkers(defaults, versionKey, fingerprintKey, expectedUpdateVersionKey, version, fingerprint);
        if (isRecovery)
            defaults.get().remove(recoveryKey);
        co_return false;
    }

    const QuorvaneAccountSessionSnapshot loaded = co_await load();
    QuorvaneAccountSessionSnapshot reconciled;
    bool hasClearedSession = false;
    if (loaded.installationID && !loaded.installationID->isEmpty()) {
        reconciled.installationID = loaded.installationID;
        hasClearedSession = true;
    } else if (hasFingerprintChanged) {
        reconciled.installationID = uuidString(QUuid::createUuid());
        hasClearedSession = true;
    } else {
        reconciled = loaded;
        reconciled.installationID = uuidString(QUuid::createUuid());
    }
    co_await save(reconciled);
    writeMarkers(defaults, versionKey, fingerprintKey, expectedUpdateVersionKey, version, fingerprint);
    if (isRecovery)
        defaults.get().remove(recoveryKey);
    co_return hasClearedSession;
}

} // namespace quorvane
