#pragma once

#include "home/menu-bar-daily-home-score-summary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One entry of the score hero's metric picker: the daily score or a bucket.
struct MenuBarDailyHomeScoreMetricOption {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeScoreMetricOption)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
public:
    QString id;
    QString title;
    bool isSelected = false;
    friend bool operator==(const MenuBarDailyHomeScoreMetricOption &, const MenuBarDailyHomeScoreMetricOption &)
        = default;
};

/// One ring of the score gauge: a 240° arc whose progress is the part of the bucket's maximum it kept.
struct MenuBarDailyHomeScoreRing {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeScoreRing)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(double diameter MEMBER diameter CONSTANT FINAL)
    Q_PROPERTY(double progressSweep MEMBER progressSweep CONSTANT FINAL)
    Q_PROPERTY(double progressOpacity MEMBER progressOpacity CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
public:
    QString id;
    /// 178, 152, 126 and 100 points from the outside in.
    double diameter = 0.0;
    /// Degrees of the 240° track that the progress covers.
    double progressSweep = 0.0;
    /// 1 for the selected ring (or every ring while the daily score is selected), 0.28 otherwise.
    double progressOpacity = 1.0;
    /// "Usage, 75 percent".
    QString accessibleName;
    friend bool operator==(const MenuBarDailyHomeScoreRing &, const MenuBarDailyHomeScoreRing &) = default;
};

/// The score hero of the day page: the gauge of bucket rings, the number in its middle, the metric picker and the
/// explanation line. Its one piece of state is the selected metric, which survives new summaries of the same day.
class MenuBarDailyHomeScoreHeroModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the daily home's view model")
    Q_PROPERTY(QString selectedMetricID READ selectedMetricID NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeScoreMetricOption> options READ options NOTIFY selectionChanged FINAL)
    /// Where the picker's highlight stands among `options`; -1 while no option is selected.
    Q_PROPERTY(int selectedOptionIndex READ selectedOptionIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeScoreRing> rings READ rings NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString valueText READ valueText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool showsPercent READ showsPercent NOTIFY selectionChanged FINAL)
    /// The "%" beside the score, in points.
    Q_PROPERTY(double percentSize READ percentSize CONSTANT FINAL)
    Q_PROPERTY(bool isBucketSelected READ isBucketSelected NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString detailText READ detailText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString gaugeAccessibleName READ gaugeAccessibleName NOTIFY selectionChanged FINAL)
public:
    static constexpr double trackSweep = 240.0;

    explicit MenuBarDailyHomeScoreHeroModel(QObject *parent = nullptr);

    [[nodiscard]] const QString &selectedMetricID() const { return m_selectedMetricID; }
    [[nodiscard]] QList<MenuBarDailyHomeScoreMetricOption> options() const;
    [[nodiscard]] int selectedOptionIndex() const;
    [[nodiscard]] QList<MenuBarDailyHomeScoreRing> rings() const;
    /// The score, "—" without one; a selected bucket's rounded deduction as "−7" (or "0").
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] bool showsPercent() const;
    [[nodiscard]] static double percentSize() { return 13.5; }
    [[nodiscard]] bool isBucketSelected() const;
    [[nodiscard]] QString detailText() const;
    /// The rings' names read together.
    [[nodiscard]] QString gaugeAccessibleName() const;

    /// The picker's choice.
    Q_INVOKABLE void selectMetric(const QString &id);
    /// A tap on the gauge: the next option, wrapping round; the daily score when the selection is unknown.
    Q_INVOKABLE void selectNextMetric();

    /// A new summary keeps the selection.
    void setSummary(MenuBarDailyHomeScoreSummary summary);
    /// Back to the daily score, as a newly shown day starts.
    void resetSelection();

Q_SIGNALS:
    void selectionChanged();

private:
    [[nodiscard]] const MenuBarDailyHomeScoreBucket *selectedBucket() const;
    void setSelectedMetricID(const QString &id);

    MenuBarDailyHomeScoreSummary m_summary;
    QString m_selectedMetricID;
};

} // namespace quorvane
