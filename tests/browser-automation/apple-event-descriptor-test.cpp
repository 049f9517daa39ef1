/*
 * Pins down the descriptor values, their byte encoding and the decoder that remembers replies. The
 * tests build lists, records and object specifiers, send them through the encoder and back, and
 * compare with ==, so a loss on either side shows up as an inequality. Further tests overwrite or
 * free the input after decoding, which proves that results do not lean on the caller's buffer. The
 * malformed inputs are made by editing single bytes of valid encodings, so they depend on the
 * exact byte layout.
 */
#include "apple-event-coding.h"
#include "apple-events/apple-event-descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::appleEventCodes;

namespace {

// Builds the specifier for all tabs of window 2: the window record is coerced first and then
// becomes the container of the tabs record. Both coercions are dereferenced unchecked, which holds
// because each record has all four keys by then.
AppleEventDescriptor tabsSpecifier()
{
    auto window = AppleEventDescriptor::record();
    window.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(fourCharCode("cwin")));
    window.setDescriptorForKeyword(keyContainer, AppleEventDescriptor::null());
    window.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(formAbsolutePosition));
    window.setDescriptorForKeyword(keyKeyData, AppleEventDescriptor::int32(2));
    auto tabs = AppleEventDescriptor::record();
    tabs.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(fourCharCode("CrTb")));
    tabs.setDescriptorForKeyword(keyContainer, *window.coerced(typeObjectSpecifier));
    tabs.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(formAbsolutePosition));
    // The ordinal reuses the data bytes of an enumerated value under another type code, so only
    // the type differs between the two.
    tabs.setDescriptorForKeyword(keyKeyData,
        AppleEventDescriptor::fromData(typeAbsoluteOrdinal, AppleEventDescriptor::enumerated(ordinalAll).data()));
    return *tabs.coerced(typeObjectSpecifier);
}

} // namespace

TEST(FourCharCode, foldsBytesLeftToRight)
{
    // Each byte is shifted in from the right: 0x63, 0x6F, 0x72, 0x65 give 0x636F7265, which is
    // 1668248165.
    EXPECT_EQ(fourCharCode("core"), 1668248165u);
    EXPECT_EQ(fourCharCode("list"), 1818850164u);
    EXPECT_EQ(fourCharCodeText(fourCharCode("URL ")), u"URL "_s);
    // Bytes that cannot be printed come out as \x and two hex digits, while the trailing space
    // stays a space, since codes such as "URL " contain one.
    EXPECT_EQ(fourCharCodeText(0x0041FF20), u"\\x00A\\xff "_s);
}

TEST(AppleEventDescriptor, valuesAndCoercions)
{
    EXPECT_EQ(AppleEventDescriptor::int32(-1743).int32Value(), -1743);
    EXPECT_EQ(AppleEventDescriptor::int32(-1743).textValue(), u"-1743"_s);
    EXPECT_EQ(AppleEventDescriptor::text(u"https://例え.jp/ü"_s).textValue(), u"https://例え.jp/ü"_s);
    EXPECT_EQ(AppleEventDescriptor::text(u"12"_s).coerced(typeSInt32), AppleEventDescriptor::int32(12));
    // Text converts to a number only as a whole and only within 32 bits; trailing words or a value
    // such as 99999999999 give no number instead of a partial or wrapped one.
    EXPECT_FALSE(AppleEventDescriptor::text(u"12 windows"_s).int32Value());
    EXPECT_FALSE(AppleEventDescriptor::text(u"99999999999"_s).int32Value());
    EXPECT_FALSE(AppleEventDescriptor::fromData(typeUnicodeText, QByteArray("\xff\xfe", 2)).textValue());
    // Two bytes are too few for a 32-bit integer, so the type code alone does not make the value
    // readable.
    EXPECT_FALSE(AppleEventDescriptor::fromData(typeSInt32, QByteArray("\x01\x02", 2)).int32Value());
    EXPECT_FALSE(AppleEventDescriptor::list().textValue());
    EXPECT_FALSE(AppleEventDescriptor::null().int32Value());
    EXPECT_EQ(AppleEventDescriptor::type(fourCharCode("cwin")).typeCodeValue(), fourCharCode("cwin"));
    const auto all
        = AppleEventDescriptor::fromData(typeAbsoluteOrdinal, AppleEventDescriptor::enumerated(ordinalAll).data());
    EXPECT_EQ(all.typeCodeValue(), ordinalAll);

    const auto list = AppleEventDescriptor::list({AppleEventDescriptor::text(u"a"_s), AppleEventDescriptor::int32(1)});
    EXPECT_EQ(list.numberOfItems(), 2);
    EXPECT_EQ(list.item(1)->textValue(), u"a"_s);
    // Items are numbered from 1, so in a list of two both 0 and 3 are out of range and give
    // nothing.
    EXPECT_FALSE(list.item(0));
    EXPECT_FALSE(list.item(3));
}

