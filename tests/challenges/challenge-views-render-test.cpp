/*
 * Renders the challenge and partner invite views offscreen in both colour schemes, saves a picture
 * of each state and compares the items on screen with the view model behind them. A scripted
 * account stands in for the web API and can hold a call open, which keeps a passing state such as
 * creating or accepting still long enough to picture. Each case shows a view, finishes its
 * animations, grabs the image, checks it and closes the view before the model goes away. QR codes
 * are read back from the picture with an outside program, not taken from the model.
 */
#include "challenge-test-support.h"
#include "view-render-harness.h"

#include "../account/account-test-support.h"

#include "challenges/control-challenge-import.h"
#include "challenges/menu-bar-control-challenge-import-error-tray-model.h"
#include "challenges/menu-bar-control-challenge-invitation-tray-model.h"
#include "challenges/menu-bar-control-challenge-tray-model.h"
#include "challenges/menu-bar-partner-invite-step-model.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "popup-chrome/popup-external-interactions.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// The name is the QML file's base name, so a misspelt one only shows up at run time, when the view
// fails to load.
QUrl socialView(const char *name)
{
    return QUrl(u"qrc:/Quorvane/Social/qml/"_s + QLatin1StringView(name) + u".qml"_s);
}

/// Holds every creation until the test ends, or answers at once; signed out when asked.
class ScriptedChallengeAccount final : public QObject, public ControlChallengeCreating, public ControlChallengeImporting {
    Q_OBJECT
public:
    // Hold and Created both count as signed in. SignedOut changes nothing but isSignedIn(), since
    // createChallenge would still answer.
    enum class Answer { Hold, Created, SignedOut };
    explicit ScriptedChallengeAccount(Answer answer)
        : m_answer(answer)
    {
    }

    [[nodiscard]] bool isSignedIn() const override { return m_answer != Answer::SignedOut; }
    [[nodiscard]] QCoro::Task<QuorvaneControlChallengePreview> createChallenge(
        QuorvaneControlChallengePresetV1, CancellationToken) override
    {
        // Suspends until released() is emitted, and without that signal the creation never ends.
        // The other answers skip the wait and return the sample at once.
        if (m_answer == Answer::Hold)
            co_await qCoro(this, &ScriptedChallengeAccount::released);
        co_return samplePreview();
    }
    [[nodiscard]] QCoro::Task<QuorvaneControlChallengePreview> previewChallenge(QString, CancellationToken) override
    {
        // The slug passed in is ignored, and the sample's default slug comes back whatever was
        // asked.
        co_return samplePreview();
    }
    [[nodiscard]] QCoro::Task<> acceptChallenge(QString, CancellationToken) override
    {
        // Waits whichever answer was chosen, so a test that accepts has to emit released() before
        // it can finish.
        co_await qCoro(this, &ScriptedChallengeAccount::released);
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<const QuorvaneControlChallengePreview>> claimPendingChallenge(
        CancellationToken) override
    {
        // A null pointer means no challenge is waiting, so an accepted import ends here without a
        // preview.
        co_return std::shared_ptr<const QuorvaneControlChallengePreview> {};
    }

Q_SIGNALS:
    void released();

private:
    Answer m_answer;
};

// Cuts the item out of the grabbed picture, saves it and returns what zbarimg reads from it. If
// the program is missing or finds no code, the result is empty and the caller's comparison fails.
QByteArray zbarDecode(const QImage &image, const QQuickItem &item)
{
    // The 8 units added on every side keep a margin around the code, which scanners need to find
    // its edges.
    const QRectF area = item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).adjusted(-8, -8, 8, 8);
    const double ratio = image.devicePixelRatio();
    // Scene units become picture pixels here. With a ratio of 2, an item at (100, 50) sized 200 by
    // 200 widens to (92, 42) sized 216 by 216, and is cut at (184, 84) sized 432 by 432.
    const QImage code = image.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    // The directory is deleted when it goes out of scope, so it has to live until the process has
    // read the file.
    QTemporaryDir directory;
    const QString path = directory.filePath(u"code.png"_s);
    code.save(path);
    QProcess process;
    // With --raw only the content is printed, without the symbol type in front. The line end it
    // adds is trimmed off below.
    process.start(QStandardPaths::findExecutable(u"zbarimg"_s), {u"--quiet"_s, u"--raw"_s, u"-Sbinary"_s, path});
    process.waitForFinished(30'000);
    return process.readAllStandardOutput().trimmed();
}

const QSize popupSize(446, 620);

/// Every view in the dark and the light scheme.
class ChallengeViewsRender : public ::testing::TestWithParam<bool> {
protected:
    // Declared first because the share presenter below takes its scheduler. The parameter is true
    // for the dark scheme.
    ViewRenderHarness harness {u"challenges"_s, GetParam()};
    PopupExternalInteractions interaction;
    // The callback reports success without opening the URL, so no browser starts during a test.
    MenuBarSharePickerPresenter sharePresenter {harness.scheduler(), [](const QUrl &) { return true; }};
    QuorvaneTelemetry telemetry {[] { return false; }};
    QuorvaneOrigin website {u"https://quorvane.app"};

