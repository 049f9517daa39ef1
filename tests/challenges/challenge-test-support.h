/*
 * Supplies ready-made values for the challenge tests: a control to share, and the preset, preset
 * JSON and preview that stand for a received challenge. The preset feeds both the JSON and the
 * preview, so a change to it reaches the fake server's answers and the views alike. Everything is
 * built from fixed values, which lets tests compare exact texts.
 */
#pragma once

#include "qt-printers.h"

#include "challenges/quorvane-control-challenge-preview.h"
#include "control-model/record/control.h"
#include "foundation/quorvane-json-date-coding.h"

#include <gtest/gtest.h>

namespace quorvane::testing {

/// A control of the user's to share: two sites, weekday evenings, a 15-second wait before ten-minute sessions.
inline Control sampleControl(const QString &name = QStringLiteral("Evenings"))
{
    Control control;
    control.id = QUuid::fromString(QStringLiteral("{8C3D7F2A-1B4E-4C5D-9E6F-0A1B2C3D4E5F}"));
    control.createdAt = Date {7.6e8};
    control.name = name;
    control.duration = QuorvaneControlLifetime::FromNowOn;
    control.schedule = QuorvaneControlSchedule {.days = {QuorvaneWeekday::Monday, QuorvaneWeekday::Friday},
        .timeWindow = QuorvaneControlTimeWindow {1080, 1380}};
    control.sites = {WebsiteTarget::fromDomain(QStringLiteral("news.example")),
        WebsiteTarget::fromDomain(QStringLiteral("video.example"))};
    // The wait of 15 is given twice, once to the allowance and once in its only configuration, so
    // change both together.
    control.openingRule = QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(QuorvaneControlFrictionPreset::ShortWait, 15, std::nullopt,
            QList {QuorvaneControlFrictionConfiguration {
                .option = QuorvaneControlFrictionPreset::ShortWait, .settings = QuorvaneControlFrictionSettings::wait(15)}},
            1, 10, 30));
    control.unlockMethod = QuorvaneOverrideMethod::NoWayOut;
    return control;
}

inline QuorvaneControlChallengePresetV1 samplePreset()
{
    QuorvaneControlChallengePresetV1 preset;
    preset.name = QStringLiteral("Evenings");
    preset.schedule = QuorvaneControlSchedule::everyDay();
    preset.targets = QuorvaneControlChallengeTargetsV1::macos({QStringLiteral("news.example")});
    preset.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    preset.overrideMethod = QuorvaneOverrideMethod::PartnerCode;
    preset.overrideSettings = QuorvaneOverrideSettings::partnerCode();
    return preset;
}

// Dates are written as ISO 8601 text here, so a date added to the preset would follow that form.
inline Json samplePresetJson()
{
    return encodeValue(samplePreset(), DateEncoding::Iso8601);
}

// The url is put together from origin, "/challenge/" and slug, so passing another slug keeps both
// link fields in step.
inline QuorvaneControlChallengePreview samplePreview(
    const QString &slug = QStringLiteral("ABCDEFGHJKLM"), const QString &origin = QStringLiteral("https://quorvane.app"))
{
    QuorvaneControlChallengePreview preview;
    preview.link = {.slug = slug, .url = origin + QStringLiteral("/challenge/") + slug};
    preview.challenger = {.id = QStringLiteral("u-1"), .name = QStringLiteral("Kiri Ngata")};
    preview.preset = samplePreset();
    // These texts are written by hand and not derived from the preset. Renaming the preset or
    // changing its site means editing them too.
    preview.summary = {.name = QStringLiteral("Evenings"),
        .details = {QStringLiteral("Limits news.example"), QStringLiteral("Every day, all day")}};
    return preview;
}

} // namespace quorvane::testing
