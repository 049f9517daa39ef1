/*
 * Checks how a reflection prompt is picked from a catalog and how a catalog is read from JSON. A
 * pick goes from the key to its djb2 hash, then by modulo to a position in the list, and the
 * expected hashes are literals, so a change in the arithmetic fails here instead of quietly moving
 * keys to other prompts. Loading ends in a complete list or an empty one. The tests ahead of the
 * concurrent one build their own catalogs, which leaves the first call of prompts() to its
 * threads.
 */
#include "control-model-test-support.h"

#include "control-model/prompts/quorvane-reflection-quote-catalog.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <thread>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::json;
using Catalog = QList<QuorvaneReflectionPrompt>;
using Kind = QuorvaneReflectionPrompt::Kind;

// The number goes into both the id and the text, so two facts with different numbers compare
// unequal and a picked prompt reveals its position in numberedCatalog.
QuorvaneReflectionPrompt fact(int number)
{
    return {.id = u"fact-"_s + QString::number(number),
        .kind = Kind::Fact,
        .text = u"Fact "_s + QString::number(number),
        .attribution = std::nullopt,
        .source = std::nullopt};
}

Catalog numberedCatalog(int count)
{
    Catalog catalog;
    for (int number = 0; number < count; ++number)
        catalog.append(fact(number));
    return catalog;
}

TEST(QuorvaneReflectionQuoteCatalog, djb2IsExactAndWrapsOverUtf8)
{
    // The hash starts at 5381 and does hash * 33 + byte for each UTF-8 byte. For "a" that is 5381
    // * 33 + 97 = 177670. The bytes must count as unsigned: "é" is 195 then 169, so 177573 + 195 =
    // 177768, and 177768 * 33 + 169 = 5866513.
    const struct {
        const char16_t *text;
        quint64 hash;
    } cases[] = {
        {u"", 5381ULL},
        {u"abc", 193485963ULL},
        {u"a", 177670ULL},
        // Two UTF-8 bytes, not one UTF-16 unit.
        {u"é", 5866513ULL},
        {u"日本", 6958575541045ULL},
        // Long enough to wrap past 2^64 several times.
        {u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 17569932911619400901ULL},
        {u"ACDE48F1-2C4B-4F0B-9D2E-7C3B5A1E0F99|reader.example|2024-05-06|step:0", 5448567678621996587ULL},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QuorvaneReflectionQuoteCatalog::djb2(text), c.hash);
    }
}

TEST(QuorvaneReflectionQuoteCatalog, indexIsTheHashModuloTheCount)
{
    // The empty key hashes to 5381, and 5381 % 10 = 1. A count of zero or less gives 0, which
    // avoids a division by zero but is no valid position in an empty list, so a caller has to
    // check for emptiness itself.
    const struct {
        const char16_t *key;
        qsizetype count;
        qsizetype index;
    } cases[] = {
        {u"", 10, 1},
        {u"", 1, 0},
        {u"abc", 7, 193485963 % 7},
        {u"abc", 0, 0},
        {u"abc", -3, 0},
        // A hash above 2^63 is taken as unsigned.
        {u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1000, static_cast<qsizetype>(17569932911619400901ULL % 1000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString() + " / " + std::to_string(c.count));
        EXPECT_EQ(QuorvaneReflectionQuoteCatalog::index(QString::fromUtf16(c.key), c.count), c.index);
    }
}

TEST(QuorvaneReflectionQuoteCatalog, pickIsRepeatableAndFollowsTheKey)
{
    const Catalog ten = numberedCatalog(10);
    EXPECT_EQ(QuorvaneReflectionQuoteCatalog::prompt(u"", ten), ten.at(1));

    const QString key = u"ACDE48F1-2C4B-4F0B-9D2E-7C3B5A1E0F99|reader.example|2024-05-06"_s;
    const auto first = QuorvaneReflectionQuoteCatalog::prompt(key + u"|step:0"_s, ten);
    EXPECT_EQ(QuorvaneReflectionQuoteCatalog::prompt(key + u"|step:0"_s, ten), first);
    // The hash ends in 7, so with ten prompts the pick is the one at position 7.
    EXPECT_EQ(first, ten.at(5448567678621996587ULL % 10));
    // Changing the last character from '0' to '1' raises the hash by exactly one, so the pick
    // moves from position 7 to 8. Two arbitrary keys could share a position in so small a catalog;
    // these two can't.
    EXPECT_NE(QuorvaneReflectionQuoteCatalog::prompt(key + u"|step:1"_s, ten), first);

    const Catalog one = numberedCatalog(1);
    for (const QString &anyKey : {u""_s, u"abc"_s, key})
        EXPECT_EQ(QuorvaneReflectionQuoteCatalog::prompt(anyKey, one), one.constFirst());

    // index would return 0 here, and there is no element 0 to return, so an empty catalog has to
    // yield no prompt before any lookup.
    EXPECT_EQ(QuorvaneReflectionQuoteCatalog::prompt(key, Catalog {}), std::nullopt);
}

TEST(QuorvaneReflectionPrompt, jsonOmitsAbsentOptionalsAndIgnoresUnknownKeys)
{
    const QuorvaneReflectionPrompt bare = fact(3);
    const char *bareJson = R"({"id":"fact-3","kind":"fact","text":"Fact 3"})";
    // Comparing the dumped text, not the parsed value, also fixes the order of the keys and shows
    // that absent optionals leave no null behind.
    EXPECT_EQ(dumpJson(Json(bare)), bareJson);
    EXPECT_EQ(decodeValue<QuorvaneReflectionPrompt>(json(bareJson)), bare);

    const QuorvaneReflectionPrompt quote {.id = u"q"_s,
        .kind = Kind::Quote,
        .text = u"Lost time is never found again."_s,
        .attribution = u"Benjamin Franklin"_s,
        .source = u"Poor Richard’s Almanack"_s};
    const Json written = quote;
    EXPECT_EQ(dumpJson(written),
        R"({"id":"q","kind":"quote","text":"Lost time is never found again.","attribution":"Benjamin Franklin",)"
        R"("source":"Poor Richard’s Almanack"})");
    EXPECT_EQ(decodeValue<QuorvaneReflectionPrompt>(written), quote);

    // An explicit null for an optional field decodes like a missing key, which is why the result
    // equals the bare fact.
    EXPECT_EQ(decodeValue<QuorvaneReflectionPrompt>(
                  json(R"({"id":"fact-3","kind":"fact","text":"Fact 3","attribution":null,"lang":"en"})")),
        bare);
}

/// Writes `contents` to a file in `directory` and loads it as a catalog.
Catalog loadWritten(const QTemporaryDir &directory, const QByteArray &contents)
{
    const QString path = directory.filePath(u"reflection-quotes.json"_s);
    QFile file(path);
    // EXPECT is used because ASSERT returns without a value and can't be used in a function that
    // returns a catalog. Truncating matters since the callers reuse one path: a shorter text must
    // not keep the tail of the longer one before it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    return QuorvaneReflectionQuoteCatalog::loadPrompts(path);
}

TEST(QuorvaneReflectionQuoteCatalog, anyBadElementLeavesTheWholeCatalogEmpty)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());

    const Catalog loaded = loadWritten(directory,
        R"([{"id":"a","kind":"fact","text":"A","note":"ignored"},{"id":"b","kind":"quote","text":"B","attribution":"X"}])");
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).id, u"a"_s);
    EXPECT_EQ(loaded.at(1).attribution, u"X"_s);

    // Several cases put a good element before the bad one, so a loader that kept what it had read
    // so far would fail. The "wrong type" case shows that an optional field may be absent but not
    // of another type.
    const struct {
        const char *name;
        const char *contents;
    } broken[] = {
        {"unknown kind", R"([{"id":"a","kind":"fact","text":"A"},{"id":"b","kind":"story","text":"B"}])"},
        {"missing text", R"([{"id":"a","kind":"fact","text":"A"},{"id":"b","kind":"fact"}])"},
        {"wrong type", R"([{"id":"a","kind":"fact","text":"A","source":5}])"},
        {"null element", R"([{"id":"a","kind":"fact","text":"A"},null])"},
        {"not an array", R"({"id":"a","kind":"fact","text":"A"})"},
        {"truncated", R"([{"id":"a","kind":"fact",)"},
        {"empty file", ""},
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loadWritten(directory, c.contents).isEmpty());
    }
    EXPECT_TRUE(QuorvaneReflectionQuoteCatalog::loadPrompts(directory.filePath(u"missing.json"_s)).isEmpty());
    // A directory is not a catalog file.
    EXPECT_TRUE(QuorvaneReflectionQuoteCatalog::loadPrompts(directory.path()).isEmpty());
}

