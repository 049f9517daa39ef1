#pragma once

#include "four-char-code.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorvane {

/// One typed value of an Apple event: a data descriptor (bytes under a type code), a list of descriptors, or a
/// keyed descriptor (a record, an object specifier) whose items are found by four-character keywords.
///
/// Integers are four bytes in big-endian order and text is UTF-8 under `typeUnicodeText`; both are this model's own
/// byte layout, fixed so that a descriptor reads the same in every process.
class AppleEventDescriptor {
public:
    enum class Storage { Data, List, Keyed };

    /// The null descriptor, which stands for the application itself as a container.
    AppleEventDescriptor();

    [[nodiscard]] static AppleEventDescriptor null();
    [[nodiscard]] static AppleEventDescriptor type(FourCharCode code);
    [[nodiscard]] static AppleEventDescriptor enumerated(FourCharCode code);
    [[nodiscard]] static AppleEventDescriptor int32(qint32 value);
    [[nodiscard]] static AppleEventDescriptor text(const QString &value);
    [[nodiscard]] static AppleEventDescriptor list(std::vector<AppleEventDescriptor> items = {});
    /// An empty record; `setDescriptorForKeyword` fills it.
    [[nodiscard]] static AppleEventDescriptor record();
    /// A data descriptor of any type, such as the "all" ordinal (type "abso" with the data of the enumerated "all ").
    [[nodiscard]] static AppleEventDescriptor fromData(FourCharCode descriptorType, QByteArray data);
    /// A keyed descriptor of any type other than "list", as read back from the wire.
    [[nodiscard]] static AppleEventDescriptor keyed(
        FourCharCode descriptorType, std::vector<std::pair<FourCharCode, AppleEventDescriptor>> items);

    [[nodiscard]] FourCharCode descriptorType() const { return m_type; }
    [[nodiscard]] Storage storage() const { return m_storage; }
    /// The bytes of a data descriptor; empty for lists and keyed descriptors.
    [[nodiscard]] const QByteArray &data() const { return m_data; }

    /// The text the descriptor coerces to: text itself, or an integer written in decimal. None for anything else and
    /// for bytes that are not valid UTF-8.
    [[nodiscard]] std::optional<QString> textValue() const;
    /// The integer the descriptor coerces to: a 32-bit integer, or text that is exactly a decimal integer in range.
    [[nodiscard]] std::optional<qint32> int32Value() const;
    /// The code carried by a type or enumerated descriptor.
    [[nodiscard]] std::optional<FourCharCode> typeCodeValue() const;

    /// Items of a list or keyed descriptor; 0 for a data descriptor.
    [[nodiscard]] qsizetype numberOfItems() const;
    /// The item at a 1-based position, in insertion order for keyed descriptors.
    [[nodiscard]] std::optional<AppleEventDescriptor> item(qsizetype position) const;
    /// The same item without copying it: valid while this descriptor is alive and unchanged; null when absent.
    [[nodiscard]] const AppleEventDescriptor *findItem(qsizetype position) const;
    /// Lists only.
    void appendItem(AppleEventDescriptor item);

    [[nodiscard]] std::optional<AppleEventDescriptor> descriptorForKeyword(FourCharCode keyword) const;
    /// The same item without copying it: valid while this descriptor is alive and unchanged; null when absent.
    [[nodiscard]] const AppleEventDescriptor *findDescriptorForKeyword(FourCharCode keyword) const;
    /// Moves the item under `keyword` out, leaving a null descriptor in its place; none when absent.
    [[nodiscard]] std::optional<AppleEventDescriptor> takeDescriptorForKeyword(FourCharCode keyword);
    /// Replaces the item under `keyword` in place, or appends it; a data descriptor or list becomes an empty record
    /// first.
    void setDescriptorForKeyword(FourCharCode keyword, AppleEventDescriptor descriptor);
    [[nodiscard]] const std::vector<std::pair<FourCharCode, AppleEventDescriptor>> &keyedItems() const
    {
        return m_keyed;
    }
    [[nodiscard]] const std::vector<AppleEventDescriptor> &listItems() const { return m_list; }

    /// The descriptor as another type, or none when no coercion exists. A record becomes an object specifier only
    /// when it has the four keys of one ("want" a type, "from", "form" an enumeration, "seld").
    [[nodiscard]] std::optional<AppleEventDescriptor> coerced(FourCharCode descriptorType) const &;
    /// The same, reusing this descriptor's items instead of copying them.
    [[nodiscard]] std::optional<AppleEventDescriptor> coerced(FourCharCode descriptorType) &&;

    friend bool operator==(const AppleEventDescriptor &, const AppleEventDescriptor &) = default;

private:
    /// Whether coercing to the type keeps the descriptor as it is under the new type.
    [[nodiscard]] bool keepsItems(FourCharCode descriptorType) const;
    /// The coercions that build a new value: integer and text.
    [[nodiscard]] std::optional<AppleEventDescriptor> coercedValue(FourCharCode descriptorType) const;

    FourCharCode m_type;
    Storage m_storage;
    QByteArray m_data;
    std::vector<AppleEventDescriptor> m_list;
    std::vector<std::pair<FourCharCode, AppleEventDescriptor>> m_keyed;
};

} // namespace quorvane
