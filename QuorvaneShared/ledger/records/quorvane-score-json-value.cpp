/*
 * Keeps JSON as a value tree whose numbers are exact decimals, so stored text can be read and
 * written again without rounding through a double. Text goes through the event-driven
 * ValueBuilder, which tracks open containers on its own stack; an existing Json document is
 * converted recursively instead. Both ways limit the nesting depth, which also bounds the
 * recursion in toJson() and write() for trees built by them. Converting to Json may round numbers,
 * whereas compactText() writes each decimal's own text.
 */
#include "quorvane-score-json-value.h"

#include "foundation/json-coding.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

DecodingError malformed(const QString &detail)
{
    return DecodingError(DecodingError::Case::Malformed, {}, detail);
}

/// Builds the value from the parser's events, without recursion. The parser hands over the text of every
/// non-integer number, which is what keeps its digits.
class ValueBuilder {
public:
    using Integer = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;
    using String = Json::string_t;
    using Binary = Json::binary_t;

    // Every handler returns whether parsing should go on; a false from add(), open() or fail()
    // makes the parser stop.
    bool null() { return add(QuorvaneScoreJSONValue()); }
    bool boolean(bool value) { return add(QuorvaneScoreJSONValue::boolean(value)); }
    bool number_integer(Integer value) { return add(QuorvaneScoreJSONValue::number(ExactDecimal::fromInteger(value))); }
    bool number_unsigned(Unsigned value)
    {
        return add(QuorvaneScoreJSONValue::number(ExactDecimal::fromUnsigned(value)));
    }
    // The parsed double goes unused because it may already be rounded: 0.12345678901234567890 has
    // more digits than a double can hold.
    bool number_float(Float, const String &text)
    {
        // The parser writes the current C locale's decimal separator into the number's text; JSON only knows ".".
        std::string written = text;
        // Any character that cannot belong to a number's digits, signs or exponent must be the
        // separator, so "1,5e-3" becomes "1.5e-3".
        for (char &character : written) {
            if (!(character >= '0' && character <= '9') && character != '-' && character != '+' && character != 'e'
                && character != 'E')
                character = '.';
        }
        const auto number = ExactDecimal::fromText(written);
        if (!number)
            return fail(u"unreadable number"_s);
        return add(QuorvaneScoreJSONValue::number(*number));
    }
    bool string(String &text) { return add(QuorvaneScoreJSONValue::string(toQString(text))); }
    bool binary(Binary &) { return fail(u"binary value"_s); }

