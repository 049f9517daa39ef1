#pragma once

#include "control-model/record/control.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// Adds up usage into rows keyed by site domain or by control, for the home page's and the daily home's usage
/// lists. A row takes its site and title from its first contributor.
class MenuBarDailyHomeUsageRowTally {
public:
    struct Row {
        QString key;
        QString title;
        qint64 seconds = 0;
        /// The seconds over max(1, the largest row's seconds, shown or not).
        double progress = 0.0;
        std::optional<WebsiteTarget> site;
    };

    /// The seconds of each of the control's sites that has at least one second in `siteSeconds`; domains that are
    /// not the control's sites count for nothing.
    void addSites(const Control &control, const QMap<QString, qint64> &siteSeconds);
    /// Under "control-" and the control's upper-case id, whatever the seconds (0 included).
    void addControl(const QUuid &controlID, const QString &title, qint64 seconds);

    /// The `limit` largest rows; equal seconds by title, ignoring case, in `locale`'s order.
    [[nodiscard]] QList<Row> topRows(qsizetype limit = 6, const QLocale &locale = QLocale()) const;

private:
    void add(const QString &key, const QString &title, const std::optional<WebsiteTarget> &site, qint64 seconds);

    QList<Row> m_rows;
    QHash<QString, qsizetype> m_positions;
};

/// The key of a whole control's row or trend target: "control-" and its upper-case id.
[[nodiscard]] QString menuBarDailyHomeControlKey(const QUuid &controlID);
/// The first character (one grapheme) of `title`, upper-cased; empty for an empty title.
[[nodiscard]] QString menuBarDailyHomeMonogram(const QString &title);

} // namespace quorvane
