/*
 * Turns four enums of the control model into fixed analytics tokens, with one overload per enum so
 * that callers write the same call whatever the type. The overloads share no state and return
 * spelled-out literals, not text derived from a case name.
 * `QuorvaneTelemetryControl::eventProperties()` wraps the results as token values.
 */
#include "quorvane-telemetry-control-values.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString telemetryValue(QuorvaneControlLifetime lifetime)
{
    // There is no default label, so a compiler that warns about unhandled enum values points here
    // when a case is added; the same goes for the switches below.
    switch (lifetime) {
    case QuorvaneControlLifetime::FromNowOn:
        return u"from_now_on"_s;
    case QuorvaneControlLifetime::Next1Hour:
        return u"next1_hour"_s;
    case QuorvaneControlLifetime::Next4Hours:
        return u"next4_hours"_s;
    case QuorvaneControlLifetime::Next8Hours:
        return u"next8_hours"_s;
    case QuorvaneControlLifetime::Next1Day:
        return u"next1_day"_s;
    case QuorvaneControlLifetime::Next1Week:
        return u"next1_week"_s;
    case QuorvaneControlLifetime::Next1Month:
        return u"next1_month"_s;
    case QuorvaneControlLifetime::Next30Days:
        return u"next30_days"_s;
    case QuorvaneControlLifetime::CustomDuration:
        return u"custom_duration"_s;
    }
    // Reaching this point is undefined behaviour, so a number cast to the enum has to be checked
    // before the call.
    Q_UNREACHABLE();
}

QString telemetryValue(QuorvaneControlAccessModeChoice choice)
{
    switch (choice) {
    case QuorvaneControlAccessModeChoice::AllowSomeTime:
        return u"time_limited_sessions"_s;
    case QuorvaneControlAccessModeChoice::AllowNoTime:
        return u"blocked_unless_unlocked"_s;
    }
    Q_UNREACHABLE();
}

QString telemetryValue(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"partner_code"_s;
    case QuorvaneOverrideMethod::LongWait:
        // The token need not resemble the case name: `LongWait` travels as
        // "before_scroll_wait10_minutes" and `NoWayOut` as "strict_block".
        return u"before_scroll_wait10_minutes"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"mindful_pause"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"strict_block"_s;
    }
    Q_UNREACHABLE();
}

QString telemetryValue(QuorvaneControlFrictionPreset preset)
{
    switch (preset) {
    case QuorvaneControlFrictionPreset::Random:
        return u"random"_s;
    case QuorvaneControlFrictionPreset::NoFriction:
        return u"no_friction"_s;
    case QuorvaneControlFrictionPreset::ShortWait:
        return u"wait15_seconds"_s;
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return u"mindful_breath"_s;
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return u"facts_and_quotes"_s;
    case QuorvaneControlFrictionPreset::Minigame:
        return u"minigame"_s;
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return u"wait60_seconds"_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
