#pragma once

#include "composer-steps/control-summary-fragment.h"
#include "composer-steps/model/control-draft-model.h"

#include "control-model/draft/control-composer-step.h"
#include "control-model/draft/control-draft.h"

#include "foundation/calendar.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// The composer's steps as QML names them, for the values that reopen a step.
namespace ControlComposerStepsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::ControlComposerSteps)
QML_NAMED_ELEMENT(ControlComposerStep)
} // namespace ControlComposerStepsForeign

/// One unit of the laid-out sentence: a word, or the favicons that stand for the limited sites. Carries its look.
struct ControlSummaryViewFragment {
    Q_GADGET
    QML_VALUE_TYPE(controlSummaryViewFragment)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(bool isSiteIcons MEMBER isSiteIcons CONSTANT FINAL)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(quorvane::ControlComposerSteps::ControlComposerStep progressAnchor MEMBER progressAnchor CONSTANT FINAL)
    Q_PROPERTY(int segmentIndex MEMBER segmentIndex CONSTANT FINAL)
    Q_PROPERTY(QStringList siteDomains MEMBER siteDomains CONSTANT FINAL)
    Q_PROPERTY(QStringList siteNames MEMBER siteNames CONSTANT FINAL)
    Q_PROPERTY(QString overflowText MEMBER overflowText CONSTANT FINAL)
    Q_PROPERTY(QString trailingPunctuation MEMBER trailingPunctuation CONSTANT FINAL)
    Q_PROPERTY(QColor color MEMBER color CONSTANT FINAL)
    Q_PROPERTY(bool isSemibold MEMBER isSemibold CONSTANT FINAL)
    Q_PROPERTY(bool isUnderlined MEMBER isUnderlined CONSTANT FINAL)
    Q_PROPERTY(bool isAhead MEMBER isAhead CONSTANT FINAL)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT FINAL)
    Q_PROPERTY(double iconSize MEMBER iconSize CONSTANT FINAL)
    Q_PROPERTY(double topPadding MEMBER topPadding CONSTANT FINAL)
    Q_PROPERTY(double punctuationOffset MEMBER punctuationOffset CONSTANT FINAL)
    Q_PROPERTY(bool isButton MEMBER isButton CONSTANT FINAL)
    Q_PROPERTY(bool takesFocus MEMBER takesFocus CONSTANT FINAL)
    Q_PROPERTY(bool isAnimated MEMBER isAnimated CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
public:
    /// "text-<segment>-<word>-<word text>" or "sites-<segment>".
    QString id;
    bool isSiteIcons = false;
    /// The word; empty for site icons.
    QString text;
    int style = 0;
    ControlComposerStep progressAnchor = ControlComposerStep::Name;
    int segmentIndex = 0;
    /// At most four sites, in the order typed.
    QStringList siteDomains;
    QStringList siteNames;
    /// "+2" when more sites are limited than shown; empty otherwise.
    QString overflowText;
    QString trailingPunctuation;
    QColor color;
    bool isSemibold = false;
    /// A solid underline: the highlighted value of a sentence that cannot be edited.
    bool isUnderlined = false;
    bool isAhead = false;
    double opacity = 1;
    double iconSize = 0;
    double topPadding = 0;
    double punctuationOffset = 0;
    /// Editable: a button with a dotted underline that reopens its step.
    bool isButton = false;
    /// Only the first fragment of a value takes keyboard focus, so focus moves value by value.
    bool takesFocus = false;
    /// One of the values that just changed, which settle into place.
    bool isAnimated = false;
    /// The whole value for a button, the sites for site icons, else the word.
    QString accessibleName;

    friend bool operator==(const ControlSummaryViewFragment &, const ControlSummaryViewFragment &) = default;
};

/// One segment as assistive technologies read the sentence: a text, or a button that edits its value.
struct ControlSummaryAccessibleSegment {
    Q_GADGET
    QML_VALUE_TYPE(controlSummaryAccessibleSegment)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(bool isButton MEMBER isButton CONSTANT FINAL)
    Q_PROPERTY(quorvane::ControlComposerSteps::ControlComposerStep progressAnchor MEMBER progressAnchor CONSTANT FINAL)
public:
    QString text;
    bool isButton = false;
    ControlComposerStep progressAnchor = ControlComposerStep::Name;

    friend bool operator==(const ControlSummaryAccessibleSegment &, const ControlSummaryAccessibleSegment &) = default;
};

/// The rules of the summary sentence, pure and tested without a window.
namespace ControlSummarySentence {

enum class Variant { Full, Compact };

struct Options {
    Variant variant = Variant::Full;
    std::optional<ControlComposerStep> highlightedStep;
    std::optional<ControlComposerStep> progressStep;
    bool isEditable = false;
    double fontSize = 17;
    bool isDark = false;
};

/// The sentence's segments for the draft, in order, with the highlighted values styled.
[[nodiscard]] QList<ControlSummaryFragment> segments(
    const ControlDraft &draft, const Options &options, const QLocale &locale, const Calendar &calendar);
/// The highlighted step's values; access highlights both limits, the session limit the daily limit too.
[[nodiscard]] bool isHighlighted(std::optional<ControlComposerStep> highlightedStep, ControlComposerStep step);
/// Whether a step's value lies after the progress step in the draft's sequence.
[[nodiscard]] bool isAheadOfProgress(
    const ControlDraft &draft, std::optional<ControlComposerStep> progressStep, ControlComposerStep anchor);
/// The words and site icons of the segments, each with its look.
[[nodiscard]] QList<ControlSummaryViewFragment> fragments(const QList<ControlSummaryFragment> &segments,
    const ControlDraft &draft, const Options &options, const QSet<int> &animatedSegmentIndices = {});
[[nodiscard]] QList<ControlSummaryAccessibleSegment> accessibleSegments(
    const QList<ControlSummaryFragment> &segments, const ControlDraft &draft, const Options &options);
/// The indices of values that are new or differ from the segment at the same place before.
[[nodiscard]] QSet<int> changedSegmentIndices(
    const QList<ControlSummaryFragment> &previous, const QList<ControlSummaryFragment> &current);
/// The whole sentence as one text.
[[nodiscard]] QString text(const QList<ControlSummaryFragment> &segments);

} // namespace ControlSummarySentence

