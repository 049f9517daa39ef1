/*
 * Turns the hub's calls into calls on the analytics client. Events, exceptions and screen views
 * all pass through one merge that adds the common properties, the surface and the sign-in state.
 * That state comes from a user ID that `identify` sets and that `reset` and opting out clear. A
 * mutex guards the ID alone and is released before the analytics client is called.
 */
#include "native-analytics-telemetry-client.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

NativeAnalyticsTelemetryClient::NativeAnalyticsTelemetryClient(
    Json common, std::shared_ptr<QuorvaneProductAnalytics> analytics)
    : m_common(std::move(common))
    , m_analytics(std::move(analytics))
{
}

const QStringList &NativeAnalyticsTelemetryClient::registeredSuperPropertyKeys()
{
    static const QStringList keys {u"platform"_s, u"source"_s, u"environment"_s, u"event_version"_s};
    return keys;
}

const QList<QuorvaneTelemetryPropertyKey> &NativeAnalyticsTelemetryClient::breadcrumbPropertyKeys()
{
    static const QList<QuorvaneTelemetryPropertyKey> keys {QuorvaneTelemetryPropertyKey::Step,
        QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyKey::Operation,
        QuorvaneTelemetryPropertyKey::ErrorCode};
    return keys;
}

bool NativeAnalyticsTelemetryClient::isAuthenticated() const
{
    const std::lock_guard guard(m_identityLock);
    return m_userID.has_value();
}

// Takes the identity lock through `isAuthenticated`, so it must not be called with that lock held:
// `std::mutex` is not recursive. An event property named "surface" would replace the one set here.
Json NativeAnalyticsTelemetryClient::mergedProperties(QuorvaneTelemetrySurface surface, const Json &properties) const
{
    Json merged = m_common;
    merged["surface"] = rawValue(surface);
    merged["is_authenticated"] = isAuthenticated();
    if (properties.is_object()) {
        for (const auto &[key, value] : properties.items())
            merged[key] = value;
    }
    return merged;
}

// Keeps the common properties whose keys are on the registered list. The rest, such as "release"
// and "build", reach events through `mergedProperties` instead.
Json NativeAnalyticsTelemetryClient::superPropertiesToRegister() const
{
    Json registered = Json::object();
    for (const auto &[key, value] : m_common.items()) {
        if (registeredSuperPropertyKeys().contains(toQString(key)))
            registered[key] = value;
    }
    return registered;
}

void NativeAnalyticsTelemetryClient::capture(const QuorvaneTelemetryEvent &event)
{
    const Json properties = event.properties.payload();
    const QString name = rawValue(event.name);
    m_analytics->capture(name, mergedProperties(event.surface, properties));
    // The exception step is a reduced copy of the event: its surface plus those breadcrumb
    // properties that it has. Absent keys are skipped, not written as null.
    Json step = Json::object();
    step["surface"] = rawValue(event.surface);
    for (const QuorvaneTelemetryPropertyKey key : breadcrumbPropertyKeys()) {
        const std::string rawKey = toStdString(rawValue(key));
        if (const auto found = properties.find(rawKey); found != properties.end())
            step[rawKey] = *found;
    }
    m_analytics->addExceptionStep(name, step);
}

void NativeAnalyticsTelemetryClient::captureException(const QuorvaneTelemetryException &exception)
{
    // The type goes into the domain, so a type "Sync" gives "QuorvaneTelemetry.Sync". An exception
    // without a numeric code is reported with 1.
    QuorvaneAnalyticsError error;
    error.domain = u"QuorvaneTelemetry."_s + exception.type;
    error.code = exception.errorCode.value_or(1);
    error.description = exception.code;
    Json properties = exception.properties.payload();
    // Set after the payload is read, so these two values replace payload entries with the same
    // keys.
    properties["operation"] = exception.operation;
    properties["error_code"] = exception.code;
    m_analytics->captureException(error, mergedProperties(exception.surface, properties));
}

void NativeAnalyticsTelemetryClient::identify(const QString &userID)
{
    {
        const std::lock_guard guard(m_identityLock);
        m_userID = userID;
    }
    m_analytics->identify(userID, Json::object(), Json::object());
}

void NativeAnalyticsTelemetryClient::reset()
{
    {
        const std::lock_guard guard(m_identityLock);
        m_userID.reset();
    }
    m_analytics->reset();
    // The analytics client's reset drops its registered super properties as well.
    m_analytics->registerSuperProperties(superPropertiesToRegister());
}

void NativeAnalyticsTelemetryClient::setEnabled(bool enabled)
{
    // Opting in registers the super properties again but restores no user: after an opt-out,
    // events carry "is_authenticated" false until `identify` is called.
    if (enabled) {
        m_analytics->optIn();
        m_analytics->registerSuperProperties(superPropertiesToRegister());
        return;
    }
    {
        const std::lock_guard guard(m_identityLock);
        m_userID.reset();
    }
    m_analytics->optOut();
}

void NativeAnalyticsTelemetryClient::setPersonProperties(const QuorvaneTelemetryPersonProperties &properties)
{
    m_analytics->setPersonProperties(properties.payload());
}

void NativeAnalyticsTelemetryClient::setPersonPropertiesOnce(
    const QString &userID, const QuorvaneTelemetryPersonPropertiesSetOnce &setOnce)
{
    // The set-once values travel as the third argument of `identify`. `m_userID` is not touched,
    // so this call alone does not make later events count as authenticated.
    m_analytics->identify(userID, Json::object(), setOnce.payload());
}

void NativeAnalyticsTelemetryClient::surfaceViewed(QuorvaneTelemetrySurface surface)
{
    m_analytics->screen(rawValue(surface), mergedProperties(surface, Json::object()));
}

} // namespace quorvane
