#pragma once

#include "recap/menu-bar-daily-recap-snapshot.h"
#include "recap/menu-bar-daily-recap-streak-page-model.h"
#include "recap/menu-bar-daily-recap-xp-page-model.h"
#include "views-base/menu-bar-daily-recap-step.h"

#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

class FocusRuntime;
class QuorvaneTelemetry;

/// One paragraph of the recap's info tray: a short lead and the sentence it introduces.
struct MenuBarDailyRecapInfoParagraph {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapInfoParagraph)
    Q_PROPERTY(QString plainText READ plainText CONSTANT FINAL)
public:
    QString lead {};
    QString explanation {};

    [[nodiscard]] QString plainText() const { return lead + u' ' + explanation; }
    /// Both parts as one styled text, each in its colour.
    Q_INVOKABLE [[nodiscard]] QString styledText(const QColor &leadColour, const QColor &explanationColour) const;

    friend bool operator==(const MenuBarDailyRecapInfoParagraph &, const MenuBarDailyRecapInfoParagraph &) = default;
};

/// The daily recap on the popup's recap route: one snapshot in at most two steps, the streak page and then the
/// XP page, with the header's close button and step indicator, the info tray that explains streaks or XP, the
/// dismissal and all of the recap's telemetry. What opens the recap and where closing it leads is the popup's.
/// Main thread only.
class MenuBarDailyRecapFlowModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(bool isXPStep READ isXPStep NOTIFY stepChanged FINAL)
    /// "streak" or "xp".
    Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged FINAL)
    Q_PROPERTY(int motionRevision READ motionRevision NOTIFY stepChanged FINAL)
    /// One capsule per step of the indicator, each with its opacity.
    Q_PROPERTY(QList<double> indicatorOpacities READ indicatorOpacities NOTIFY stepChanged FINAL)
    /// The indicator is 164 points wide with 6 between its capsules.
    Q_PROPERTY(double indicatorCapsuleWidth READ indicatorCapsuleWidth NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool showsRestingStyle READ showsRestingStyle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QColor accent READ accent NOTIFY stepChanged FINAL)
    Q_PROPERTY(QColor baseColour READ baseColour NOTIFY stepChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal pageMotion READ pageMotion CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal indicatorMotion READ indicatorMotion CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal glowMotion READ glowMotion CONSTANT FINAL)
    /// Half a breath of the top light in milliseconds; 0 sets the breathing look at once.
    Q_PROPERTY(int topLightBreathingDuration READ topLightBreathingDuration CONSTANT FINAL)
    Q_PROPERTY(bool isInfoOpen READ isInfoOpen NOTIFY infoTopicChanged FINAL)
    Q_PROPERTY(QString infoTitle READ infoTitle NOTIFY infoTopicChanged FINAL)
    Q_PROPERTY(int infoGlyph READ infoGlyphCode NOTIFY infoTopicChanged FINAL)
    Q_PROPERTY(QColor infoAccent READ infoAccent NOTIFY infoTopicChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyRecapInfoParagraph> infoParagraphs READ infoParagraphs NOTIFY
            infoTopicChanged FINAL)
    Q_PROPERTY(QString closeName READ closeName CONSTANT FINAL)
    Q_PROPERTY(QString infoCloseName READ infoCloseName CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapStreakPageModel *streakPage READ streakPage CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapXPPageModel *xpPage READ xpPage CONSTANT FINAL)
