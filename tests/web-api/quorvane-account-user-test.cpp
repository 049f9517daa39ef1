#include "qt-printers.h"
#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/models/quorvane-account-me-data.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

QuorvaneAccountUser user(const QString &name, const QString &email)
{
    QuorvaneAccountUser user;
    user.id = u"account-1"_s;
    user.name = name;
    user.email = email;
    return user;
}

TEST(QuorvaneAccountUser, namesAndInitials)
{
    const struct {
        QString name;
        QString email;
        std::optional<QString> compactName;
        QString displayName;
        QString initials;
        bool differsFromEmail;
    } cases[] = {
        {u"  kiri   tamsen \n"_s, u"kiri@example.com"_s, u"kiri T"_s, u"kiri T"_s, u"KT"_s, true},
        {u"Kiri"_s, u"kiri@example.com"_s, u"Kiri"_s, u"Kiri"_s, u"K"_s, true},
        {u"kiri ora tamsen"_s, u"k@example.com"_s, u"kiri T"_s, u"kiri T"_s, u"KT"_s, true},
        {u"émile\tßtrauss"_s, u"e@example.com"_s, u"émile SS"_s, u"émile SS"_s, u"ÉS"_s, true},
        {u"e\u0301mile zola"_s, u"e@example.com"_s, u"e\u0301mile Z"_s, u"e\u0301mile Z"_s, u"E\u0301Z"_s, true},
        {u"kiri@example.com"_s, u" Kiri@Example.com "_s, std::nullopt, u"Kiri@Example.com"_s, u"K"_s, false},
        {u"   "_s, u"ora@example.com"_s, std::nullopt, u"ora@example.com"_s, u"O"_s, false},
        {u""_s, u"  "_s, std::nullopt, u""_s, u"QV"_s, false},
        {u"Ora"_s, u"ORA"_s, u"Ora"_s, u"Ora"_s, u"O"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QuorvaneAccountUser account = user(c.name, c.email);
        EXPECT_EQ(QuorvaneAccountUser::compactName(c.name), c.compactName);
        EXPECT_EQ(account.displayName(), c.displayName);
        EXPECT_EQ(account.initials(), c.initials);
        EXPECT_EQ(account.displayNameDiffersFromEmail(), c.differsFromEmail);
    }
}

TEST(QuorvaneAccountMeData, primaryProvider)
{
    using Provider = QuorvaneAccountProvider;
    const struct {
        std::optional<Provider> sessionProvider;
        QList<Provider> linked;
        std::optional<Provider> primary;
    } cases[] = {
        {std::nullopt, {Provider::Google}, Provider::Google},
        {std::nullopt, {Provider::Apple, Provider::Google}, std::nullopt},
        {std::nullopt, {}, std::nullopt},
        {Provider::Apple, {Provider::Google}, Provider::Apple},
    };
    for (const auto &c : cases) {
        QuorvaneAccountMeData data;
        data.sessionProvider = c.sessionProvider;
        data.linkedProviders = c.linked;
        EXPECT_EQ(data.primaryProvider(), c.primary);
    }
}

TEST(QuorvaneAccountMeData, decodesWithDefaultsAndRoundTrips)
{
    const QuorvaneJSONCoder api = QuorvaneAccountAPIClient::decoder();
    const QByteArray minimal
        = R"({"user":{"id":"a1","name":"Kiri","email":"k@example.com","emailVerified":false,"extra":1},"isNewUser":null})";
    const auto data = api.decode<QuorvaneAccountMeData>(minimal);
    EXPECT_FALSE(data.isNewUser);
    EXPECT_TRUE(data.linkedProviders.isEmpty());
    EXPECT_EQ(api.encode(data),
        QByteArray(R"({"user":{"id":"a1","name":"Kiri","email":"k@example.com","emailVerified":false},)"
                   R"("isNewUser":false,"linkedProviders":[]})"));

    QuorvaneAccountMeData full = data;
    full.user.image = u"https://example.com/k.png"_s;
    full.user.createdAt = *parseIso8601(u"2026-01-05T09:30:00Z");
    full.createdAt = full.user.createdAt;
    full.isNewUser = true;
    full.linkedProviders = {QuorvaneAccountProvider::Google, QuorvaneAccountProvider::Apple};
    full.sessionProvider = QuorvaneAccountProvider::Google;
    for (const QuorvaneJSONCoder coder : {api, QuorvaneJSONCoder(DateEncoding::SecondsSinceReference)})
        EXPECT_EQ(coder.decode<QuorvaneAccountMeData>(coder.encode(full)), full);

    for (const char *broken :
        {R"({"user":{"id":"a1","name":"K","email":"k","emailVerified":true},"linkedProviders":["apple","github"]})",
            R"({"user":{"id":"a1","name":"K","email":"k"}})",
            R"({"user":{"id":"a1","name":"K","email":"k","emailVerified":true},"isNewUser":"yes"})"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW((void)api.decode<QuorvaneAccountMeData>(broken), DecodingError);
    }
}

} // namespace
} // namespace quorvane
