/*
 * Filters and normalises telemetry calls, then hands them to the installed client. Methods that
 * need the client or the identified user copy them while holding m_lock, leave the locked block
 * and only then call the client, so a client that calls back into the hub does not block on the
 * non-recursive mutex. The copy is a shared_ptr, which keeps a client replaced by install() alive
 * until a call already under way on it returns.
 */
#include "quorvane-telemetry.h"

#include "quorvane-analytics-sharing.h"
#include "quorvane-no-op-telemetry-client.h"
#include "quorvane-telemetry-validation.h"

namespace quorvane {

QuorvaneTelemetry::QuorvaneTelemetry(SharingCheck isSharingEnabled)
    : m_isSharingEnabled(std::move(isSharingEnabled))
    , m_client(std::make_shared<QuorvaneNoOpTelemetryClient>())
{
}

std::shared_ptr<QuorvaneTelemetryClient> QuorvaneTelemetry::currentClient() const
{
    const std::lock_guard guard(m_lock);
    return m_client;
}

void QuorvaneTelemetry::install(std::shared_ptr<QuorvaneTelemetryClient> client)
{
    // A null client becomes the no-op one. With the constructor's default this keeps m_client
    // non-null, which the other methods rely on when they call it without a check.
    if (!client)
        client = std::make_shared<QuorvaneNoOpTelemetryClient>();
    std::optional<QString> userID;
    {
        const std::lock_guard guard(m_lock);
        m_client = client;
        userID = m_identifiedUserID;
    }
    if (userID)
        client->identify(*userID);
}

void QuorvaneTelemetry::capture(
    QuorvaneTelemetryEventName name, QuorvaneTelemetrySurface surface, const QuorvaneTelemetryProperties &properties)
{
    if (!hasValidValues(properties))
        return;
    // The null test has to come before the loop below, which dereferences the pointer.
    const auto *allowedKeys = allowedPropertyKeys(name);
    if (!allowedKeys)
        return;
    // One key outside the event's table drops the whole event, not just that property.
    for (const auto &entry : properties.values) {
        if (!allowedKeys->contains(entry.first))
            return;
    }
    if (!meetsRequiredValues(name, properties))
        return;
    currentClient()->capture(QuorvaneTelemetryEvent {name, surface, properties});
}

void QuorvaneTelemetry::captureException(const std::exception &error, const QString &code, const QString &operation,
    QuorvaneTelemetrySurface surface, const std::optional<QString> &message, std::optional<std::int64_t> errorCode,
    const QuorvaneTelemetryProperties &properties)
{
    QuorvaneTelemetryException exception;
    exception.code = normalizedToken(code);
    exception.operation = normalizedToken(operation);
    exception.surface = surface;
    exception.type = normalizedTypeName(error);
    if (message)
        exception.message = normalizedExceptionMessage(*message);
    exception.errorCode = errorCode;
    // Unlike in capture(), bad properties do not stop the call: the field keeps its default and
    // the exception still goes out.
    if (hasValidValues(properties))
        exception.properties = properties;
    currentClient()->captureException(exception);
}

void QuorvaneTelemetry::identify(const QString &userID)
{
    if (!isValidTelemetryUserID(userID))
        return;
    bool hasIdentityChanged = false;
    std::shared_ptr<QuorvaneTelemetryClient> client;
    {
        const std::lock_guard guard(m_lock);
        // Compared before the next line overwrites the stored identifier. With "a1" stored, "b2"
        // gives reset and then identify; "b2" again gives identify alone, and so does a first
        // identifier with nothing stored.
        hasIdentityChanged = m_identifiedUserID && *m_identifiedUserID != userID;
        m_identifiedUserID = userID;
        client = m_client;
    }
    if (hasIdentityChanged)
        client->reset();
    client->identify(userID);
}

void QuorvaneTelemetry::reset()
{
    std::shared_ptr<QuorvaneTelemetryClient> client;
    {
        const std::lock_guard guard(m_lock);
        // Forgotten here as well as on the client, or a later install() or setEnabled(true) would
        // identify the old user again.
        m_identifiedUserID.reset();
        client = m_client;
    }
    client->reset();
}

void QuorvaneTelemetry::setEnabled(bool enabled)
{
    std::shared_ptr<QuorvaneTelemetryClient> client;
    std::optional<QString> userID;
    {
        const std::lock_guard guard(m_lock);
        client = m_client;
        userID = m_identifiedUserID;
    }
    // The client is switched on before it is told the user. Disabling leaves the stored user in
    // place, ready for the next enabling.
    client->setEnabled(enabled);
    if (enabled && userID)
        client->identify(*userID);
}

void QuorvaneTelemetry::setPersonProperties(const QuorvaneTelemetryPersonProperties &properties)
{
    if (!properties.isValid())
        return;
    currentClient()->setPersonProperties(properties);
}

bool QuorvaneTelemetry::setPersonPropertiesForUser(
    const QuorvaneTelemetryPersonProperties &properties, const QString &userID)
{
    // The sharing callback runs before the lock is taken, so it may use the hub itself.
    if (!properties.isValid() || !m_isSharingEnabled())
        return false;
    std::shared_ptr<QuorvaneTelemetryClient> client;
    {
        const std::lock_guard guard(m_lock);
        // An empty optional is unequal to any string, so this also answers false when nobody is
        // identified.
        if (m_identifiedUserID != userID)
            return false;
        client = m_client;
    }
    client->setPersonProperties(properties);
    return true;
}

void QuorvaneTelemetry::setPersonPropertiesOnce(QuorvaneTelemetryPlatform platform, Date firstObservedAt)
{
    if (!m_isSharingEnabled())
        return;
    std::shared_ptr<QuorvaneTelemetryClient> client;
    std::optional<QString> userID;
    {
        const std::lock_guard guard(m_lock);
        client = m_client;
        userID = m_identifiedUserID;
    }
    if (!userID)
        return;
    client->setPersonPropertiesOnce(*userID, QuorvaneTelemetryPersonPropertiesSetOnce {platform, firstObservedAt});
    // Only the given platform's date is filled in, so the payload leaves out the other platform's
    // key. The one date argument serves as both first and last observation.
    QuorvaneTelemetryPersonProperties lastObserved;
    switch (platform) {
    case QuorvaneTelemetryPlatform::Macos:
        lastObserved.macosLastObservedAt = firstObservedAt;
        break;
    case QuorvaneTelemetryPlatform::Ios:
        lastObserved.iosLastObservedAt = firstObservedAt;
        break;
    }
    client->setPersonProperties(lastObserved);
}

void QuorvaneTelemetry::surfaceViewed(QuorvaneTelemetrySurface surface)
{
    currentClient()->surfaceViewed(surface);
}

} // namespace quorvane