    bool start_object(std::size_t) { return open(true); }
    bool key(String &text)
    {
        // A key arrives only inside an object, so a frame is open. The key waits there while a
        // nested container is built in frames above it.
        m_frames.back().pendingKey = toQString(text);
        return true;
    }
    bool end_object()
    {
        // The frame has to be popped before add() runs; otherwise the finished object would be
        // added to itself instead of to its parent.
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        return add(QuorvaneScoreJSONValue::object(std::move(frame.members)));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array()
    {
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        return add(QuorvaneScoreJSONValue::array(std::move(frame.elements)));
    }
    bool parse_error(std::size_t, const std::string &, const Json::exception &error)
    {
        return fail(QString::fromUtf8(error.what()));
    }

    [[nodiscard]] const QString &error() const { return m_error; }
    // Moves the result out, so it is meant to be called once, after parsing has ended.
    [[nodiscard]] std::optional<QuorvaneScoreJSONValue> takeResult() { return std::move(m_result); }

private:
    // One open container. An array fills `elements`; an object fills `members`, with `memberIndex`
    // mapping each key to its position there.
    struct Frame {
        bool isObject = false;
        std::vector<QuorvaneScoreJSONValue> elements;
        std::vector<QuorvaneScoreJSONValue::Member> members;
        std::unordered_map<std::string, std::size_t> memberIndex;
        QString pendingKey;
    };

    bool open(bool isObject)
    {
        // The check comes before the push, so at most maximumDepth containers are open at once.
        // Hostile or damaged input cannot grow the stack of frames past that.
        if (m_frames.size() >= static_cast<std::size_t>(QuorvaneScoreJSONValue::maximumDepth))
            return fail(u"nested too deeply"_s);
        m_frames.emplace_back().isObject = isObject;
        return true;
    }

    bool add(QuorvaneScoreJSONValue value)
    {
        // With no container open, the value is the whole document.
        if (m_frames.empty()) {
            m_result = std::move(value);
            return true;
        }
        Frame &frame = m_frames.back();
        if (!frame.isObject) {
            frame.elements.push_back(std::move(value));
            return true;
        }
        // A repeated key keeps its first position and takes the last value, as the document parser does.
        const std::string key = frame.pendingKey.toStdString();
        // The size passed in is the position the new member will take. For {"a":1,"b":2,"a":3} the
        // second "a" finds position 0, which gives a=3, b=2.
        const auto [found, inserted] = frame.memberIndex.try_emplace(key, frame.members.size());
        if (inserted)
            frame.members.push_back({frame.pendingKey, std::move(value)});
        else
            frame.members[found->second].value = std::move(value);
        return true;
    }

    bool fail(const QString &message)
    {
        // The first message is kept, as it names the original cause.
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    std::vector<Frame> m_frames;
    std::optional<QuorvaneScoreJSONValue> m_result;
    QString m_error;
};

// Converts one node and calls itself for children with depth + 1, starting from 0 at the root. The
// check at the top stops the recursion before a very deep document can exhaust the call stack.
QuorvaneScoreJSONValue fromJsonAtDepth(const Json &json, int depth)
{
    if (depth > QuorvaneScoreJSONValue::maximumDepth)
        throw malformed(u"nested too deeply"_s);
    switch (json.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::boolean:
        return QuorvaneScoreJSONValue::boolean(json.get<bool>());
    case Json::value_t::number_integer:
        return QuorvaneScoreJSONValue::number(ExactDecimal::fromInteger(json.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
        return QuorvaneScoreJSONValue::number(ExactDecimal::fromUnsigned(json.get<std::uint64_t>()));
    case Json::value_t::number_float: {
        // A document built in memory may hold a non-finite double, which JSON writes as null.
        if (!std::isfinite(json.get<double>()))
            return {};
        // dump() yields text that reads back as the same double, so 0.1 becomes "0.1". The finite
        // check above has to come first, because the result of fromText() is dereferenced without
        // a test and needs the text of a number.
        return QuorvaneScoreJSONValue::number(*ExactDecimal::fromText(json.dump()));
    }
    case Json::value_t::string:
        return QuorvaneScoreJSONValue::string(toQString(json.get_ref<const std::string &>()));
    case Json::value_t::array: {
        std::vector<QuorvaneScoreJSONValue> elements;
        elements.reserve(json.size());
        for (const Json &element : json)
            elements.push_back(fromJsonAtDepth(element, depth + 1));
        return QuorvaneScoreJSONValue::array(std::move(elements));
    }
    case Json::value_t::object: {
        std::vector<QuorvaneScoreJSONValue::Member> members;
        members.reserve(json.size());
        for (const auto &[key, value] : json.items())
            members.push_back({toQString(key), fromJsonAtDepth(value, depth + 1)});
        return QuorvaneScoreJSONValue::object(std::move(members));
    }
    // These two have no JSON text form and fall out of the switch to the error below.
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    throw DecodingError(DecodingError::Case::WrongType, {}, u"not a JSON value"_s);
}

// Works on UTF-8 bytes. Only quotes, backslashes and control characters are escaped; bytes of
// multi-byte characters are copied as they are.
void writeString(QByteArray &out, const QString &text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out.append('"');
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            // The cast is needed where char is signed: a byte such as 0xC3 would be negative there
            // and be taken for a control character. Byte 0x1F splits into the digits 1 and f,
            // completing the four-digit escape 001f.
            if (static_cast<unsigned char>(byte) < 0x20) {
                out.append("\\u00");
                out.append(hexDigits[(byte >> 4) & 0xF]);
                out.append(hexDigits[byte & 0xF]);
            } else {
                out.append(byte);
            }
        }
    }
    out.append('"');
}

} // namespace

// Takes the members in the given order and does not merge repeated keys; ValueBuilder has already
// done so for parsed text.
QuorvaneScoreJSONValue QuorvaneScoreJSONValue::object(std::vector<Member> members)
{
    QuorvaneScoreJSONValue value;
    value.m_value = std::move(members);
    return value;
}

QuorvaneScoreJSONValue QuorvaneScoreJSONValue::array(std::vector<QuorvaneScoreJSONValue> elements)
{
    QuorvaneScoreJSONValue value;
    value.m_value = std::move(elements);
    return value;
}

QuorvaneScoreJSONValue QuorvaneScoreJSONValue::string(QString text)
{
    QuorvaneScoreJSONValue value;
    value.m_value = std::move(text);
    return value;
}

QuorvaneScoreJSONValue QuorvaneScoreJSONValue::number(ExactDecimal number)
{
    QuorvaneScoreJSONValue value;
    value.m_value = std::move(number);
    return value;
}

QuorvaneScoreJSONValue QuorvaneScoreJSONValue::boolean(bool flag)
{
    QuorvaneScoreJSONValue value;
    value.m_value = flag;
    return value;
}

QuorvaneScoreJSONValue QuorvaneScoreJSONValue::parse(std::string_view text)
{
    ValueBuilder builder;
    // sax_parse() is strict by default, so text left over after the first complete value is an
    // error as well.
    const bool isParsed = Json::sax_parse(text, &builder);
    auto result = builder.takeResult();
    if (!isParsed || !result)
        throw malformed(builder.error().isEmpty() ? u"not a JSON value"_s : builder.error());
    return std::move(*result);
}

// Numbers the document holds as doubles have lost any further digits already; only parse() on the
// original text keeps them.
QuorvaneScoreJSONValue QuorvaneScoreJSONValue::fromJson(const Json &json)
{
    return fromJsonAtDepth(json, 0);
}

QuorvaneScoreJSONValue::Kind QuorvaneScoreJSONValue::kind() const
{
    // The cases depend on the order of alternatives in m_value, so both must change together.
    switch (m_value.index()) {
    case 0:
        return Kind::Null;
    case 1:
        return Kind::Bool;
    case 2:
        return Kind::Number;
    case 3:
        return Kind::String;
    case 4:
        return Kind::Array;
    default:
        return Kind::Object;
    }
}

// Searches the members one after another and returns the first match. Null means that the key is
// absent or this is not an object; a member holding JSON null still gives a pointer, to a value of
// kind Null. The pointer refers into this value.
const QuorvaneScoreJSONValue *QuorvaneScoreJSONValue::member(std::string_view key) const
{
    const auto *members = std::get_if<std::vector<Member>>(&m_value);
    if (!members)
        return nullptr;
    const QString name = toQString(key);
    for (const Member &candidate : *members) {
        if (candidate.key == name)
            return &candidate.value;
    }
    return nullptr;
}

const std::vector<QuorvaneScoreJSONValue> *QuorvaneScoreJSONValue::elements() const
{
    return std::get_if<std::vector<QuorvaneScoreJSONValue>>(&m_value);
}

Json QuorvaneScoreJSONValue::toJson() const
{
    // The stated return type is required: std::visit needs the same type from every alternative,
    // while the branches return different ones.
    return std::visit(
        [](const auto &value) -> Json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, bool>) {
                return value;
            } else if constexpr (std::is_same_v<T, ExactDecimal>) {
                const std::string &text = value.text();
                if (value.isIntegerText()) {
                    const char *end = text.data() + text.size();
                    std::int64_t integer = 0;
                    // Tries the signed type first, and accepts it only if the entire text was
                    // consumed without overflow.
                    if (const auto parsed = std::from_chars(text.data(), end, integer);
                        parsed.ec == std::errc() && parsed.ptr == end)
                        return integer;
                    // Covers the upper half of the unsigned range: 9223372036854775808 is one too
                    // large for int64_t but fits here exactly. Integers beyond both types go on to
                    // the double below and may be rounded.
                    std::uint64_t unsignedInteger = 0;
                    if (const auto parsed = std::from_chars(text.data(), end, unsignedInteger);
                        parsed.ec == std::errc() && parsed.ptr == end)
                        return unsignedInteger;
                }
                const double number = value.toDouble();
                // Refused because Json would write an infinite number as null, silently changing
                // the value. Loaded::fromJson() catches this error and keeps the entry as text.
                if (!std::isfinite(number))
                    throw DecodingError(DecodingError::Case::OutOfRange, {}, QString::fromStdString(text));
                return number;
            } else if constexpr (std::is_same_v<T, QString>) {
                return value;
            } else if constexpr (std::is_same_v<T, std::vector<QuorvaneScoreJSONValue>>) {
                Json array = Json::array();
                for (const auto &element : value)
                    array.push_back(element.toJson());
                return array;
            } else {
                Json object = Json::object();
                for (const Member &member : value)
                    object[member.key.toStdString()] = member.value.toJson();
                return object;
            }
        },
        m_value);
}

