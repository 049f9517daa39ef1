#pragma once

#include "composer-steps/model/control-draft-model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One mark on the difficulty track: a stop of a whole value or a tick between stops.
struct ControlFrictionDifficultyMark {
    Q_GADGET
    QML_VALUE_TYPE(controlFrictionDifficultyMark)
    Q_PROPERTY(double x MEMBER x CONSTANT FINAL)
    Q_PROPERTY(double width MEMBER width CONSTANT FINAL)
    Q_PROPERTY(double height MEMBER height CONSTANT FINAL)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT FINAL)
public:
    /// Centre, in the track's coordinates.
    double x = 0;
    double width = 0;
    double height = 0;
    /// Of the scheme's ink.
    double opacity = 0;

    friend bool operator==(const ControlFrictionDifficultyMark &, const ControlFrictionDifficultyMark &) = default;
};

/// A label under the track, centred on a stop.
struct ControlFrictionDifficultyLabel {
    Q_GADGET
    QML_VALUE_TYPE(controlFrictionDifficultyLabel)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(double x MEMBER x CONSTANT FINAL)
public:
    QString text;
    double x = 0;

    friend bool operator==(const ControlFrictionDifficultyLabel &, const ControlFrictionDifficultyLabel &) = default;
};

/// The geometry of the difficulty slider for one count, range and track: pure rules, tested without a window.
struct ControlFrictionDifficultyGeometry {
    int lowest = 0;
    int highest = 5;
    double stopInset = 28;
    double trackHeight = 58;
    double width = 0;

    /// hi − lo, but at least 1.
    [[nodiscard]] int span() const;
    /// (count − lo) / span, not clamped.
    [[nodiscard]] double fraction(int count) const;
    /// Centre of value `n`: the inset plus the usable length times its clamped fraction.
    [[nodiscard]] double stopX(int n) const;
    /// The value under a press at `x`, snapped to the nearest whole value (halves away from zero), within the
    /// range and 0...5.
    [[nodiscard]] int countAt(double x) const;
    [[nodiscard]] QList<ControlFrictionDifficultyMark> stops(int count) const;
    /// 20 ticks on a fixed 25-step scale, four between neighbouring stops of 0...5.
    [[nodiscard]] QList<ControlFrictionDifficultyMark> ticks(int count) const;
    [[nodiscard]] QList<ControlFrictionDifficultyLabel> labels() const;
    /// The tapered wedge of the fill at `progress` inside the track, as SVG path data; empty at 0 or below.
    [[nodiscard]] static QString fillPath(double progress, double width, double height);
};

/// The "Difficulty" slider of the friction step: the stack count of the draft, its words and the drawing of the
/// track, whose colours are the theme's. Press or drag anywhere on the track, or use the arrow keys, to change the
/// count.
class ControlFrictionDifficultyControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The draft whose stack count the slider shows and sets.
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel WRITE setDraftModel NOTIFY changed FINAL)
    /// The track's laid-out width, from the view.
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth NOTIFY changed FINAL)
    Q_PROPERTY(int lowest READ lowest CONSTANT FINAL)
    Q_PROPERTY(int highest READ highest CONSTANT FINAL)
    Q_PROPERTY(double trackHeight READ trackHeight CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed FINAL)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed FINAL)
    Q_PROPERTY(double thumbX READ thumbX NOTIFY changed FINAL)
    Q_PROPERTY(QList<quorvane::ControlFrictionDifficultyMark> stops READ stops NOTIFY changed FINAL)
    Q_PROPERTY(QList<quorvane::ControlFrictionDifficultyMark> ticks READ ticks NOTIFY changed FINAL)
    Q_PROPERTY(QList<quorvane::ControlFrictionDifficultyLabel> labels READ labels NOTIFY changed FINAL)
    Q_PROPERTY(QString accessibleName READ title CONSTANT FINAL)
    /// Milliseconds the fill and the thumb take to follow a new count.
    Q_PROPERTY(int motionDuration READ motionDuration CONSTANT FINAL)
public:
    static constexpr double defaultStopInset = 28;
    static constexpr double defaultTrackHeight = 58;

    using QObject::QObject;

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    void setDraftModel(ControlDraftModel *draft);
    [[nodiscard]] double trackWidth() const { return m_geometry.width; }
    void setTrackWidth(double width);
    [[nodiscard]] int lowest() const { return m_geometry.lowest; }
    [[nodiscard]] int highest() const { return m_geometry.highest; }
    [[nodiscard]] double trackHeight() const { return m_geometry.trackHeight; }
    [[nodiscard]] int count() const;
    [[nodiscard]] double fraction() const { return m_geometry.fraction(count()); }
    [[nodiscard]] static QString title();
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QString detailText() const;
    [[nodiscard]] double thumbX() const { return m_geometry.stopX(count()); }
    [[nodiscard]] QList<ControlFrictionDifficultyMark> stops() const { return m_geometry.stops(count()); }
    [[nodiscard]] QList<ControlFrictionDifficultyMark> ticks() const { return m_geometry.ticks(count()); }
    [[nodiscard]] QList<ControlFrictionDifficultyLabel> labels() const { return m_geometry.labels(); }
    [[nodiscard]] static int motionDuration() { return 180; }

    /// SVG path data of the fill at a (possibly animating) progress, over the current track.
    Q_INVOKABLE [[nodiscard]] QString fillPath(double progress) const;
    /// A press or drag at `x` on the track writes the value under it, also when it is the current one.
    Q_INVOKABLE void pressAt(double x);
    /// The arrow keys and the accessibility actions: one value up or down, within the range.
    Q_INVOKABLE void step(int delta);
    /// Home and End.
    Q_INVOKABLE void moveToEnd(bool isHighest);

Q_SIGNALS:
    void changed();

private:
    void write(int count);

    QPointer<ControlDraftModel> m_draft;
    ControlFrictionDifficultyGeometry m_geometry;
    QMetaObject::Connection m_draftConnection;
};

} // namespace quorvane
