/*
 * Checks that a record list cut into pages follows single-record changes and appends without
 * altering copies handed out earlier. The tests keep a plain list beside the pages, change the
 * list first, then pass it with the position to update(), and compare records() with it.
 */
#include "focus-runtime/runtime/day-activity/focus-runtime-day-record-pages.h"

#include "focus-runtime-test-support.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Each record carries its own number in three places, so a lost, repeated or swapped record shows
// up in the comparison.
QList<DayRecord> numberedRecords(qsizetype count)
{
    QList<DayRecord> records;
    for (qsizetype number = 0; number < count; ++number)
        records.append(DayRecord {.controlID = firstID,
            .dayKey = u"2025-03-12"_s,
            .trackedSeconds = number,
            .siteTrackedSeconds = {{u"news.example"_s, number}},
            .hourlyTrackedSeconds = {{14, number}}});
    return records;
}

TEST(FocusRuntimeDayRecordPages, followChangesAndAppendsAcrossPageEdges)
{
    constexpr qsizetype page = FocusRuntimeDayRecordPages::pageSize;
    constexpr struct {
        const char *name;
        qsizetype count;
    } cases[] = {{"empty", 0}, {"one", 1}, {"page_less_one", page - 1}, {"one_page", page}, {"pages", 2 * page + 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<DayRecord> records = numberedRecords(c.count);
        FocusRuntimeDayRecordPages pages(records);
        EXPECT_EQ(pages.size(), c.count);
        EXPECT_EQ(pages.records(), records);

        const FocusRuntimeDayRecordPages handedOver = pages;
        const QList<DayRecord> before = records;
        // Start, middle and end coincide in short lists: with one record position 0 is changed
        // three times, and with none all positions are skipped.
        for (const qsizetype position : {qsizetype {0}, c.count / 2, c.count - 1}) {
            if (position < 0 || position >= c.count)
                continue;
            records[position].trackedSeconds += 1000;
            records[position].hourlyTrackedSeconds.insert(15, 1);
            pages.update(records, position);
        }
        // Two appends: the second may open a page of its own.
        for (int added = 0; added < 2; ++added) {
            // A position equal to the size of the pages appends. From page - 1 records the first
            // append fills the page and the second starts the next.
            records.append(DayRecord {.controlID = secondID, .dayKey = u"2025-03-13"_s, .trackedSeconds = 7});
            pages.update(records, records.size() - 1);
        }
        EXPECT_EQ(pages.size(), records.size());
        EXPECT_EQ(pages.records(), records);
        // What was handed over before the changes stays as it was.
        EXPECT_EQ(handedOver.records(), before);
    }
}

TEST(FocusRuntimeDayRecordPages, recordsAreAListOfTheirOwnAndPositionsOutsideAreRefused)
{
    QList<DayRecord> records = numberedRecords(3);
    FocusRuntimeDayRecordPages pages(records);
    QList<DayRecord> assembled = pages.records();
    EXPECT_FALSE(assembled.isSharedWith(pages.records()));
    EXPECT_FALSE(assembled.isSharedWith(records));

    // With three records the pages accept 0 to 3, where 3 appends, so 4 is the first position too
    // far.
    constexpr qsizetype refused[] = {-1, 4};
    for (const qsizetype position : refused) {
        SCOPED_TRACE(position);
        EXPECT_THROW(pages.update(records, position), std::out_of_range);
    }
    // The end of the pages, but no such record in the list.
    EXPECT_THROW(pages.update(records.first(3), 3), std::out_of_range);
    EXPECT_EQ(pages.records(), records);
}

} // namespace
} // namespace quorvane