QByteArray QuorvaneScoreJSONValue::compactText() const
{
    QByteArray out;
    write(out);
    return out;
}

// Appends to one shared buffer through all levels, so nested values need no temporary strings.
void QuorvaneScoreJSONValue::write(QByteArray &out) const
{
    std::visit(
        [&out](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append("null");
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(value ? "true" : "false");
            } else if constexpr (std::is_same_v<T, ExactDecimal>) {
                // Uses the decimal's own text, with no detour through a double that could alter
                // digits.
                out.append(value.text());
            } else if constexpr (std::is_same_v<T, QString>) {
                writeString(out, value);
            } else if constexpr (std::is_same_v<T, std::vector<QuorvaneScoreJSONValue>>) {
                out.append('[');
                for (std::size_t index = 0; index < value.size(); ++index) {
                    // The comma goes before every element but the first, so an empty array becomes
                    // [].
                    if (index > 0)
                        out.append(',');
                    value[index].write(out);
                }
                out.append(']');
            } else {
                out.append('{');
                for (std::size_t index = 0; index < value.size(); ++index) {
                    if (index > 0)
                        out.append(',');
                    writeString(out, value[index].key);
                    out.append(':');
                    value[index].value.write(out);
                }
                out.append('}');
            }
        },
        m_value);
}

