#pragma once

#include "composer-steps/model/control-draft-model.h"

#include "popup-chrome/view-theme.h"

#include "foundation/scheduler.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// One run of the hardcore notice; a highlighted run is set in bold and gets the highlighter stroke.
struct HardcoreModeNoticeFragment {
    Q_GADGET
    QML_VALUE_TYPE(hardcoreModeNoticeFragment)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(bool isHighlighted MEMBER isHighlighted CONSTANT FINAL)
public:
    QString text;
    bool isHighlighted = false;

    friend bool operator==(const HardcoreModeNoticeFragment &, const HardcoreModeNoticeFragment &) = default;
};

/// The card that sums up a draft's hardcore mode on the access step: "Off", or the notice of what will be locked
/// and how the override unlocks it, which fades in and then gets its decisive words swept by a highlighter.
class MenuBarControlHardcoreModeRow final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(bool isOn READ isOn NOTIFY contentChanged FINAL)
    /// Hardcore mode is not offered with the retired mindful pause: nothing could ever unlock it.
    Q_PROPERTY(bool isOffered READ isOffered NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsNotice READ showsNotice NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged FINAL)
    /// "Off", "Unavailable", or empty while the notice tells the hardening.
    Q_PROPERTY(QString statusText READ statusText NOTIFY contentChanged FINAL)
    /// Why the row cannot be opened; empty while it is offered.
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY contentChanged FINAL)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY contentChanged FINAL)
    Q_PROPERTY(
        QList<quorvane::HardcoreModeNoticeFragment> noticeFragments READ noticeFragments NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY contentChanged FINAL)
    /// 0 or 1: the notice's reveal and the highlighter's sweep, eased by the view while `is…Animated`.
    Q_PROPERTY(double noticeProgress READ noticeProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(double highlightProgress READ highlightProgress NOTIFY progressChanged FINAL)
    /// Told before the progress, so the view knows whether to ease a change before it sees it.
    Q_PROPERTY(bool isNoticeAnimated READ isNoticeAnimated NOTIFY animationChanged FINAL)
    Q_PROPERTY(bool isHighlightAnimated READ isHighlightAnimated NOTIFY animationChanged FINAL)
    Q_PROPERTY(int noticeDuration READ noticeDuration CONSTANT FINAL)
    Q_PROPERTY(int highlightDuration READ highlightDuration CONSTANT FINAL)
    Q_PROPERTY(QColor strokeColor READ strokeColor NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT FINAL)
public:
    /// The notice rises in, then the highlighter waits this long before it sweeps.
    static constexpr TimeInterval sweepDelay = 0.42;

    MenuBarControlHardcoreModeRow(
        ControlDraftModel *draft, const ViewTheme &theme, Scheduler &scheduler, QObject *parent = nullptr);

    void setPartnerDisplayName(std::optional<QString> name);

    [[nodiscard]] bool isOn() const;
    [[nodiscard]] bool isOffered() const;
    [[nodiscard]] bool showsNotice() const { return isOn() && isOffered(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString unavailableText() const;
    [[nodiscard]] double contentOpacity() const { return isOffered() ? 1.0 : 0.55; }
    [[nodiscard]] QList<HardcoreModeNoticeFragment> noticeFragments() const;
    /// Computed whether or not the row is on: a change restarts the reveal.
    [[nodiscard]] QString noticeText() const;
    [[nodiscard]] double noticeProgress() const { return m_noticeProgress; }
    [[nodiscard]] double highlightProgress() const { return m_highlightProgress; }
    [[nodiscard]] bool isNoticeAnimated() const { return m_isNoticeAnimated; }
    [[nodiscard]] bool isHighlightAnimated() const { return m_isHighlightAnimated; }
    [[nodiscard]] static int noticeDuration() { return 460; }
    [[nodiscard]] static int highlightDuration() { return 380; }
    [[nodiscard]] QColor strokeColor() const;
    [[nodiscard]] QString accessibleName() const;
    [[nodiscard]] static QString accessibleHint();

    /// The notice's look at reveal `progress` (0 to 1, overshooting a little while it eases): faint, blurred and
    /// lowered at 0, settled at 1.
    Q_INVOKABLE [[nodiscard]] static double noticeOpacity(double progress);
    Q_INVOKABLE [[nodiscard]] static double noticeBlurRadius(double progress);
    Q_INVOKABLE [[nodiscard]] static double noticeDrop(double progress);

    /// Asks for the hardcore mode settings; nothing while the row is not offered.
    Q_INVOKABLE void configure();

Q_SIGNALS:
    void contentChanged();
    void animationChanged();
    void progressChanged();
    void configureRequested();

private:
    void handleInputChange();
    void playNoticeAnimation();
    void setProgress(double notice, double highlight, bool isNoticeAnimated, bool isHighlightAnimated);

    QPointer<ControlDraftModel> m_draft;
    QPointer<const ViewTheme> m_theme;
    Scheduler &m_scheduler;
    std::optional<QString> m_partnerDisplayName;
    QString m_playedNotice;
    double m_noticeProgress = 0;
    double m_highlightProgress = 0;
    bool m_isNoticeAnimated = false;
    bool m_isHighlightAnimated = false;
    ScheduledCall m_sweep;
};

} // namespace quorvane