public:
    MenuBarDailyRecapFlowModel(const MenuBarDailyRecapSnapshot &snapshot, MenuBarDailyRecapStep initialStep,
        MenuBarDailyRecapEntrySource entrySource, const Calendar &calendar, QuorvaneTelemetry &telemetry,
        Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent = nullptr);

    /// The recap of the runtime's latest finished day at `now`, or the `preview` snapshot a preview launch shows.
    [[nodiscard]] static MenuBarDailyRecapFlowModel *make(const FocusRuntime &runtime,
        const MenuBarDailyRecapDashboard &dashboard, Date now, MenuBarDailyRecapStep initialStep,
        MenuBarDailyRecapEntrySource entrySource, QuorvaneTelemetry &telemetry, Scheduler &scheduler,
        std::function<bool()> reducesMotion, const std::optional<MenuBarDailyRecapSnapshot> &preview = std::nullopt,
        QObject *parent = nullptr);

    [[nodiscard]] const MenuBarDailyRecapSnapshot &snapshot() const { return m_snapshot; }
    [[nodiscard]] MenuBarDailyRecapStep step() const { return m_step; }
    [[nodiscard]] bool isXPStep() const { return m_step == MenuBarDailyRecapStep::Xp; }
    [[nodiscard]] QString stepName() const;
    [[nodiscard]] int motionRevision() const { return m_motionRevision; }
    [[nodiscard]] QList<MenuBarDailyRecapStep> progressSteps() const;
    [[nodiscard]] QList<double> indicatorOpacities() const;
    [[nodiscard]] double indicatorCapsuleWidth() const;
    [[nodiscard]] bool isXPStepAvailable() const;
    [[nodiscard]] bool showsRestingStyle() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QColor baseColour() const;
    [[nodiscard]] MenuBarDailyRecapReveal pageMotion() const;
    [[nodiscard]] MenuBarDailyRecapReveal indicatorMotion() const;
    [[nodiscard]] MenuBarDailyRecapReveal glowMotion() const;
    [[nodiscard]] int topLightBreathingDuration() const;
    [[nodiscard]] std::optional<MenuBarDailyRecapStep> infoTopic() const { return m_infoTopic; }
    [[nodiscard]] bool isInfoOpen() const { return m_infoTopic.has_value(); }
    [[nodiscard]] QString infoTitle() const;
    [[nodiscard]] MenuBarDailyRecapGlyphs::Glyph infoGlyph() const;
    [[nodiscard]] int infoGlyphCode() const { return int(infoGlyph()); }
    [[nodiscard]] QColor infoAccent() const;
    [[nodiscard]] QString closeName() const;
    [[nodiscard]] QString infoCloseName() const;
    [[nodiscard]] MenuBarDailyRecapStreakPageModel *streakPage() const { return m_streakPage; }
    [[nodiscard]] MenuBarDailyRecapXPPageModel *xpPage() const { return m_xpPage; }

    /// The paragraphs of the topic open last, which stay while the tray closes.
    [[nodiscard]] QList<MenuBarDailyRecapInfoParagraph> infoParagraphs() const;

    /// The flow came on screen: the presentation is reported once per flow, and the page on screen plays.
    Q_INVOKABLE void appear();
    /// The flow left the screen: the pages stop.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void closeInfo();
    /// The header's close button.
    Q_INVOKABLE void dismissRecap();
    /// Closes the info tray when one is open, else ends the recap.
    Q_INVOKABLE void escape();

Q_SIGNALS:
    void stepChanged();
    void infoTopicChanged();
    /// The recap ended; the popup returns to its home route.
    void dismissed();

private:
    void continueFromStreak();
    void completeRecap();
    void openInfo(MenuBarDailyRecapStep step);
    void setStep(MenuBarDailyRecapStep step, int motionRevision);
    void setInfoTopic(std::optional<MenuBarDailyRecapStep> topic);
    void captureXPPresented();
    void capture(QuorvaneTelemetryEventName event, QuorvaneTelemetryProperties properties = {});

    MenuBarDailyRecapSnapshot m_snapshot;
    MenuBarDailyRecapStep m_initialStep;
    MenuBarDailyRecapEntrySource m_entrySource;
    QuorvaneTelemetry &m_telemetry;
    std::function<bool()> m_reducesMotion;
    MenuBarDailyRecapStep m_step;
    int m_motionRevision = 1;
    bool m_hasTrackedPresentation = false;
    std::optional<MenuBarDailyRecapStep> m_infoTopic {};
    MenuBarDailyRecapStep m_shownInfoTopic = MenuBarDailyRecapStep::Streak;
    MenuBarDailyRecapStreakPageModel *m_streakPage;
    MenuBarDailyRecapXPPageModel *m_xpPage;
};

} // namespace quorvane