TEST(AppleEventDescriptor, recordBecomesSpecifierOnlyWithItsFourKeys)
{
    const AppleEventDescriptor specifier = tabsSpecifier();
    EXPECT_EQ(specifier.descriptorType(), typeObjectSpecifier);

    auto missingKeyData = AppleEventDescriptor::record();
    missingKeyData.setDescriptorForKeyword(keyDesiredClass, AppleEventDescriptor::type(fourCharCode("cwin")));
    missingKeyData.setDescriptorForKeyword(keyContainer, AppleEventDescriptor::null());
    missingKeyData.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::enumerated(formAbsolutePosition));
    EXPECT_FALSE(missingKeyData.coerced(typeObjectSpecifier));

    // A copy: the keys set on it below leave missingKeyData without its fourth key.
    auto formNotEnumerated = missingKeyData;
    formNotEnumerated.setDescriptorForKeyword(keyKeyData, AppleEventDescriptor::int32(1));
    EXPECT_TRUE(formNotEnumerated.coerced(typeObjectSpecifier));
    // The key form must be an enumerated value; text that spells a code is not accepted in its
    // place.
    formNotEnumerated.setDescriptorForKeyword(keyKeyForm, AppleEventDescriptor::text(u"indx"_s));
    EXPECT_FALSE(formNotEnumerated.coerced(typeObjectSpecifier));
    EXPECT_FALSE(AppleEventDescriptor::int32(1).coerced(typeObjectSpecifier));

    // A keyword set twice keeps one item, in its first place.
    auto record = AppleEventDescriptor::record();
    record.setDescriptorForKeyword(keyData, AppleEventDescriptor::int32(1));
    record.setDescriptorForKeyword(keyErrorNumber, AppleEventDescriptor::int32(2));
    record.setDescriptorForKeyword(keyData, AppleEventDescriptor::int32(3));
    EXPECT_EQ(record.numberOfItems(), 2);
    // The first place now holds 3, the value set last, and the error number still follows it.
    EXPECT_EQ(record.item(1)->int32Value(), 3);
}

TEST(AppleEventCoding, roundTripsDescriptorsAndEvents)
{
    // Covers the edges of each storage kind: the smallest integer, empty text, text beyond ASCII,
    // empty containers, a list inside a list and a specifier with another specifier as its
    // container.
    const AppleEventDescriptor cases[] = {
        AppleEventDescriptor::null(),
        AppleEventDescriptor::int32(std::numeric_limits<qint32>::min()),
        AppleEventDescriptor::text(QString()),
        AppleEventDescriptor::text(u"Tab — “quoted”"_s),
        AppleEventDescriptor::list(),
        AppleEventDescriptor::list({AppleEventDescriptor::list({AppleEventDescriptor::text(u"nested"_s)})}),
        AppleEventDescriptor::record(),
        tabsSpecifier(),
    };
    for (const auto &descriptor : cases) {
        SCOPED_TRACE(fourCharCodeText(descriptor.descriptorType()).toStdString());
        EXPECT_EQ(decodeAppleEventDescriptor(encodeAppleEventDescriptor(descriptor)), descriptor);
    }

    AppleEvent event {.eventClass = coreEventClass, .eventID = setData, .targetProcess = 4242};
    event.setParameter(keyDirectObject, tabsSpecifier());
    event.setParameter(keyData, AppleEventDescriptor::text(u"https://example.com/"_s));
    EXPECT_EQ(decodeAppleEvent(encodeAppleEvent(event)), event);
}