// Kept before the other uses of the shipped catalog in this file, so that it can be the first use.
TEST(QuorvaneReflectionQuoteCatalog, concurrentFirstUseLoadsOnce)
{
    // Each thread writes to its own slot, so the array needs no lock, and joining the threads
    // before the slots are read makes the writes visible here.
    std::array<const Catalog *, 4> seen {};
    std::array<std::thread, 4> threads;
    for (std::size_t index = 0; index < threads.size(); ++index)
        threads[index] = std::thread([&seen, index] { seen[index] = &QuorvaneReflectionQuoteCatalog::prompts(); });
    for (auto &thread : threads)
        thread.join();
    for (const Catalog *catalog : seen) {
        // Equal addresses mean that the callers share one catalog object; comparing contents would
        // not notice a second load.
        EXPECT_EQ(catalog, seen.front());
        EXPECT_FALSE(catalog->isEmpty());
    }
}

TEST(QuorvaneReflectionQuoteCatalog, shippedCatalogIsInTheStoredForm)
{
    const Catalog &shipped = QuorvaneReflectionQuoteCatalog::prompts();
    ASSERT_GE(shipped.size(), 20);

    QSet<QString> ids;
    for (const auto &prompt : shipped) {
        SCOPED_TRACE(prompt.id.toStdString());
        EXPECT_FALSE(prompt.id.isEmpty());
        EXPECT_FALSE(prompt.text.trimmed().isEmpty());
        EXPECT_FALSE(ids.contains(prompt.id));
        ids.insert(prompt.id);
        // This is a rule for the shipped data, not for the decoder: loadPrompts above accepts a
        // quote that has an attribution and no source.
        if (prompt.kind == Kind::Quote) {
            EXPECT_TRUE(prompt.attribution.has_value());
            EXPECT_TRUE(prompt.source.has_value());
        }
    }

    // Written back, the catalog is the file: no key of the file is unknown or lost, and the order is kept.
    QFile file(QuorvaneReflectionQuoteCatalog::resourcePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    EXPECT_EQ(Json(shipped), parseJson(std::string_view(contents.constData(), static_cast<size_t>(contents.size()))));

    const auto picked = QuorvaneReflectionQuoteCatalog::prompt(u"any key|step:0");
    // Stops the test before the dereference below if the catalog gave no prompt.
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, shipped.at(QuorvaneReflectionQuoteCatalog::index(u"any key|step:0", shipped.size())));
}

} // namespace
} // namespace quorvane
