#pragma once

#include "recap/menu-bar-daily-recap-firework.h"
#include "recap/menu-bar-daily-recap-page-actions.h"
#include "recap/menu-bar-daily-recap-snapshot.h"
#include "recap/menu-bar-daily-recap-xp-bar.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQmlIntegration>

#include <array>
#include <functional>
#include <optional>

namespace quorvane {

/// One ring of the XP page's score gauge: the side of its square, the opacities of its track and fill, and the
/// share of the arc the bucket fills when fully drawn.
struct MenuBarDailyRecapScoreArc {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapScoreArc)
    Q_PROPERTY(double side MEMBER side CONSTANT FINAL)
    Q_PROPERTY(double trackOpacity MEMBER trackOpacity CONSTANT FINAL)
    Q_PROPERTY(double fillOpacity MEMBER fillOpacity CONSTANT FINAL)
    Q_PROPERTY(double share MEMBER share CONSTANT FINAL)
public:
    double side = 0;
    double trackOpacity = 0;
    double fillOpacity = 0;
    double share = 0;

    /// The ring of the bucket at `index`, 0 the outermost.
    [[nodiscard]] static MenuBarDailyRecapScoreArc make(const MenuBarDailyHomeScoreBucket &bucket, int index);
    /// Degrees of the 240° arc that are filled at `progress`; never less than a round dot.
    Q_INVOKABLE [[nodiscard]] double sweep(double progress) const;

    friend bool operator==(const MenuBarDailyRecapScoreArc &, const MenuBarDailyRecapScoreArc &) = default;
};

/// The recap's XP page: the day's score counts up inside its gauge, the gained XP flies as a pill into the XP bar,
/// the bar fills while the total counts up and fireworks start; without a score it shows the XP total. Every
/// reveal restarts when the flow hands in a new motion revision. Main thread only.
class MenuBarDailyRecapXPPageModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the daily recap")
    Q_PROPERTY(bool hasScore READ hasScore CONSTANT FINAL)
    Q_PROPERTY(QString headlineText READ headlineText CONSTANT FINAL)
    Q_PROPERTY(QString detailText READ detailText CONSTANT FINAL)
    Q_PROPERTY(QString totalText READ totalText CONSTANT FINAL)
    Q_PROPERTY(QString totalAccessibleName READ totalAccessibleName CONSTANT FINAL)
    /// The pill's number, as "+95".
    Q_PROPERTY(QString gainText READ gainText CONSTANT FINAL)
    Q_PROPERTY(QString gainSuffix READ gainSuffix CONSTANT FINAL)
    Q_PROPERTY(QString scoreSuffix READ scoreSuffix CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyRecapScoreArc> arcs READ arcs CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<quorvane::MenuBarDailyRecapFirework> fireworkList READ fireworkList CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal artwork READ artwork NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal score READ score NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal rings READ rings NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal ringProgress READ ringProgress NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal headline READ headline NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal detail READ detail NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal bar READ bar NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal gainProgress READ gainProgress NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapPageActions *actions READ actions CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapXPPageModel::TransferStage transferStage READ transferStage NOTIFY
            transferStageChanged FINAL)
    /// How the pill pops in under the score, or fades in at the bar when it never stood under the score.
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal transferMotion READ transferMotion NOTIFY transferMotionChanged FINAL)
    /// Where the pill stands, 0 under the score and 1 in the bar's badge slot, and how it flies there.
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal transferFlight READ transferFlight NOTIFY transferMotionChanged FINAL)
    Q_PROPERTY(bool pillIsShown READ pillIsShown NOTIFY transferStageChanged FINAL)
    Q_PROPERTY(bool pillHasLanded READ pillHasLanded NOTIFY transferStageChanged FINAL)
    /// Points from the score's centre down to the pill's centre while it waits under the score.
    Q_PROPERTY(double pillLaunchDrop READ pillLaunchDrop CONSTANT FINAL)
    Q_PROPERTY(QString gainAccessibleName READ gainAccessibleName CONSTANT FINAL)
    /// The total shown while it counts; a double, which QML holds without loss for any realistic total.
    Q_PROPERTY(double displayedXPAmount READ displayedXPAmount NOTIFY displayedXPChanged FINAL)
    Q_PROPERTY(QString displayedScoreText READ displayedScoreText NOTIFY displayedScoreChanged FINAL)
    Q_PROPERTY(bool fireworksAreActive READ fireworksAreActive NOTIFY fireworksAreActiveChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapXPBarTexts barTexts READ barTexts NOTIFY displayedXPChanged FINAL)