/// The summary sentence of a draft for the view: its fragments, their looks, which values just changed and the
/// spacing of the flow. Values can be made editable; activating one asks to edit its step.
class ControlSummaryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel WRITE setDraftModel NOTIFY sentenceChanged FINAL)
    /// -1: none; else a `ControlComposerStep`.
    Q_PROPERTY(int highlightedStep READ highlightedStep WRITE setHighlightedStep NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(int progressStep READ progressStep WRITE setProgressStep NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(bool isCompact READ isCompact WRITE setCompact NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(bool isEditable READ isEditable WRITE setEditable NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(bool animatesVariableChanges READ animatesVariableChanges WRITE setAnimatesVariableChanges NOTIFY
            sentenceChanged FINAL)
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(bool isDark READ isDark WRITE setDark NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(QList<quorvane::ControlSummaryViewFragment> fragments READ fragments NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(QList<quorvane::ControlSummaryAccessibleSegment> accessibleSegments READ accessibleSegments NOTIFY
            sentenceChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(double horizontalSpacing READ horizontalSpacing NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(QColor dottedUnderline READ dottedUnderline NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(QString editHint READ editHint CONSTANT FINAL)
    /// Raised each time changed values should settle in; the view runs its animation from 0 to 1 then.
    Q_PROPERTY(int changeAnimation READ changeAnimation NOTIFY changeAnimationStarted FINAL)
    Q_PROPERTY(int changeAnimationDuration READ changeAnimationDuration CONSTANT FINAL)
public:
    explicit ControlSummaryViewModel(QObject *parent = nullptr);

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draftModel; }
    void setDraftModel(ControlDraftModel *model);
    /// For a stored control shown outside the composer; the same draft again changes nothing.
    void setDraft(const ControlDraft &draft);
    void setCalendar(Calendar calendar);
    void setLocale(QLocale locale);
    [[nodiscard]] int highlightedStep() const;
    void setHighlightedStep(int step);
    [[nodiscard]] int progressStep() const;
    void setProgressStep(int step);
    [[nodiscard]] bool isCompact() const { return m_options.variant == ControlSummarySentence::Variant::Compact; }
    void setCompact(bool isCompact);
    [[nodiscard]] bool isEditable() const { return m_options.isEditable; }
    void setEditable(bool isEditable);
    [[nodiscard]] double fontSize() const { return m_options.fontSize; }
    void setFontSize(double size);
    [[nodiscard]] bool isDark() const { return m_options.isDark; }
    void setDark(bool isDark);
    [[nodiscard]] double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing);
    [[nodiscard]] bool animatesVariableChanges() const { return m_animatesVariableChanges; }
    void setAnimatesVariableChanges(bool animates);
    [[nodiscard]] bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reducesMotion);

    [[nodiscard]] QList<ControlSummaryViewFragment> fragments() const;
    [[nodiscard]] QList<ControlSummaryAccessibleSegment> accessibleSegments() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] double horizontalSpacing() const;
    [[nodiscard]] QColor dottedUnderline() const;
    [[nodiscard]] static QString editHint();
    [[nodiscard]] int changeAnimation() const { return m_changeAnimation; }
    [[nodiscard]] static int changeAnimationDuration() { return 420; }
    [[nodiscard]] QSet<int> animatedSegmentIndices() const { return m_animatedSegmentIndices; }

    /// A value was activated: asks the host to edit `step`.
    Q_INVOKABLE void editValue(quorvane::ControlComposerSteps::ControlComposerStep step);
    /// Opacity, blur and downward offset of a fragment at `progress` of the settling animation.
    Q_INVOKABLE [[nodiscard]] quorvane::ControlAnimatedFragmentAppearance motion(bool isAnimated, double progress) const;

Q_SIGNALS:
    void sentenceChanged();
    void changeAnimationStarted();
    void editValueRequested(quorvane::ControlComposerSteps::ControlComposerStep step);

private:
    [[nodiscard]] const ControlDraft &currentDraft() const;
    [[nodiscard]] QList<ControlSummaryFragment> currentSegments() const;
    /// Compares the sentence with the one shown before and marks the values that changed.
    void refresh();

    QPointer<ControlDraftModel> m_draftModel;
    ControlDraft m_draft;
    bool m_hasDraft = false;
    QMetaObject::Connection m_draftConnection;
    Calendar m_calendar;
    QLocale m_locale;
    ControlSummarySentence::Options m_options;
    double m_lineSpacing = 6;
    bool m_animatesVariableChanges = false;
    bool m_reducesMotion = false;
    QList<ControlSummaryFragment> m_previousSegments;
    std::optional<ControlComposerStep> m_previousHighlight;
    bool m_hasAppeared = false;
    QSet<int> m_animatedSegmentIndices;
    int m_changeAnimation = 0;
};

} // namespace quorvane
