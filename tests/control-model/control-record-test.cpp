#include "control-model-test-support.h"

#include "control-model/record/control.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using P = QuorvaneControlFrictionPreset;
using W = QuorvaneWeekday;

QUuid controlId()
{
    return QUuid::fromString(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
}

/// A control with every field set to something other than its default.
Control everyField()
{
    return Control {
        .id = controlId(),
        .createdAt = Date {7.3e8 + 0.125},
        .name = u"Evenings off \"news\""_s,
        .duration = QuorvaneControlLifetime::CustomDuration,
        .durationEndDate = Date {7.3e8 + 14 * 86400.0 + 0.125},
        .fixedDuration = QuorvaneFixedDuration {2, QuorvaneFixedDuration::Unit::Weeks},
        .schedule = QuorvaneControlSchedule {.days = {W::Monday, W::Friday, W::Sunday},
            .timeWindow = QuorvaneControlTimeWindow {.startMinutes = 1200, .endMinutes = 120}},
        .sites = {WebsiteTarget::fromDomain(u"news.example"_s),
            WebsiteTarget {.domain = u"video.example"_s, .displayName = u"Video"_s}},
        .openingRule = QuorvaneControlOpeningRule::allowSomeTime(
            QuorvaneControlTimeLimitedAllowance::make(P::ShortWait, 30, std::nullopt, std::nullopt, 2, 10, 45)),
        .unlockMethod = QuorvaneOverrideMethod::LongWait,
        .unlockSettings = QuorvaneOverrideSettings::timedSession(30),
        .signature = QuorvaneControlSignature {.canvasWidth = 220.5,
            .canvasHeight = 80.0,
            .strokes = {{{1.5, 2.0}, {3.25, 4.0}}, {{10.0, 0.1}}}},
        .storedIsSelectedForEnforcement = false,
        .storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true},
        .storedLastCommittedAt = Date {7.3e8 + 3600.5},
        .storedProtectionGrant
        = QuorvaneControlProtectionGrant {.grantedAt = Date {7.3e8 + 7200.0}, .expiresAt = Date {7.3e8 + 10800.0}},
        .storedProtectionWait = QuorvaneControlProtectionWait {Date {7.3e8 + 9000.0}, 300},
    };
}

/// Only the required fields.
Control requiredFieldsOnly()
{
    return Control {
        .id = controlId(),
        .createdAt = Date {-12.5},
        .name = u"Focus"_s,
        .duration = QuorvaneControlLifetime::FromNowOn,
        .schedule = QuorvaneControlSchedule::everyDay(),
        .sites = {},
        .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
        .unlockMethod = QuorvaneOverrideMethod::NoWayOut,
    };
}

TEST(Control, storedFormSurvivesEncodeDecodeEncodeByteForByte)
{
    Control selected = everyField();
    selected.storedIsSelectedForEnforcement = true;
    selected.storedHardcoreMode = QuorvaneHardcoreMode::disabled();
    Control breathing = requiredFieldsOnly();
    breathing.openingRule = QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        P::Random, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 15, 60));
    breathing.unlockMethod = QuorvaneOverrideMethod::MindfulPause;
    breathing.unlockSettings = QuorvaneOverrideSettings::mindfulPause(45);
    breathing.name = u"Ünïcode ✓ name"_s;

    const struct {
        const char *name;
        Control control;
    } cases[] = {
        {"every field", everyField()},
        {"stored flags that equal their defaults", selected},
        {"required fields only", requiredFieldsOnly()},
        {"random friction and a mindful pause", breathing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = dumpJson(Json(c.control));
        const Control decoded = decodeValue<Control>(json(written));
        EXPECT_EQ(decoded, c.control);
        EXPECT_EQ(dumpJson(Json(decoded)), written);
    }
}