public:
    enum class TransferStage { Score, Ready, Landed };
    Q_ENUM(TransferStage)
    enum class Element { Artwork, Score, Rings, RingProgress, Headline, Detail, Bar, GainProgress };

    MenuBarDailyRecapXPPageModel(const MenuBarDailyRecapSnapshot &snapshot, Scheduler &scheduler,
        std::function<bool()> reducesMotion, QObject *parent = nullptr);

    [[nodiscard]] bool hasScore() const { return m_score.has_value(); }
    [[nodiscard]] QString headlineText() const;
    [[nodiscard]] QString detailText() const;
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] QString totalAccessibleName() const;
    [[nodiscard]] QString gainText() const;
    [[nodiscard]] QString gainSuffix() const { return QStringLiteral("XP"); }
    [[nodiscard]] QString scoreSuffix() const { return QStringLiteral("%"); }
    [[nodiscard]] QList<MenuBarDailyRecapScoreArc> arcs() const { return m_arcs; }
    [[nodiscard]] QList<MenuBarDailyRecapFirework *> fireworks() const { return m_fireworks; }
    [[nodiscard]] QQmlListProperty<MenuBarDailyRecapFirework> fireworkList();
    [[nodiscard]] MenuBarDailyRecapReveal reveal(Element element) const;
    [[nodiscard]] MenuBarDailyRecapReveal artwork() const { return reveal(Element::Artwork); }
    [[nodiscard]] MenuBarDailyRecapReveal score() const { return reveal(Element::Score); }
    [[nodiscard]] MenuBarDailyRecapReveal rings() const { return reveal(Element::Rings); }
    [[nodiscard]] MenuBarDailyRecapReveal ringProgress() const { return reveal(Element::RingProgress); }
    [[nodiscard]] MenuBarDailyRecapReveal headline() const { return reveal(Element::Headline); }
    [[nodiscard]] MenuBarDailyRecapReveal detail() const { return reveal(Element::Detail); }
    [[nodiscard]] MenuBarDailyRecapReveal bar() const { return reveal(Element::Bar); }
    [[nodiscard]] MenuBarDailyRecapReveal gainProgress() const { return reveal(Element::GainProgress); }
    [[nodiscard]] MenuBarDailyRecapPageActions *actions() const { return m_actions; }
    [[nodiscard]] TransferStage transferStage() const { return m_transferStage; }
    [[nodiscard]] MenuBarDailyRecapReveal transferMotion() const { return m_transferMotion; }
    [[nodiscard]] MenuBarDailyRecapReveal transferFlight() const { return m_transferFlight; }
    [[nodiscard]] bool pillIsShown() const { return hasScore() && m_transferStage != TransferStage::Score; }
    [[nodiscard]] bool pillHasLanded() const { return m_transferStage == TransferStage::Landed; }
    [[nodiscard]] static double pillLaunchDrop() { return 76.0; }
    [[nodiscard]] QString gainAccessibleName() const;
    [[nodiscard]] qint64 displayedScore() const { return m_displayedScore; }
    [[nodiscard]] QString displayedScoreText() const { return QString::number(m_displayedScore); }
    [[nodiscard]] qint64 displayedXP() const { return m_displayedXP; }
    [[nodiscard]] double displayedXPAmount() const { return double(m_displayedXP); }
    [[nodiscard]] bool fireworksAreActive() const { return m_fireworksAreActive; }
    [[nodiscard]] MenuBarDailyRecapXPBarTexts barTexts() const;

    /// Where the bar's parts lie in a bar `width` points wide with the gain filled to `gainProgress` and the total
    /// shown at `displayedXP`.
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarDailyRecapXPBarGeometry barGeometry(
        double width, double gainProgress, double displayedXP) const;

    void present(int motionRevision);
    void stop();

Q_SIGNALS:
    void revealChanged();
    /// Announced before the stage changes, so an animation that starts on the new stage runs with its motion.
    void transferMotionChanged();
    void transferStageChanged();
    void displayedScoreChanged();
    void displayedXPChanged();
    void fireworksAreActiveChanged();

private:
    void skip();
    void run();
    [[nodiscard]] QList<MenuBarDailyRecapStagedMotion::Stage> scorePath();
    [[nodiscard]] QList<MenuBarDailyRecapStagedMotion::Stage> noScorePath();
    void showFinalState();
    void setReveal(Element element, MenuBarDailyRecapReveal reveal);
    void setTransferStage(TransferStage stage, MenuBarDailyRecapReveal motion);
    void setDisplayedScore(qint64 score);
    void setDisplayedXP(qint64 xp);
    void setFireworksActive(bool isActive);

    std::optional<qint64> m_score {};
    qint64 m_previousXP;
    qint64 m_currentXP;
    QString m_reasonTitle {};
    QList<MenuBarDailyRecapScoreArc> m_arcs {};
    std::function<bool()> m_reducesMotion;
    MenuBarDailyRecapStagedMotion m_motion;
    MenuBarDailyRecapStagedMotion m_scoreCount;
    /// The score count has passed the point where a new run would stop it: it then runs to its end.
    bool m_scoreCountOutlivesRun = false;
    QList<MenuBarDailyRecapFirework *> m_fireworks {};
    MenuBarDailyRecapPageActions *m_actions;
    std::array<MenuBarDailyRecapReveal, 8> m_reveals {};
    TransferStage m_transferStage = TransferStage::Score;
    MenuBarDailyRecapReveal m_transferMotion;
    MenuBarDailyRecapReveal m_transferFlight;
    qint64 m_displayedScore = 0;
    qint64 m_displayedXP = 0;
    bool m_fireworksAreActive = false;
    int m_motionRevision = 0;
    std::optional<int> m_skippedRevision {};
};

/// The steps of a count from `start` to `target` over `seconds` with an ease-out: at most 60 a second, at least 18
/// when the distance allows, never more than the distance; the target itself after the last step's wait.
[[nodiscard]] QList<MenuBarDailyRecapStagedMotion::Stage> countStages(
    qint64 start, qint64 target, double seconds, std::function<void(qint64)> set);
/// How long such a count takes: none for a distance of 0.
[[nodiscard]] double countSeconds(qint64 start, qint64 target, double seconds);

} // namespace quorvane