bool operator==(const QuorvaneScoreJSONValue &a, const QuorvaneScoreJSONValue &b)
{
    using Members = std::vector<QuorvaneScoreJSONValue::Member>;
    const auto *left = std::get_if<Members>(&a.m_value);
    const auto *right = std::get_if<Members>(&b.m_value);
    // Unless both sides are objects, the variant comparison decides: different kinds are unequal,
    // and arrays compare element by element in order, coming back here for each pair.
    if (!left || !right)
        return a.m_value == b.m_value;
    if (left->size() != right->size())
        return false;
    // Objects are compared by key, so member order does not count: {"a":1,"b":2} equals
    // {"b":2,"a":1}. The hash holds pointers into `b` and avoids searching its whole list for each
    // member.
    QHash<QString, const QuorvaneScoreJSONValue *> rightByKey;
    rightByKey.reserve(static_cast<qsizetype>(right->size()));
    for (const auto &member : *right)
        rightByKey.insert(member.key, &member.value);
    for (const auto &member : *left) {
        // value() gives a null pointer for a key the right side lacks, which makes the objects
        // unequal.
        const auto *other = rightByKey.value(member.key);
        if (!other || !(member.value == *other))
            return false;
    }
    return rightByKey.size() == static_cast<qsizetype>(left->size());
}

} // namespace quorvane