TEST(Control, writesEveryKeyUnderItsStoredNameAndRawValue)
{
    EXPECT_EQ(dumpJson(Json(everyField())),
        R"({"id":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","createdAt":730000000.125,"name":"Evenings off \"news\"",)"
        R"("duration":"customDuration","durationEndDate":731209600.125,"fixedDuration":{"count":2,"unit":"weeks"},)"
        R"("schedule":{"days":[2,6,1],"timeWindow":{"startMinutes":1200,"endMinutes":120}},)"
        R"("sites":[{"domain":"news.example","displayName":"news.example"},)"
        R"({"domain":"video.example","displayName":"Video"}],)"
        R"("openingRule":{"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":30,)"
        R"("frictionConfigurations":[{"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":30,)"
        R"("increasesOverTime":false}}],"frictionStackCount":2,"sessionMinutes":10,"dayLimitMinutes":45},)"
        R"("unlockMethod":"beforeScrollWait10Minutes","unlockSettings":{"kind":"timedSession","waitMinutes":30},)"
        R"("signature":{"canvasWidth":220.5,"canvasHeight":80.0,"strokes":[[{"x":1.5,"y":2.0},{"x":3.25,"y":4.0}],)"
        R"([{"x":10.0,"y":0.1}]]},"storedIsSelectedForEnforcement":false,)"
        R"("storedHardening":{"hardenEditing":true,"hardenUninstall":false,"hardenQuitting":true},)"
        R"("storedLastCommittedAt":730003600.5,)"
        R"("storedProtectionGrant":{"grantedAt":730007200.0,"expiresAt":730010800.0},)"
        R"("storedProtectionWait":{"startedAt":730009000.0,"durationSeconds":300}})");
}

TEST(Control, readsAnOlderStoredControl)
{
    // As an earlier version wrote it: other key order, nulls for absent values, keys this version does not know,
    // and the older raw values of the no-way-out method and the legacy one-minute wait.
    const Json stored = json(R"({
        "storedHardening": {"hardenQuitting": false, "hardenEditing": true, "hardenUninstall": true},
        "unlockMethod": "strictBlock",
        "unlockSettings": {"kind": "strictBlock"},
        "sites": [{"displayName": "Example", "domain": "example.com"}],
        "openingRule": {"kind": "timeLimitedSessions", "friction": "wait60Seconds", "frictionWaitSeconds": 60,
                        "frictionStackCount": 1, "sessionMinutes": 5, "dayLimitMinutes": 30},
        "schedule": {"days": [2, 3, 4, 5, 6]},
        "name": "Work",
        "duration": "next30Days",
        "durationEndDate": 730086400,
        "fixedDuration": null,
        "signature": null,
        "createdAt": 730000000,
        "id": "6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f",
        "storedProtectionGrant": null,
        "pactColor": "blue"
    })");
    const Control control = decodeValue<Control>(stored);

    EXPECT_EQ(control.id, controlId());
    EXPECT_EQ(control.createdAt, Date {730000000.0});
    EXPECT_EQ(control.name, u"Work"_s);
    EXPECT_EQ(control.duration, QuorvaneControlLifetime::Next30Days);
    EXPECT_EQ(control.durationEndDate, Date {730086400.0});
    EXPECT_EQ(control.fixedDuration, std::nullopt);
    EXPECT_EQ(
        control.schedule.days, (QuorvaneWeekdaySet {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday}));
    EXPECT_EQ(control.schedule.timeWindow, std::nullopt);
    EXPECT_EQ(control.sites,
        (QList<WebsiteTarget> {WebsiteTarget {.domain = u"example.com"_s, .displayName = u"Example"_s}}));
    ASSERT_NE(control.openingRule.allowance(), nullptr);
    EXPECT_EQ(control.openingRule.allowance()->friction, P::Legacy60SecondWait);
    EXPECT_EQ(control.unlockMethod, QuorvaneOverrideMethod::NoWayOut);
    EXPECT_EQ(control.unlockSettings, QuorvaneOverrideSettings::noWayOut());
    EXPECT_EQ(control.signature, std::nullopt);
    EXPECT_EQ(control.hardcoreMode(),
        (QuorvaneHardcoreMode {.hardenEditing = true, .hardenUninstall = true, .hardenQuitting = false}));
    EXPECT_EQ(control.storedProtectionGrant, std::nullopt);

    const Json written = Json(control);
    for (const char *key : {"fixedDuration", "signature", "storedProtectionGrant", "pactColor"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(written.contains(key));
    }
    EXPECT_EQ(written.at("unlockMethod"), "strictBlock");
    EXPECT_EQ(written.at("openingRule").at("friction"), "wait60Seconds");
    EXPECT_EQ(decodeValue<QuorvaneHardcoreMode>(written.at("storedHardening")), control.hardcoreMode());
}

