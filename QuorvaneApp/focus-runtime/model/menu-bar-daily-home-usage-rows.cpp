/*
 * Gathers seconds into rows and ranks them for display. Sites and whole controls both pass through
 * add, which finds or creates the row for a key, so the same domain under two controls ends in one
 * row. topRows sorts a copy and fills in the progress there, leaving the tally open for further
 * additions. The free functions supply the key for a control and the letter shown for a title.
 */
#include "menu-bar-daily-home-usage-rows.h"

#include <QCollator>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

void MenuBarDailyHomeUsageRowTally::addSites(const Control &control, const QMap<QString, qint64> &siteSeconds)
{
    if (siteSeconds.isEmpty())
        return;
    for (const WebsiteTarget &site : control.sites) {
        // A site without a full second makes no row, unlike addControl, which makes one even for
        // 0.
        const auto found = siteSeconds.constFind(site.domain);
        if (found == siteSeconds.constEnd() || *found < 1)
            continue;
        add(site.domain, site.displayName, site, *found);
    }
}

void MenuBarDailyHomeUsageRowTally::addControl(const QUuid &controlID, const QString &title, qint64 seconds)
{
    add(menuBarDailyHomeControlKey(controlID), title, std::nullopt, seconds);
}

void MenuBarDailyHomeUsageRowTally::add(
    const QString &key, const QString &title, const std::optional<WebsiteTarget> &site, qint64 seconds)
{
    auto position = m_positions.constFind(key);
    if (position == m_positions.constEnd()) {
        // The size before the append is the new row's index. Indexes are kept rather than pointers
        // because the list may move its rows as it grows.
        position = m_positions.insert(key, m_rows.size());
        m_rows.append(Row {.key = key, .title = title, .seconds = 0, .progress = 0.0, .site = site});
    }
    Row &row = m_rows[*position];
    // On overflow the built-in has already stored a wrapped sum in the row; the limit on the side
    // of the added value replaces it.
    if (__builtin_add_overflow(row.seconds, seconds, &row.seconds))
        row.seconds = seconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

QList<MenuBarDailyHomeUsageRowTally::Row> MenuBarDailyHomeUsageRowTally::topRows(
    qsizetype limit, const QLocale &locale) const
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<Row> rows = m_rows;
    // Being stable, the sort leaves rows with equal seconds and equally ranked titles in the order
    // in which they were first added.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (a.seconds != b.seconds)
            return a.seconds > b.seconds;
        return collator.compare(a.title, b.title) < 0;
    });
    // Starting from 1 avoids a division by zero when the rows hold no seconds. With rows of 120
    // and 30 seconds the progress becomes 1.0 and 0.25.
    qint64 largest = 1;
    for (const Row &row : std::as_const(rows))
        largest = std::max(largest, row.seconds);
    // The smaller of the two sizes is used, since resizing to a limit above the row count would
    // add empty rows.
    rows.resize(std::min(limit, rows.size()));
    for (Row &row : rows)
        row.progress = std::clamp(static_cast<double>(row.seconds) / static_cast<double>(largest), 0.0, 1.0);
    return rows;
}

QString menuBarDailyHomeControlKey(const QUuid &controlID)
{
    return u"control-"_s + controlID.toString(QUuid::WithoutBraces).toUpper();
}

QString menuBarDailyHomeMonogram(const QString &title)
{
    if (title.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    // Cutting at a grapheme boundary keeps a letter and its combining accent together, where
    // taking one UTF-16 unit could split them or half an emoji.
    const qsizetype end = graphemes.toNextBoundary();
    return title.left(end > 0 ? end : 1).toUpper();
}

} // namespace quorvane
