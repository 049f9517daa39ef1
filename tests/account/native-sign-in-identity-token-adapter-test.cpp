/*
 * Checks the adapter that turns Apple credentials and Google users into account ID tokens, along
 * with the nonce, hash and configuration helpers it goes with. An Apple request goes out through a
 * controller and is answered later by a call on the adapter, so the adapter keeps one pending
 * request and refuses a second. A Google request is a single coroutine whose result or failure
 * comes straight from the client. The fakes record what they are given and replay the outcome a
 * test has set.
 */
#include "account-test-support.h"
#include "account/native-sign-in-identity-token-adapter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

TEST(SignInNonce, usesOnlyTheAlphabetAndSkipsBytesAboveIt)
{
    // 64 characters: ten digits, 25 capitals without W, 26 small letters and three signs, so the
    // valid byte values are 0 to 63.
    const QString alphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._"_s;
    // 64 and above are skipped; 31 is "V", 32 "X": W is never used.
    QByteArray bytes;
    // Traced: 0 gives "0", 64 and 255 are skipped, 31 gives "V", 32 "X", 63 "_", 200 is skipped
    // and 10 gives "A". Eight bytes thus yield the five characters "0VX_A".
    for (const int value : {0, 64, 255, 31, 32, 63, 200, 10})
        bytes.append(static_cast<char>(value));
    int batches = 0;
    const auto scripted = [&](int count) {
        ++batches;
        // Random bytes are asked for 16 at a time, even for a nonce of five characters.
        EXPECT_EQ(count, 16);
        // The padding value 255 is itself skipped, so filling the batch up to 16 adds no
        // characters.
        return bytes.leftJustified(count, static_cast<char>(255));
    };
    EXPECT_EQ(makeSignInNonce(5, scripted), u"0VX_A"_s);
    // The first batch held enough usable bytes, so no second one may be drawn.
    EXPECT_EQ(batches, 1);

    const QString nonce = makeSignInNonce();
    // The default source is random, so only the length and the alphabet can be checked.
    EXPECT_EQ(nonce.size(), 32);
    for (const QChar character : nonce)
        EXPECT_TRUE(alphabet.contains(character)) << int(character.unicode());
}

