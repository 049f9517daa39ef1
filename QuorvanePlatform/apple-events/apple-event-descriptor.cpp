/*
 * Builds, reads and converts the typed values that make up an event. A value has a type code and a
 * storage kind, and the container matching that kind holds its content while the other two stay
 * empty. The factories set type and storage together, the lookups return nothing when the storage
 * does not fit, and coercion either relabels the existing content or builds a new integer or text
 * from it. Lookups that return a pointer point into the descriptor's own vectors, so changing the
 * descriptor can invalidate them.
 */
#include "apple-event-descriptor.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace appleEventCodes;

namespace {

// Big-endian on every host, so that `typeCodeValue` reads back the same code.
QByteArray codeBytes(FourCharCode code)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(code, bytes.data());
    return bytes;
}

std::optional<qint32> parseDecimal(const QString &text)
{
    // The longest value in range, "-2147483648", has 11 characters. Leading zeros count too: 7
    // padded to 11 digits is accepted, padded to 12 it is not.
    if (text.isEmpty() || text.size() > 11)
        return std::nullopt;
    qsizetype start = (text.front() == u'-' || text.front() == u'+') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    // Checked by hand because toLongLong also accepts surrounding white space, which must not pass
    // as an integer here.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool isNumber = false;
    const qlonglong value = text.toLongLong(&isNumber);
    // Eleven characters always fit 64 bits, so a value such as "2147483648" parses and is then
    // refused by the range instead of wrapping.
    if (!isNumber || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

// Without `type` the key's presence is enough, whatever its item holds.
bool hasKey(const AppleEventDescriptor &descriptor, FourCharCode keyword, std::optional<FourCharCode> type = {})
{
    const AppleEventDescriptor *item = descriptor.findDescriptorForKeyword(keyword);
    return item && (!type || item->descriptorType() == *type);
}

} // namespace

AppleEventDescriptor::AppleEventDescriptor()
    : m_type(typeNull)
    , m_storage(Storage::Data)
{
}

AppleEventDescriptor AppleEventDescriptor::null()
{
    return {};
}

AppleEventDescriptor AppleEventDescriptor::type(FourCharCode code)
{
    return fromData(typeType, codeBytes(code));
}

AppleEventDescriptor AppleEventDescriptor::enumerated(FourCharCode code)
{
    return fromData(typeEnumerated, codeBytes(code));
}

AppleEventDescriptor AppleEventDescriptor::int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(value, bytes.data());
    return fromData(typeSInt32, bytes);
}

AppleEventDescriptor AppleEventDescriptor::text(const QString &value)
{
    return fromData(typeUnicodeText, value.toUtf8());
}

AppleEventDescriptor AppleEventDescriptor::list(std::vector<AppleEventDescriptor> items)
{
    AppleEventDescriptor descriptor;
    descriptor.m_type = typeList;
    descriptor.m_storage = Storage::List;
    descriptor.m_list = std::move(items);
    return descriptor;
}

AppleEventDescriptor AppleEventDescriptor::record()
{
    return keyed(typeRecord, {});
}

// Leaves the storage at Data, as the default constructor set it. Whether the bytes suit the type
// is not checked here; the value readers check when they are asked.
AppleEventDescriptor AppleEventDescriptor::fromData(FourCharCode descriptorType, QByteArray data)
{
    AppleEventDescriptor descriptor;
    descriptor.m_type = descriptorType;
    descriptor.m_data = std::move(data);
    return descriptor;
}

AppleEventDescriptor AppleEventDescriptor::keyed(
    FourCharCode descriptorType, std::vector<std::pair<FourCharCode, AppleEventDescriptor>> items)
{
    AppleEventDescriptor descriptor;
    descriptor.m_type = descriptorType;
    descriptor.m_storage = Storage::Keyed;
    descriptor.m_keyed = std::move(items);
    return descriptor;
}

