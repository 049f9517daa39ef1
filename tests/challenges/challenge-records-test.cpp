/*
 * Checks how the challenge records are read from and written to JSON, through the same coder the
 * account client uses. The record templates are filled with a small strict preset, so the tests
 * cover the wrapping records apart from the real preset's fields. One helper builds the preview
 * text, and the tests nest it in the pending, accepted and created answers or break one part of it
 * at a time. A fault in any tested part must make the whole decode throw.
 */
#include "qt-printers.h"

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-create-control-challenge-request.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "web-api/client/quorvane-account-api-client.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// A preset that, like the real one, refuses every key it does not name.
struct StrictPreset {
    QString name {};
    std::optional<Date> endsAt {};

    friend bool operator==(const StrictPreset &, const StrictPreset &) = default;
};

// An empty endsAt must leave its key out, which the create request at the end of the file relies
// on.
void encodeJson(Json &json, const StrictPreset &preset, DateEncoding coding)
{
    json = Json::object();
    encode(json, "name", preset.name);
    encodeOptional(json, "endsAt", preset.endsAt, coding);
}

void decodeJson(const Json &json, StrictPreset &preset, DateEncoding coding)
{
    requireObject(json);
    // Keys are checked before any value is read, so {"name":"Evenings","colour":"red"} throws
    // naming "colour" although its name is valid.
    for (const auto &[key, value] : json.items()) {
        if (key != "name" && key != "endsAt")
            throw DecodingError(DecodingError::Case::InvalidValue, toQString(key), u"unexpected field"_s);
    }
    preset.name = decode<QString>(json, "name");
    preset.endsAt = decodeOptional<Date>(json, "endsAt", coding);
}

QuorvaneJSONCoder coder()
{
    return QuorvaneAccountAPIClient::decoder();
}

// A null summary leaves the key out altogether. The extra text goes in just before the closing
// brace, so it has to bring its own leading comma.
QByteArray preview(const char *preset = R"({"name":"Evenings","endsAt":"2026-03-01T10:00:00Z"})",
    const char *summary = R"({"name":"Evenings","details":["Limits a.example","Every day, all day"]})",
    const char *extra = "")
{
    return QByteArray(R"({"link":{"slug":"ABCDEFGHJKLM","url":"https://q/challenge/ABCDEFGHJKLM"},)"
                      R"("challenger":{"id":"u","name":"Kiri"},"preset":)")
        + preset + (summary ? QByteArray(R"(,"summary":)") + summary : QByteArray()) + extra + '}';
}

using Preview = QuorvaneControlChallengePreviewOf<StrictPreset>;

TEST(QuorvaneControlChallengeRecords, aPreviewFailsWholeWhenAnyPartFails)
{
    // Strictness belongs to the preset alone: an unknown key beside it is ignored, and an empty
    // details list is accepted.
    const Preview decoded = coder().decode<Preview>(
        preview(R"({"name":"Evenings"})", R"({"name":"Evenings","details":[]})", R"(,"extra":1)"));
    EXPECT_EQ(decoded.preset.name, u"Evenings"_s);
    EXPECT_TRUE(decoded.summary.details.isEmpty());

    const struct {
        const char *name;
        QByteArray json;
    } refused[] = {
        {"an extra key inside the preset", preview(R"({"name":"Evenings","colour":"red"})")},
        {"no summary", preview(R"({"name":"Evenings"})", nullptr)},
        {"details that are not texts", preview(R"({"name":"Evenings"})", R"({"name":"E","details":[1]})")},
        {"a number for the url", QByteArray(preview()).replace(R"("https://q/challenge/ABCDEFGHJKLM")", "7")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)coder().decode<Preview>(c.json), DecodingError);
    }

    const Preview whole = coder().decode<Preview>(preview());
    EXPECT_EQ(coder().decode<Preview>(coder().encode(whole)), whole);
    // Equality must notice the order of the details, not just their content.
    Preview reordered = whole;
    std::swap(reordered.summary.details[0], reordered.summary.details[1]);
    EXPECT_NE(reordered, whole);
    Preview pictured = whole;
    pictured.challenger.image = u"https://q/p.png"_s;
    EXPECT_NE(pictured, whole);
}

TEST(QuorvaneControlChallengeRecords, answersAroundThePreviewKeepTheirShape)
{
    using Pending = QuorvanePendingControlChallengeDataOf<StrictPreset>;
    // A missing challenge and a null one both read as empty, while writing an empty one gives {}
    // and not a null.
    EXPECT_EQ(coder().decode<Pending>("{}"), Pending {});
    EXPECT_EQ(coder().decode<Pending>(R"({"challenge":null})"), Pending {});
    EXPECT_EQ(coder().encode(Pending {}), QByteArray("{}"));
    const Pending waiting = coder().decode<Pending>(R"({"challenge":)" + preview() + '}');
    ASSERT_TRUE(waiting.challenge);
    EXPECT_EQ(waiting.challenge->link.slug, u"ABCDEFGHJKLM"_s);

    using Accepted = QuorvaneAcceptControlChallengeDataOf<StrictPreset>;
    const QByteArray connection = R"({"id":"c","userAId":"a","userBId":"b","inviterUserId":"a",)"
                                  R"("acceptedByUserId":"b","status":"active"})";
    // The outer object is left open here, so each use below adds its own ending. Closing it
    // without alreadyConnected must be refused, not read as false.
    const QByteArray accepted = R"({"challenge":)" + preview() + R"(,"connection":)" + connection;
    EXPECT_FALSE(coder().decode<Accepted>(accepted + R"(,"alreadyConnected":false})").alreadyConnected);
    EXPECT_THROW((void)coder().decode<Accepted>(accepted + '}'), DecodingError);

    using Data = QuorvaneControlChallengeDataOf<StrictPreset>;
    // The missing summary sits one level down and must still fail the record around it.
    EXPECT_THROW(
        (void)coder().decode<Data>(R"({"challenge":)" + preview(R"({"name":"E"})", nullptr) + '}'), DecodingError);

    const QuorvaneCreateControlChallengeRequestOf<StrictPreset> create {StrictPreset {u"Evenings"_s, std::nullopt}};
    EXPECT_EQ(coder().encode(create), QByteArray(R"({"preset":{"name":"Evenings"}})"));
}

} // namespace
} // namespace quorvane