// Decoded items must outlive their input, raw data included, and writing to one must touch nothing else.
TEST(AppleEventCoding, decodedItemsOutliveTheirInputAndStayApart)
{
    const AppleEventDescriptor list = AppleEventDescriptor::list(
        {AppleEventDescriptor::text(u"https://one.example/"_s), AppleEventDescriptor::text(u"two"_s)});
    AppleEventDescriptor decoded;
    {
        const QByteArray bytes = encodeAppleEventDescriptor(list);
        decoded = decodeAppleEventDescriptor(bytes);
    }
    EXPECT_EQ(decoded, list);
    // The array may share its bytes with the descriptor, so the append and the write to first[0]
    // must both act on a separate copy.
    QByteArray first = decoded.findItem(1)->data();
    first.append("#changed");
    first[0] = 'H';
    EXPECT_EQ(decoded, list);
    EXPECT_EQ(first, "Https://one.example/#changed");

    // Bytes the array does not own may go before what was read from them.
    QByteArray owner = encodeAppleEventDescriptor(list);
    AppleEventDescriptor fromRaw = decodeAppleEventDescriptor(QByteArray::fromRawData(owner.constData(), owner.size()));
    // Wipes the bytes in place, because owner is the sole holder of its buffer and the raw view
    // made no copy. A decoded item still pointing there would now read zeros.
    owner.fill('\0');
    EXPECT_EQ(fromRaw, list);
}

// Replies are remembered by their bytes: the same bytes read the same, other bytes at the same place read anew, and
// what a caller does to its descriptor stays its own.
TEST(AppleEventReplyDecoder, readsWhatTheBytesSayEachTime)
{
    const auto pair = [](const QString &first, const QString &second) {
        return AppleEventDescriptor::list({AppleEventDescriptor::text(first), AppleEventDescriptor::text(second)});
    };
    const AppleEventDescriptor before = pair(u"one"_s, u"two"_s);
    const AppleEventDescriptor after = pair(u"uno"_s, u"dos"_s);
    AppleEventReplyDecoder decoder;

    AppleEventDescriptor changed = decoder.decode(encodeAppleEventDescriptor(before));
    // If the decoder handed out its remembered descriptor itself, the next decode of the same
    // bytes would show this third item.
    changed.appendItem(AppleEventDescriptor::text(u"three"_s));
    EXPECT_EQ(decoder.decode(encodeAppleEventDescriptor(before)), before);

    // A buffer the bytes do not own is written over with another reply of the same length.
    QByteArray buffer = encodeAppleEventDescriptor(before);
    const QByteArray next = encodeAppleEventDescriptor(after);
    // Equal sizes matter here: address and length stay the same across the overwrite, so only the
    // content tells the two replies apart.
    ASSERT_EQ(buffer.size(), next.size());
    EXPECT_EQ(decoder.decode(QByteArray::fromRawData(buffer.constData(), buffer.size())), before);
    std::copy(next.cbegin(), next.cend(), buffer.begin());
    EXPECT_EQ(decoder.decode(QByteArray::fromRawData(buffer.constData(), buffer.size())), after);

    const QByteArray truncated = encodeAppleEventDescriptor(before).chopped(1);
    // The second attempt shows that a failed decode is not remembered as an answer.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW((void)decoder.decode(truncated), AppleEventCodingError);
}

TEST(AppleEventCoding, rejectsMalformedBytes)
{
    const QByteArray valid = encodeAppleEventDescriptor(tabsSpecifier());
    QByteArray hugeCount = encodeAppleEventDescriptor(AppleEventDescriptor::list());
    // An encoded list starts with four type bytes, one storage byte and four count bytes. Index 8
    // is within the count, so this empty list now claims items that do not follow.
    hugeCount[8] = '\x7f';
    QByteArray listTypeWithData = encodeAppleEventDescriptor(AppleEventDescriptor::int32(1));
    // Changes only the type code; the storage byte still announces plain data, which contradicts a
    // list.
    listTypeWithData.replace(0, 4, "list");
    QByteArray unknownStorage = encodeAppleEventDescriptor(AppleEventDescriptor::int32(1));
    unknownStorage[4] = '\x07';
    QByteArray deep = encodeAppleEventDescriptor(AppleEventDescriptor::text(u"x"_s));
    // Each round wraps the bytes in a list of one item. Every level is well formed, so only the
    // nesting depth can be the reason for refusal. The length 9 is given because the prefix
    // contains zero bytes that would end a C string.
    for (int level = 0; level < 70; ++level)
        deep = QByteArray("list\x01\x00\x00\x00\x01", 9) + deep;

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", valid.left(valid.size() - 1)},
        {"trailing", valid + 'x'},
        {"count beyond input", hugeCount},
        {"data under list type", listTypeWithData},
        {"unknown storage", unknownStorage},
        {"too deep", deep},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)decodeAppleEventDescriptor(c.bytes), AppleEventCodingError);
    }
    // Well-formed descriptor bytes are still not an event.
    EXPECT_THROW(
        (void)decodeAppleEvent(encodeAppleEventDescriptor(AppleEventDescriptor::null())), AppleEventCodingError);
}