std::optional<QString> AppleEventDescriptor::textValue() const
{
    if (m_storage != Storage::Data)
        return std::nullopt;
    if (m_type == typeUnicodeText) {
        // Nearly every text a browser sends (URLs, IDs, most titles) is ASCII, which reads the same as Latin-1 and
        // needs no check.
        if (!m_data.isEmpty()
            && std::all_of(m_data.cbegin(), m_data.cend(), [](char byte) { return static_cast<uchar>(byte) < 0x80; }))
            return QString::fromLatin1(m_data);
        // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
        // call. Empty data also comes this way and gives an empty text, not none.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(m_data);
        // Meaningful only after the line above: the conversion to QString is what runs the
        // decoder.
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    if (m_type == typeSInt32) {
        // This function and `int32Value` call each other, but for opposite types, so the call
        // never comes back here.
        const auto number = int32Value();
        if (number)
            return QString::number(*number);
    }
    return std::nullopt;
}

std::optional<qint32> AppleEventDescriptor::int32Value() const
{
    if (m_storage != Storage::Data)
        return std::nullopt;
    if (m_type == typeSInt32) {
        // An integer of another width is refused rather than read past its end or cut short.
        if (m_data.size() != 4)
            return std::nullopt;
        return qFromBigEndian<qint32>(m_data.constData());
    }
    if (m_type == typeUnicodeText) {
        const auto text = textValue();
        if (text)
            return parseDecimal(*text);
    }
    return std::nullopt;
}

std::optional<FourCharCode> AppleEventDescriptor::typeCodeValue() const
{
    if (m_storage != Storage::Data || (m_type != typeType && m_type != typeEnumerated && m_type != typeAbsoluteOrdinal)
        || m_data.size() != 4)
        return std::nullopt;
    return qFromBigEndian<quint32>(m_data.constData());
}

qsizetype AppleEventDescriptor::numberOfItems() const
{
    switch (m_storage) {
    case Storage::List:
        return static_cast<qsizetype>(m_list.size());
    case Storage::Keyed:
        return static_cast<qsizetype>(m_keyed.size());
    case Storage::Data:
        break;
    }
    return 0;
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::item(qsizetype position) const
{
    const AppleEventDescriptor *found = findItem(position);
    if (!found)
        return std::nullopt;
    return *found;
}

const AppleEventDescriptor *AppleEventDescriptor::findItem(qsizetype position) const
{
    // Positions start at 1, so 1 maps to index 0, and 0 is absent. A data descriptor has no items
    // and always stops here, which leaves only keyed storage after the list test below.
    if (position < 1 || position > numberOfItems())
        return nullptr;
    const auto index = static_cast<std::size_t>(position - 1);
    if (m_storage == Storage::List)
        return &m_list[index];
    return &m_keyed[index].second;
}

void AppleEventDescriptor::appendItem(AppleEventDescriptor item)
{
    // With assertions off, an item appended to anything but a list is dropped and the descriptor
    // stays unchanged.
    Q_ASSERT(m_storage == Storage::List);
    if (m_storage == Storage::List)
        m_list.push_back(std::move(item));
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::descriptorForKeyword(FourCharCode keyword) const
{
    const AppleEventDescriptor *found = findDescriptorForKeyword(keyword);
    if (!found)
        return std::nullopt;
    return *found;
}

const AppleEventDescriptor *AppleEventDescriptor::findDescriptorForKeyword(FourCharCode keyword) const
{
    if (m_storage != Storage::Keyed)
        return nullptr;
    // Neither `keyed` nor the decoder refuses repeated keywords; the first entry wins here, as it
    // does when taking or replacing an item.
    const auto found = std::find_if(
        m_keyed.cbegin(), m_keyed.cend(), [keyword](const auto &entry) { return entry.first == keyword; });
    if (found == m_keyed.cend())
        return nullptr;
    return &found->second;
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::takeDescriptorForKeyword(FourCharCode keyword)
{
    if (m_storage != Storage::Keyed)
        return std::nullopt;
    const auto found
        = std::find_if(m_keyed.begin(), m_keyed.end(), [keyword](const auto &entry) { return entry.first == keyword; });
    if (found == m_keyed.end())
        return std::nullopt;
    // The entry itself stays, so the count and the positions of other items do not shift. Taking
    // the same keyword again therefore returns a null descriptor, not none.
    return std::exchange(found->second, AppleEventDescriptor());
}

void AppleEventDescriptor::setDescriptorForKeyword(FourCharCode keyword, AppleEventDescriptor descriptor)
{
    // Discards the data or list items held so far, along with the type.
    if (m_storage != Storage::Keyed)
        *this = record();
    const auto found
        = std::find_if(m_keyed.begin(), m_keyed.end(), [keyword](const auto &entry) { return entry.first == keyword; });
    if (found != m_keyed.end())
        found->second = std::move(descriptor);
    else
        m_keyed.emplace_back(keyword, std::move(descriptor));
}

// Copies the content, so this descriptor keeps its own.
std::optional<AppleEventDescriptor> AppleEventDescriptor::coerced(FourCharCode descriptorType) const &
{
    if (!keepsItems(descriptorType))
        return coercedValue(descriptorType);
    AppleEventDescriptor copy = *this;
    copy.m_type = descriptorType;
    return copy;
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::coerced(FourCharCode descriptorType) &&
{
    if (!keepsItems(descriptorType))
        return coercedValue(descriptorType);
    // Relabels before moving out, so the caller must not rely on this descriptor's content
    // afterwards. When no coercion exists, the return above has left it untouched.
    m_type = descriptorType;
    return std::move(*this);
}

bool AppleEventDescriptor::keepsItems(FourCharCode descriptorType) const
{
    // The same type succeeds without a look at the content, so even an integer with a wrong byte
    // count comes back as it is.
    if (descriptorType == m_type)
        return true;
    // The class must be a type and the form an enumeration; the container and key data may be of
    // any type. With one of the four keys absent, the coercion gives none.
    if (descriptorType == typeObjectSpecifier)
        return m_storage == Storage::Keyed && hasKey(*this, keyDesiredClass, typeType) && hasKey(*this, keyContainer)
            && hasKey(*this, keyKeyForm, typeEnumerated) && hasKey(*this, keyKeyData);
    return descriptorType == typeRecord && m_storage == Storage::Keyed;
}

// Reached only for a type that differs from the current one. The text "42" becomes the integer
// with bytes 00 00 00 2A and that integer becomes "42" again, while "4.2" gives none.
std::optional<AppleEventDescriptor> AppleEventDescriptor::coercedValue(FourCharCode descriptorType) const
{
    if (descriptorType == typeSInt32) {
        const auto number = int32Value();
        if (number)
            return int32(*number);
        return std::nullopt;
    }
    if (descriptorType == typeUnicodeText) {
        const auto value = textValue();
        if (value)
            return text(*value);
    }
    return std::nullopt;
}

} // namespace quorvane
