/*
 * Turns descriptors and events into bytes and back. Encoding walks the descriptor tree depth first
 * and appends to one buffer; decoding runs a Reader whose position moves forward through the input
 * and which checks a length against the remaining bytes before reading. The two directions mirror
 * each other field by field, so a change to one needs the same change in the other. Malformed
 * input ends in an AppleEventCodingError, without a partial result.
 */
#include "apple-event-coding.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace appleEventCodes;

namespace {

// Bounds the recursion that input can cause while decoding. The outermost descriptor has depth 0,
// so depth 64 still decodes and depth 65 throws.
constexpr int maximumDepth = 64;
// Type code, storage tag and a count or length: the least any encoded descriptor takes.
constexpr qsizetype smallestDescriptorSize = 9;

// These values are written as bytes, so renumbering them changes the format.
enum class StorageTag : quint8 { Data = 0, List = 1, Keyed = 2 };

void appendNumber(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToBigEndian<quint32>(value, buffer);
    bytes.append(buffer, 4);
}

// Recurses into lists and keyed items in their stored order, which the decoder restores. The
// integer 5 takes 13 bytes: four for the type, 00 for the tag, 00 00 00 04 for the length and 00
// 00 00 05 for the value.
void appendDescriptor(QByteArray &bytes, const AppleEventDescriptor &descriptor)
{
    appendNumber(bytes, descriptor.descriptorType());
    switch (descriptor.storage()) {
    case AppleEventDescriptor::Storage::Data:
        bytes.append(static_cast<char>(StorageTag::Data));
        appendNumber(bytes, static_cast<quint32>(descriptor.data().size()));
        bytes.append(descriptor.data());
        break;
    case AppleEventDescriptor::Storage::List:
        bytes.append(static_cast<char>(StorageTag::List));
        appendNumber(bytes, static_cast<quint32>(descriptor.listItems().size()));
        for (const auto &item : descriptor.listItems())
            appendDescriptor(bytes, item);
        break;
    case AppleEventDescriptor::Storage::Keyed:
        bytes.append(static_cast<char>(StorageTag::Keyed));
        appendNumber(bytes, static_cast<quint32>(descriptor.keyedItems().size()));
        for (const auto &[keyword, item] : descriptor.keyedItems()) {
            appendNumber(bytes, keyword);
            appendDescriptor(bytes, item);
        }
        break;
    }
}

class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        // Bytes this array does not own (raw data) could go away before the descriptors read from them.
        if (!m_bytes.data_ptr().d)
            m_bytes.detach();
    }

    [[nodiscard]] qsizetype remaining() const { return m_bytes.size() - m_position; }

    quint32 number()
    {
        require(4, u"number"_s);
        const auto value = qFromBigEndian<quint32>(m_bytes.constData() + m_position);
        m_position += 4;
        return value;
    }

    quint8 byte()
    {
        require(1, u"storage tag"_s);
        return static_cast<quint8>(m_bytes.at(m_position++));
    }

    /// The next `length` bytes, sharing the input's memory: a reply of a thousand items then costs no allocation per
    /// item. Like raw data, the slice has no terminating null; writing to it detaches it as usual.
    QByteArray take(qsizetype length)
    {
        require(length, u"data"_s);
        if (length == 0)
            return m_bytes.mid(m_position, 0);
        // The copy shares the input's block and holds a reference to it, so the slice outlives the
        // Reader. Moving its pointer and size narrows the view without copying bytes; in return,
        // even a short slice keeps the whole block in memory.
        QByteArray data = m_bytes;
        QByteArray::DataPointer &slice = data.data_ptr();
        slice.ptr += m_position;
        slice.size = length;
        m_position += length;
        return data;
    }

    AppleEventDescriptor descriptor(int depth)
    {
        if (depth > maximumDepth)
            throw AppleEventCodingError(u"descriptor nesting too deep"_s);
        const FourCharCode type = number();
        const quint8 tag = byte();
        // The enumeration has a fixed underlying type, so casting an unknown tag is well defined:
        // it matches no case and reaches the throw after the switch.
        switch (static_cast<StorageTag>(tag)) {
        case StorageTag::Data: {
            // These three types hold items, so plain bytes under them are refused before their
            // length is read.
            if (type == typeList || type == typeRecord || type == typeObjectSpecifier)
                throw AppleEventCodingError(u"data under a list or record type "_s + fourCharCodeText(type));
            const quint32 length = number();
            return AppleEventDescriptor::fromData(type, take(static_cast<qsizetype>(length)));
        }
        case StorageTag::List: {
            if (type != typeList)
                throw AppleEventCodingError(u"list items under type "_s + fourCharCodeText(type));
            const quint32 count = checkedCount(number(), 0);
            std::vector<AppleEventDescriptor> items;
            items.reserve(count);
            for (quint32 i = 0; i < count; ++i)
                items.push_back(descriptor(depth + 1));
            return AppleEventDescriptor::list(std::move(items));
        }
        case StorageTag::Keyed: {
            // Other types may be keyed, since object specifiers and records share this storage.
            if (type == typeList)
                throw AppleEventCodingError(u"keyed items under type list"_s);
            const quint32 count = checkedCount(number(), 4);
            std::vector<std::pair<FourCharCode, AppleEventDescriptor>> items;
            items.reserve(count);
            for (quint32 i = 0; i < count; ++i) {
                // The keyword is read in its own statement because the order in which two
                // arguments of one call are evaluated is not fixed.
                const FourCharCode keyword = number();
                items.emplace_back(keyword, descriptor(depth + 1));
            }
            return AppleEventDescriptor::keyed(type, std::move(items));
        }
        }
        throw AppleEventCodingError(u"unknown storage tag "_s + QString::number(tag));
    }

    void requireEnd() const
    {
        if (remaining() != 0)
            throw AppleEventCodingError(QString::number(remaining()) + u" trailing bytes"_s);
    }

