#pragma once

#include "recap/menu-bar-daily-recap-flame-model.h"
#include "recap/menu-bar-daily-recap-page-actions.h"
#include "recap/menu-bar-daily-recap-snapshot.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQmlIntegration>

#include <array>
#include <functional>
#include <optional>

namespace quorvane {

/// One day of the streak page's week strip as drawn: the weekday's letter, the symbol (or, for pending and
/// inactive days, a ring or a dot) with its tint, and the halo of the score day.
struct MenuBarDailyRecapWeekCell {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapWeekCell)
    Q_PROPERTY(QString letter MEMBER letter CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
    Q_PROPERTY(bool isScoreDay MEMBER isScoreDay CONSTANT FINAL)
    Q_PROPERTY(int glyph READ glyphCode CONSTANT FINAL)
    Q_PROPERTY(bool showsGlyph READ showsGlyph CONSTANT FINAL)
    Q_PROPERTY(double glyphSize MEMBER glyphSize CONSTANT FINAL)
    Q_PROPERTY(QColor tint MEMBER tint CONSTANT FINAL)
    Q_PROPERTY(bool glows MEMBER glows CONSTANT FINAL)
    Q_PROPERTY(bool showsRing MEMBER showsRing CONSTANT FINAL)
    Q_PROPERTY(bool showsDot MEMBER showsDot CONSTANT FINAL)
    Q_PROPERTY(QColor halo MEMBER halo CONSTANT FINAL)
    /// The symbol's glow: its tint at half strength for a glowing day, else clear.
    Q_PROPERTY(QColor glyphShadow MEMBER glyphShadow CONSTANT FINAL)
    /// The score day's halo: a faint disc of the day's colour casting a stronger glow.
    Q_PROPERTY(QColor haloFill MEMBER haloFill CONSTANT FINAL)
    Q_PROPERTY(QColor haloShadow MEMBER haloShadow CONSTANT FINAL)
public:
    QString letter {};
    QString accessibleName {};
    bool isScoreDay = false;
    MenuBarDailyRecapGlyphs::Glyph glyph = MenuBarDailyRecapGlyphs::Glyph::Blank;
    double glyphSize = 0;
    QColor tint {};
    bool glows = false;
    bool showsRing = false;
    bool showsDot = false;
    QColor halo {};
    QColor glyphShadow {Qt::transparent};
    QColor haloFill {};
    QColor haloShadow {};

    [[nodiscard]] int glyphCode() const { return int(glyph); }
    [[nodiscard]] bool showsGlyph() const { return glyph != MenuBarDailyRecapGlyphs::Glyph::Blank; }

    [[nodiscard]] static MenuBarDailyRecapWeekCell make(
        const MenuBarDailyRecapWeekDay &day, const Calendar &calendar, const QLocale &locale);
    friend bool operator==(const MenuBarDailyRecapWeekCell &, const MenuBarDailyRecapWeekCell &) = default;
};

/// The recap's first page: the flame with the streak number, the headline, the sentence and the week strip,
/// revealed one after another; "Skip" cuts the reveal short. Every reveal restarts when the flow hands in a new
/// motion revision. Main thread only.
class MenuBarDailyRecapStreakPageModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the daily recap")
    Q_PROPERTY(QString headlineText READ headlineText CONSTANT FINAL)
    Q_PROPERTY(QString quoteText READ quoteText CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyRecapWeekCell> weekCells READ weekCells CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapFlameModel *flame READ flame CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal headline READ headline NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal quote READ quote NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal week READ week NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapPageActions *actions READ actions CONSTANT FINAL)
public:
    enum class Element { Headline, Quote, Week };

    MenuBarDailyRecapStreakPageModel(const MenuBarDailyRecapSnapshot &snapshot, const Calendar &calendar,
        Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent = nullptr);

    [[nodiscard]] QString headlineText() const { return m_headline; }
    [[nodiscard]] QString quoteText() const { return m_quote; }
    [[nodiscard]] QList<MenuBarDailyRecapWeekCell> weekCells() const { return m_weekCells; }
    [[nodiscard]] MenuBarDailyRecapFlameModel *flame() const { return m_flame; }
    [[nodiscard]] MenuBarDailyRecapReveal reveal(Element element) const;
    [[nodiscard]] MenuBarDailyRecapReveal headline() const { return reveal(Element::Headline); }
    [[nodiscard]] MenuBarDailyRecapReveal quote() const { return reveal(Element::Quote); }
    [[nodiscard]] MenuBarDailyRecapReveal week() const { return reveal(Element::Week); }
    [[nodiscard]] MenuBarDailyRecapPageActions *actions() const { return m_actions; }
    /// The user skipped the reveal of the current motion revision.
    [[nodiscard]] bool isSkipped() const { return m_skippedRevision == m_motionRevision; }

    /// The page came on screen, or the flow handed in a new revision: the reveal starts over.
    void present(int motionRevision);
    /// The page left the screen.
    void stop();

Q_SIGNALS:
    void revealChanged();

private:
    void skip();
    void run();
    void setReveal(Element element, MenuBarDailyRecapReveal reveal);

    QString m_headline {};
    QString m_quote {};
    QList<MenuBarDailyRecapWeekCell> m_weekCells {};
    std::function<bool()> m_reducesMotion;
    MenuBarDailyRecapStagedMotion m_motion;
    MenuBarDailyRecapFlameModel *m_flame;
    MenuBarDailyRecapPageActions *m_actions;
    std::array<MenuBarDailyRecapReveal, 3> m_reveals {};
    int m_motionRevision = 0;
    std::optional<int> m_skippedRevision {};
};

} // namespace quorvane