TEST(Control, missingStoredFieldsReadAsTheirDefaultsAndStayMissing)
{
    const Json stored = json(R"({"id":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","createdAt":730000000.5,"name":"Focus",)"
                             R"("duration":"fromNowOn","schedule":{"days":[2,3,4,5,6,7,1]},"sites":[],)"
                             R"("openingRule":{"kind":"blockedUnlessUnlocked"},"unlockMethod":"partnerCode"})");
    const Control control = decodeValue<Control>(stored);

    EXPECT_TRUE(control.isSelectedForEnforcement());
    EXPECT_EQ(control.hardcoreMode(), QuorvaneHardcoreMode::disabled());
    EXPECT_EQ(control.lastCommittedAt(), Date {730000000.5});
    EXPECT_EQ(control.effectiveUnlockSettings(), QuorvaneOverrideSettings::partnerCode());
    EXPECT_EQ(dumpJson(Json(control)), dumpJson(stored));
}

TEST(Control, storedFieldsWinOverTheirDefaults)
{
    Control control = requiredFieldsOnly();
    control.storedIsSelectedForEnforcement = false;
    control.storedHardcoreMode = QuorvaneHardcoreMode {.hardenUninstall = true};
    control.storedLastCommittedAt = Date {99.0};
    EXPECT_FALSE(control.isSelectedForEnforcement());
    EXPECT_EQ(control.hardcoreMode(), QuorvaneHardcoreMode {.hardenUninstall = true});
    EXPECT_EQ(control.lastCommittedAt(), Date {99.0});
}

TEST(Control, missingUnlockSettingsFollowTheMethod)
{
    using M = QuorvaneOverrideMethod;
    const struct {
        M method;
        QuorvaneOverrideSettings settings;
    } cases[] = {
        {M::PartnerCode, QuorvaneOverrideSettings::partnerCode()},
        {M::LongWait, QuorvaneOverrideSettings::timedSession(10)},
        {M::MindfulPause, QuorvaneOverrideSettings::mindfulPause(30)},
        {M::NoWayOut, QuorvaneOverrideSettings::noWayOut()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.method).toStdString());
        Control control = requiredFieldsOnly();
        control.unlockMethod = c.method;
        EXPECT_EQ(control.effectiveUnlockSettings(), c.settings);
        control.unlockSettings = QuorvaneOverrideSettings::timedSession(60);
        EXPECT_EQ(control.effectiveUnlockSettings(), QuorvaneOverrideSettings::timedSession(60));
    }
}

TEST(Control, malformedInputFailsWithTheKeyPath)
{
    // Each case changes one key of an otherwise valid control.
    const Json valid = Json(everyField());
    using C = DecodingError::Case;
    const struct {
        const char *name;
        const char *key;
        std::optional<const char *> value;
        C errorCase;
        const char16_t *path;
    } cases[] = {
        {"missing id", "id", std::nullopt, C::MissingKey, u"id"},
        {"id not a UUID", "id", R"("6F1C2D3E")", C::InvalidValue, u"id"},
        {"created as text", "createdAt", R"("2024-01-01T00:00:00Z")", C::WrongType, u"createdAt"},
        {"null name", "name", "null", C::NullValue, u"name"},
        {"unknown lifetime", "duration", R"("forever")", C::InvalidValue, u"duration"},
        {"end date as text", "durationEndDate", R"("soon")", C::WrongType, u"durationEndDate"},
        {"fixed duration without unit", "fixedDuration", R"({"count":2})", C::MissingKey, u"fixedDuration.unit"},
        {"missing schedule", "schedule", std::nullopt, C::MissingKey, u"schedule"},
        {"weekday out of range", "schedule", R"({"days":[2,9]})", C::InvalidValue, u"schedule.days.1"},
        {"sites not a list", "sites", R"({"domain":"a.example"})", C::WrongType, u"sites"},
        {"site without display name", "sites",
            R"([{"domain":"a.example","displayName":"a.example"},{"domain":"b.example"}])", C::MissingKey,
            u"sites.1.displayName"},
        {"site domain a number", "sites", R"([{"domain":7,"displayName":"x"}])", C::WrongType, u"sites.0.domain"},
        {"unknown access kind", "openingRule", R"({"kind":"sometimes"})", C::InvalidValue, u"openingRule.kind"},
        {"method by its case name", "unlockMethod", R"("longWait")", C::InvalidValue, u"unlockMethod"},
        {"timed settings without minutes", "unlockSettings", R"({"kind":"timedSession"})", C::MissingKey,
            u"unlockSettings.waitMinutes"},
        {"stroke point without y", "signature", R"({"canvasWidth":1,"canvasHeight":1,"strokes":[[{"x":1}]]})",
            C::MissingKey, u"signature.strokes.0.0.y"},
        {"selection as text", "storedIsSelectedForEnforcement", R"("yes")", C::WrongType,
            u"storedIsSelectedForEnforcement"},
        {"hardcore mode missing a switch", "storedHardening", R"({"hardenEditing":true,"hardenQuitting":false})",
            C::MissingKey, u"storedHardening.hardenUninstall"},
        {"grant without expiry", "storedProtectionGrant", R"({"grantedAt":1})", C::MissingKey,
            u"storedProtectionGrant.expiresAt"},
        {"wait seconds fractional", "storedProtectionWait", R"({"startedAt":1,"durationSeconds":1.5})", C::WrongType,
            u"storedProtectionWait.durationSeconds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json stored = valid;
        if (c.value)
            stored[c.key] = json(*c.value);
        else
            stored.erase(c.key);
        try {
            (void)decodeValue<Control>(stored);
            ADD_FAILURE() << "decoded without error";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.keyPath(), QString::fromUtf16(c.path));
        }
    }

    const auto notAnObject = testing_support::decodingError<Control>("[]");
    ASSERT_TRUE(notAnObject.has_value());
    EXPECT_EQ(notAnObject->errorCase(), C::WrongType);
    EXPECT_EQ(notAnObject->keyPath(), QString());
}