private:
    void require(qsizetype length, const QString &what) const
    {
        // A 32-bit length can turn negative where qsizetype has 32 bits, hence the first test.
        // Comparing with the remaining bytes avoids a sum that could overflow.
        if (length < 0 || length > remaining())
            throw AppleEventCodingError(u"truncated "_s + what);
    }

    // Refuses counts that the remaining bytes cannot hold before reserving memory for them.
    quint32 checkedCount(quint32 count, qsizetype perItemExtra) const
    {
        // A list of 3 needs at least 3 * 9 = 27 more bytes, a keyed descriptor of 3 needs 3 * 13 =
        // 39 because of the keywords. The 64-bit product cannot overflow even for the largest
        // count.
        if (static_cast<qint64>(count) * (smallestDescriptorSize + perItemExtra) > remaining())
            throw AppleEventCodingError(u"item count beyond the input"_s);
        return count;
    }

    QByteArray m_bytes;
    qsizetype m_position = 0;
};

} // namespace

AppleEventCodingError::AppleEventCodingError(QString detail)
    : m_detail(std::move(detail))
{
}

QString AppleEventCodingError::code() const
{
    return u"apple_event_malformed"_s;
}

QString AppleEventCodingError::message() const
{
    // The wording is the same for every cause; the specific one, such as "truncated number", stays
    // in `detail()`.
    return u"The browser sent an answer that couldn’t be read."_s;
}

QByteArray encodeAppleEventDescriptor(const AppleEventDescriptor &descriptor)
{
    QByteArray bytes;
    appendDescriptor(bytes, descriptor);
    return bytes;
}

AppleEventDescriptor decodeAppleEventDescriptor(const QByteArray &bytes)
{
    Reader reader(bytes);
    AppleEventDescriptor descriptor = reader.descriptor(0);
    // Comes after the whole tree is read, since only then does anything left over count as
    // trailing bytes.
    reader.requireEnd();
    return descriptor;
}

QByteArray encodeAppleEvent(const AppleEvent &event)
{
    QByteArray bytes;
    appendNumber(bytes, event.eventClass);
    appendNumber(bytes, event.eventID);
    // The signed fields travel as their two's complement bits: -1 is written as FF FF FF FF and
    // the decoder's cast makes it -1 again.
    appendNumber(bytes, static_cast<quint32>(event.targetProcess));
    appendNumber(bytes, static_cast<quint32>(event.returnID));
    appendNumber(bytes, static_cast<quint32>(event.transactionID));
    appendDescriptor(bytes, event.parameters);
    return bytes;
}

AppleEvent decodeAppleEvent(const QByteArray &bytes)
{
    Reader reader(bytes);
    AppleEvent event;
    event.eventClass = reader.number();
    event.eventID = reader.number();
    event.targetProcess = static_cast<qint32>(reader.number());
    event.returnID = static_cast<qint32>(reader.number());
    event.transactionID = static_cast<qint32>(reader.number());
    event.parameters = reader.descriptor(0);
    // Tests the storage and not the type code, so parameters under any keyed type pass, while a
    // list or plain data throws.
    if (event.parameters.storage() != AppleEventDescriptor::Storage::Keyed)
        throw AppleEventCodingError(u"event parameters are not keyed"_s);
    reader.requireEnd();
    return event;
}

} // namespace quorvane