    // These are the properties the three trays have in common. The challenge tray adds its
    // interaction and share presenter to the map.
    QVariantMap trayProperties(QObject *viewModel)
    {
        return {{u"viewModel"_s, QVariant::fromValue(viewModel)}, {u"width"_s, popupSize.width()},
            {u"height"_s, popupSize.height()}, {u"cornerRadius"_s, 12}};
    }
};

TEST_P(ChallengeViewsRender, challengeTrayInEachState)
{
    // The state also names the saved picture, and shown is the item that must be visible in that
    // state.
    const struct {
        const char *state;
        ScriptedChallengeAccount::Answer answer;
        const char *shown;
    } cases[] = {
        {"creating", ScriptedChallengeAccount::Answer::Hold, "creating"},
        {"ready", ScriptedChallengeAccount::Answer::Created, "challengeCode"},
        {"failed", ScriptedChallengeAccount::Answer::SignedOut, "failure"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // Made before the model and fresh for each case, so a creation held in one case cannot
        // reach the next.
        const auto account = std::make_shared<ScriptedChallengeAccount>(c.answer);
        MenuBarControlChallengeTrayModel model(
            sampleControl(u"Evenings \u201cno feeds\u201d"_s), account, website, telemetry, Calendar::system());
        QVariantMap properties = trayProperties(&model);
        properties.insert(u"interaction"_s, QVariant::fromValue(&interaction));
        properties.insert(u"sharePresenter"_s, QVariant::fromValue(&sharePresenter));
        ASSERT_NE(harness.show(socialView("MenuBarControlChallengeTray"), properties, popupSize), nullptr);
        harness.finishAnimations();
        const QImage image = harness.grab(u"control-challenge-tray"_s, QString::fromLatin1(c.state));
        const auto *shown = harness.find(QString::fromLatin1(c.shown));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        const auto *share = harness.find(u"challengeShare"_s);
        const auto *retry = harness.find(u"challengeRetry"_s);
        // Both buttons are compared with the model in all three states, so one that stays visible
        // too long fails as well as one that is missing.
        EXPECT_EQ(share->isVisible(), model.isReady());
        EXPECT_EQ(retry->isVisible(), model.canRetry());
        if (model.isReady()) {
            EXPECT_EQ(share->property("item").toString(), model.shareText());
            EXPECT_EQ(zbarDecode(image, *shown), model.link().toUtf8()) << "the QR code scans back to the link";
        }
        // The link box stays light in both schemes, so a phone reads the code alike.
        const auto *box = harness.find(u"linkBox"_s);
        // Samples a point 4 units in from the left edge at half height, beside the code and not on
        // it. Lightness runs from 0 to 255.
        const QColor boxColour = harness.pixel(image, box->mapToScene(QPointF(4, box->height() / 2)));
        EXPECT_GT(boxColour.lightness(), 200);
        harness.close();
        // A held creation ends before its account goes.
        Q_EMIT account->released();
    }
}

TEST_P(ChallengeViewsRender, importErrorTrayRetryableAndFinal)
{
    TemporaryDefaults defaults;
    // No import is run in this test. The failures are set on the model directly, and the import is
    // there because the model needs one.
    ControlChallengeImport import(
        defaults.defaults(), std::make_shared<ScriptedChallengeAccount>(ScriptedChallengeAccount::Answer::Created));
    const struct {
        const char *state;
        MacControlChallengeImportFailure failure;
        QString action;
    } cases[] = {
        {"retryable", {u"This challenge couldn\u2019t load. Try again."_s, true}, u"Try again"_s},
        {"final", {u"This challenge is no longer available."_s, false}, u"Close"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        MenuBarControlChallengeImportErrorTrayModel model(import);
        model.setFailure(c.failure);
        QQuickItem *tray = harness.show(socialView("MenuBarControlChallengeImportErrorTray"), trayProperties(&model), popupSize);
        ASSERT_NE(tray, nullptr);
        harness.finishAnimations();
        (void)harness.grab(u"control-challenge-import-error-tray"_s, QString::fromLatin1(c.state));
        EXPECT_EQ(harness.find(u"trayTitle"_s)->property("lineCount").toInt(), 1) << "the title keeps to one line";
        EXPECT_EQ(harness.find(u"importAction"_s)->property("text").toString(), c.action);
        EXPECT_EQ(harness.find(u"importFailureMessage"_s)->property("text").toString(), c.failure.message);
        // The spy belongs to one case and its own model, so it counts that case's action alone.
        QSignalSpy closes(&model, &MenuBarControlChallengeImportErrorTrayModel::closeRequested);
        model.performAction();
        // One button serves both cases: a retryable failure tries again and leaves the tray open,
        // while a final one asks for it to be closed.
        EXPECT_EQ(closes.count(), c.failure.canRetry ? 0 : 1);
        harness.close();
    }
}

TEST_P(ChallengeViewsRender, invitationTrayBeforeAndWhileAccepting)
{
    TemporaryDefaults defaults;
    // The import looks for a link's code under this key. Without it there would be no lookup and
    // no invitation to wait for.
    defaults.defaults().set(u"quorvane.macos.pending-control-challenge.v1"_s, DefaultsValue::string(u"ABCDEFGHJKLM"_s));
    const auto account = std::make_shared<ScriptedChallengeAccount>(ScriptedChallengeAccount::Answer::Created);
    ControlChallengeImport import(defaults.defaults(), account);
    import.importPending();
    runEventLoopUntil([&] { return import.hasInvitation(); });
    MenuBarControlChallengeInvitationTrayModel model(import);
    ASSERT_NE(harness.show(socialView("MenuBarControlChallengeInvitationTray"), trayProperties(&model), popupSize), nullptr);
    harness.finishAnimations();
    (void)harness.grab(u"control-challenge-invitation-tray"_s, u"offered"_s);
    EXPECT_EQ(harness.find(u"invitationLead"_s)->property("text").toString(),
        u"Kiri Ngata challenges you to take on \u201cEvenings\u201d."_s);

    // The scripted account holds the acceptance, so the button stays disabled with its progress
    // text while the picture is taken.
    model.accept();
    harness.finishAnimations();
    (void)harness.grab(u"control-challenge-invitation-tray"_s, u"accepting"_s);
    const auto *accept = harness.find(u"invitationAccept"_s);
    EXPECT_FALSE(accept->isEnabled());
    EXPECT_EQ(accept->property("text").toString(), u"Accepting\u2026"_s);
    harness.close();
    // The view is closed first, then the held acceptance is let go and the run is waited out, so
    // that nothing is still suspended when the import and its account are destroyed.
    Q_EMIT account->released();
    runEventLoopUntil([&] { return !import.isRunning(); });
}

TEST_P(ChallengeViewsRender, partnerInviteStepInEachState)
{
    MenuBarPartnerInviteStepModel model(website, telemetry);
    const QuorvaneSocialLink link {.slug = u"K7Q2M9"_s, .url = u"https://quorvane.app/join/K7Q2M9"_s};
    const struct {
        const char *state;
        std::optional<QuorvaneSocialLink> link;
        bool isRefreshing;
        std::optional<QString> status;
    } cases[] = {
        {"loading", std::nullopt, false, std::nullopt},
        {"idle", link, false, std::nullopt},
        {"checking", link, true, std::nullopt},
        {"still-waiting", link, false, u"Still waiting. Have them accept it, then try again."_s},
        {"foreign-link", QuorvaneSocialLink {.slug = u"K7Q2M9"_s, .url = u"https://evil.example/join/K7Q2M9"_s}, false,
            std::nullopt},
    };
    for (const auto &c : cases) {
        // One model serves all the cases, so each sets all three values. Leaving one out would
        // carry the last case's value over.
        SCOPED_TRACE(c.state);
        model.setInviteLink(c.link);
        model.setRefreshing(c.isRefreshing);
        model.setStatusMessage(c.status);
        ASSERT_NE(harness.show(socialView("MenuBarPartnerInviteStep"),
                      {{u"viewModel"_s, QVariant::fromValue(&model)}, {u"interaction"_s, QVariant::fromValue(&interaction)},
                          {u"sharePresenter"_s, QVariant::fromValue(&sharePresenter)}, {u"width"_s, 414}},
                      QSize(446, 260)),
            nullptr);
        harness.finishAnimations();
        const QImage image = harness.grab(u"partner-invite-step"_s, QString::fromLatin1(c.state));
        const auto *code = harness.find(u"inviteCode"_s);
        // Whether the invite shows is the model's decision, and the view has to follow it.
        EXPECT_EQ(code->isVisible(), model.showsInvite());
        if (model.showsInvite()) {
            EXPECT_EQ(harness.find(u"inviteStatus"_s)->property("text").toString(), model.statusText());
            // Compared with the website's own link and not with the case's, so a code drawn for
            // the foreign address would fail here.
            EXPECT_EQ(zbarDecode(image, *code), link.url.toUtf8());
        }
        harness.close();
    }
}

// Every test runs twice, and the suffix "light" or "dark" tells the runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Schemes, ChallengeViewsRender, ::testing::Values(false, true),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane::testing

#include "challenge-views-render-test.moc"