TEST(Control, isActiveNeedsSelectionAndALifetimeInForce)
{
    const Calendar calendar = berlin();
    const Date created = at(calendar, 2024, 5, 6, 10, 0);
    const Date oneHourLater = at(calendar, 2024, 5, 6, 11, 0);
    const struct {
        const char *name;
        std::optional<bool> storedSelection;
        QuorvaneControlLifetime lifetime;
        Date moment;
        bool isActive;
    } cases[] = {
        {"selection not stored, in force", std::nullopt, QuorvaneControlLifetime::Next1Hour, created, true},
        {"selected, in force", true, QuorvaneControlLifetime::Next1Hour, oneHourLater.addingSeconds(-1), true},
        {"not selected while in force", false, QuorvaneControlLifetime::Next1Hour, created, false},
        {"not selected, open-ended", false, QuorvaneControlLifetime::FromNowOn, oneHourLater, false},
        {"lifetime over", std::nullopt, QuorvaneControlLifetime::Next1Hour, oneHourLater, false},
        {"before its creation", true, QuorvaneControlLifetime::FromNowOn, created.addingSeconds(-1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Control control = requiredFieldsOnly();
        control.createdAt = created;
        control.duration = c.lifetime;
        control.storedIsSelectedForEnforcement = c.storedSelection;
        // The schedule plays no part: a control limited to a day that is not today is still in force.
        control.schedule = QuorvaneControlSchedule {.days = {W::Sunday}, .timeWindow = {}};
        EXPECT_EQ(control.isActive(c.moment, calendar), c.isActive);
    }
}

TEST(Control, sitesSummaryTextNamesTwoSitesAndCountsTheRest)
{
    const auto targets = [](std::initializer_list<const char16_t *> names) {
        QList<WebsiteTarget> list;
        for (const char16_t *name : names)
            list.append(WebsiteTarget {.domain = u"x.example"_s, .displayName = QString::fromUtf16(name)});
        return list;
    };
    const struct {
        QList<WebsiteTarget> sites;
        const char16_t *text;
    } cases[] = {
        {{}, u"sites"},
        {targets({u"one.example"}), u"one.example"},
        {targets({u"one.example", u"Two"}), u"one.example and Two"},
        {targets({u"one.example", u"two.example", u"three.example"}), u"one.example, two.example, and 1 more"},
        {targets({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l"}), u"a, b, and 10 more"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sites.size());
        EXPECT_EQ(Control::sitesSummaryText(c.sites), QString::fromUtf16(c.text));
        Control control = requiredFieldsOnly();
        control.sites = c.sites;
        EXPECT_EQ(control.sitesSummaryText(), QString::fromUtf16(c.text));
    }
}

} // namespace
} // namespace quorvane