TEST(SignInNonce, hashIsLowerCaseSha256Hex)
{
    // The well-known SHA-256 test value for "abc".
    EXPECT_EQ(sha256Hex(u"abc"_s), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
}

TEST(GoogleConfiguration, needsBothIdentifiersAsText)
{
    // Both values are trimmed, so " web.apps \n" becomes "web.apps" and a blank one counts as
    // missing. The number 42 is refused although QVariant could turn it into text.
    const struct {
        const char *name;
        QVariantMap info;
        std::optional<QuorvaneGoogleConfiguration> expected;
    } cases[] = {
        {"both", {{u"GoogleWebClientID"_s, u" web.apps \n"_s}, {u"GoogleNativeClientID"_s, u"native.apps"_s}},
            QuorvaneGoogleConfiguration {u"web.apps"_s, u"native.apps"_s}},
        {"blank native", {{u"GoogleWebClientID"_s, u"web.apps"_s}, {u"GoogleNativeClientID"_s, u"   "_s}},
            std::nullopt},
        {"missing web", {{u"GoogleNativeClientID"_s, u"native.apps"_s}}, std::nullopt},
        {"not text", {{u"GoogleWebClientID"_s, 42}, {u"GoogleNativeClientID"_s, u"native.apps"_s}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneGoogleConfiguration::fromInfoDictionary(c.info), c.expected);
    }
}

/// Records the Apple requests; the test answers them through the adapter.
class RecordingAppleController final : public AppleIDAuthorizationController {
public:
    void perform(const AppleIDAuthorizationRequest &request, NativeSignInIdentityTokenAdapter &) override
    {
        // Only records: the request stays pending until the test completes or fails it.
        requests.append(request);
    }
    QList<AppleIDAuthorizationRequest> requests;
};

class ScriptedGoogleClient final : public GoogleSignInClient {
public:
    void configure(const QString &clientID, const QString &serverClientID) override
    {
        // The order matters to the check at the end of the Google test: client ID first, server
        // client ID second.
        configured = {clientID, serverClientID};
    }
    [[nodiscard]] QCoro::Task<std::optional<GoogleSignInUser>> signIn(QWindow *, CancellationToken) override
    {
        co_await NextTurn {};
        // A set failure wins over the user. With neither set, the client returns nothing, which is
        // the "no result" case.
        if (failure)
            std::rethrow_exception(failure);
        co_return user;
    }

    QStringList configured;
    std::optional<GoogleSignInUser> user;
    std::exception_ptr failure;
};

class NativeSignIn : public ::testing::Test {
protected:
    AppleIDCredential credential() const
    {
        AppleIDCredential credential;
        credential.identityToken = QByteArray("apple-id-token");
        credential.authorizationCode = QByteArray("apple-code");
        // The blanks around the given name, and around the email below, show that the adapter
        // trims both.
        credential.fullName = AppleIDPersonName {u" Kiri "_s, u"Tamsen"_s};
        credential.email = u" kiri@example.com "_s;
        return credential;
    }

    std::shared_ptr<RecordingAppleController> m_apple = std::make_shared<RecordingAppleController>();
    std::shared_ptr<ScriptedGoogleClient> m_google = std::make_shared<ScriptedGoogleClient>();
    std::optional<QuorvaneGoogleConfiguration> m_configuration
        = QuorvaneGoogleConfiguration {u"web.apps"_s, u"native.apps"_s};
    // Stands in for an application window; the adapter only passes it on.
    QWindow *m_window = reinterpret_cast<QWindow *>(0x1);
    // Configuration and window are passed as functions reading the members above, so a test can
    // change them after the adapter is built.
    NativeSignInIdentityTokenAdapter m_adapter {
        m_apple, m_google, [this] { return m_configuration; }, [this] { return m_window; }};
};

TEST_F(NativeSignIn, appleRequestSendsAndReturnsOnlyTheNonceHash)
{
    AwaitedTask<QuorvaneAccountIDToken> first(m_adapter.identityToken(QuorvaneAccountProvider::Apple, {}));
    // The request reaches the controller during the call itself, without a turn of the event loop.
    ASSERT_EQ(m_apple->requests.size(), 1);
    const QString hash = m_apple->requests.front().nonce;
    // A SHA-256 hash is 32 bytes, hence 64 hex digits.
    EXPECT_EQ(hash.size(), 64);
    EXPECT_EQ(hash, hash.toLower());
    EXPECT_EQ(m_apple->requests.front().scopes, (QStringList {u"fullName"_s, u"email"_s}));

    // A second request is refused while the first waits, and the refusal must leave the first one
    // pending and answerable.
    const auto second = awaitFailure<QuorvaneAPIError>(m_adapter.appleIDToken({}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code(), u"apple_sign_in_in_progress"_s);
    EXPECT_TRUE(m_adapter.isAppleRequestPending());

    m_adapter.completeAppleAuthorization(credential());
    const QuorvaneAccountIDToken token = first.result();
    EXPECT_EQ(token.token, u"apple-id-token"_s);
    EXPECT_EQ(token.authorizationCode, u"apple-code"_s);
    // The token carries the same hash that went out with the request, so the two can be matched.
    EXPECT_EQ(token.nonce, hash);
    ASSERT_TRUE(token.profile);
    // " Kiri " and "Tamsen" are trimmed and joined with one space.
    EXPECT_EQ(token.profile->name, u"Kiri Tamsen"_s);
    EXPECT_EQ(token.profile->email, u"kiri@example.com"_s);
    EXPECT_EQ(token.profile->image, std::nullopt);
    EXPECT_FALSE(m_adapter.isAppleRequestPending());
    // A late answer finds no request and changes nothing.
    m_adapter.completeAppleAuthorization(credential());
}

/// The code a request failed with, "cancelled" for a cancellation, none when it succeeded.
std::optional<QString> failureOf(AwaitedTask<QuorvaneAccountIDToken> &request)
{
    // An exception of a type not listed here escapes and fails the calling test.
    try {
        request.result();
    } catch (const QuorvaneAPIError &error) {
        return error.code();
    } catch (const AppleIDAuthorizationError &error) {
        return error.code();
    } catch (const CancelledError &) {
        return u"cancelled"_s;
    }
    return std::nullopt;
}

TEST_F(NativeSignIn, appleAnswersThatCannotSignIn)
{
    AppleIDCredential withoutCode = credential();
    withoutCode.authorizationCode.reset();
    AppleIDCredential notText = credential();
    // The bytes FF and FE never occur in valid UTF-8, so the token can't be read as text.
    notText.identityToken = QByteArray("\xff\xfe", 2);
    const struct {
        const char *name;
        std::function<void(NativeSignInIdentityTokenAdapter &)> answer;
        QString code;
    } cases[] = {
        {"no authorization code", [&](auto &adapter) { adapter.completeAppleAuthorization(withoutCode); },
            u"apple_id_token_missing"_s},
        {"token not UTF-8", [&](auto &adapter) { adapter.completeAppleAuthorization(notText); },
            u"apple_id_token_missing"_s},
        {"not an Apple ID credential", [](auto &adapter) { adapter.completeAppleAuthorization(std::nullopt); },
            u"apple_id_token_missing"_s},
        {"user closed the sheet",
            [](auto &adapter) {
                // Closing the sheet has to surface as a cancellation, not as an error with a code
                // of its own.
                adapter.failAppleAuthorization(
                    std::make_exception_ptr(AppleIDAuthorizationError(AppleIDAuthorizationError::cancelledCode)));
            },
            u"cancelled"_s},
        {"other failure",
            [](auto &adapter) {
                // A code other than the cancelled one is reported as a failed authorization.
                adapter.failAppleAuthorization(std::make_exception_ptr(AppleIDAuthorizationError(1000)));
            },
            u"apple_authorization_failed"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AwaitedTask<QuorvaneAccountIDToken> request(m_adapter.appleIDToken({}));
        c.answer(m_adapter);
        EXPECT_EQ(failureOf(request), c.code);
        // Each kind of answer has to release the pending request. The adapter is shared by the
        // cases, so a request left behind would make the next one fail as already in progress.
        EXPECT_FALSE(m_adapter.isAppleRequestPending());
    }
}

TEST_F(NativeSignIn, appleProfileNeedsANameOrAnEmail)
{
    AppleIDCredential blank = credential();
    // A blank given name with no family name counts as no name; without an email either, there is
    // no profile at all.
    blank.fullName = AppleIDPersonName {u" "_s, std::nullopt};
    blank.email.reset();
    EXPECT_EQ(NativeSignInIdentityTokenAdapter::appleProfile(blank), std::nullopt);
    blank.email = u"kiri@example.com"_s;
    const auto withEmail = NativeSignInIdentityTokenAdapter::appleProfile(blank);
    ASSERT_TRUE(withEmail);
    // With only an email known, the name is empty rather than absent.
    EXPECT_EQ(withEmail->name, u""_s);
    EXPECT_EQ(withEmail->email, u"kiri@example.com"_s);
}

TEST_F(NativeSignIn, googleSignInChecksConfigurationWindowAndResult)
{
    GoogleSignInUser signedIn;
    signedIn.idToken = u"google-id-token"_s;
    signedIn.accessToken = u"google-access"_s;
    // The image is a function from a size to a URL, so the expected URL further down also shows
    // which size the adapter asks for.
    signedIn.profile = GoogleSignInProfile {u"Kiri"_s, u"kiri@example.com"_s, true,
        [](int dimension) { return QUrl(u"https://images.example/kiri?s="_s + QString::number(dimension)); }};
    GoogleSignInUser withoutToken = signedIn;
    withoutToken.idToken.reset();
    // Configuration, window and result each fail with a code of their own; a case without a code
    // must succeed.
    const struct {
        const char *name;
        bool isConfigured;
        bool hasWindow;
        std::optional<GoogleSignInUser> user;
        std::exception_ptr failure;
        std::optional<QString> code;
    } cases[] = {
        {"not configured", false, true, signedIn, nullptr, u"google_configuration_missing"_s},
        {"no window", true, false, signedIn, nullptr, u"google_presentation_missing"_s},
        {"user closed it", true, true, std::nullopt,
            std::make_exception_ptr(GoogleSignInError(GoogleSignInError::cancelledCode)), u"cancelled"_s},
        {"no result", true, true, std::nullopt, nullptr, u"google_sign_in_missing_result"_s},
        {"no ID token", true, true, withoutToken, nullptr, u"google_id_token_missing"_s},
        {"signed in", true, true, signedIn, nullptr, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture starts out configured and the cases share one adapter, so each case sets
        // configuration, window, user and failure anew.
        m_configuration.reset();
        if (c.isConfigured)
            m_configuration = QuorvaneGoogleConfiguration {u"web.apps"_s, u"native.apps"_s};
        m_window = c.hasWindow ? reinterpret_cast<QWindow *>(0x1) : nullptr;
        m_google->user = c.user;
        m_google->failure = c.failure;
        AwaitedTask<QuorvaneAccountIDToken> request(m_adapter.identityToken(QuorvaneAccountProvider::Google, {}));
        EXPECT_EQ(failureOf(request), c.code);
    }
    // The native ID is passed as the client ID and the web ID as the server client ID; swapping
    // them would fail here.
    EXPECT_EQ(m_google->configured, (QStringList {u"native.apps"_s, u"web.apps"_s}));
    const auto profile = NativeSignInIdentityTokenAdapter::googleProfile(signedIn);
    ASSERT_TRUE(profile);
    // The adapter asks for the image at size 200.
    EXPECT_EQ(profile->image, u"https://images.example/kiri?s=200"_s);
    // The image function is still set, but without the flag the profile must carry no image.
    signedIn.profile->hasImage = false;
    EXPECT_EQ(NativeSignInIdentityTokenAdapter::googleProfile(signedIn)->image, std::nullopt);
}

} // namespace
} // namespace quorvane::testing
