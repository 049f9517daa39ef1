#pragma once

#include "exact-decimal.h"

#include "foundation/json-forward.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

/// Any JSON value, held so that it can be written back as it was read: numbers keep their digits and object members
/// their order. Holds stored entries that cannot be used as typed values.
class QuorvaneScoreJSONValue {
public:
    enum class Kind { Object, Array, String, Number, Bool, Null };
    struct Member;

    /// Deeper nesting is refused when reading, so that writing and comparing never exhaust the stack.
    static constexpr int maximumDepth = 512;

    /// Null.
    QuorvaneScoreJSONValue() = default;
    [[nodiscard]] static QuorvaneScoreJSONValue object(std::vector<Member> members);
    [[nodiscard]] static QuorvaneScoreJSONValue array(std::vector<QuorvaneScoreJSONValue> elements);
    [[nodiscard]] static QuorvaneScoreJSONValue string(QString text);
    [[nodiscard]] static QuorvaneScoreJSONValue number(ExactDecimal number);
    [[nodiscard]] static QuorvaneScoreJSONValue boolean(bool value);

    /// Reads one JSON document with every number's own digits. Throws `DecodingError` (malformed) for text that is
    /// not JSON, nests too deeply, or holds a number beyond the double range.
    [[nodiscard]] static QuorvaneScoreJSONValue parse(std::string_view text);
    /// From an already parsed document, whose non-integer numbers have lost their written digits.
    [[nodiscard]] static QuorvaneScoreJSONValue fromJson(const Json &json);

    [[nodiscard]] Kind kind() const;
    /// The member named `key` of an object; null when this is not an object or has no such member.
    [[nodiscard]] const QuorvaneScoreJSONValue *member(std::string_view key) const;
    /// The elements of an array; null when this is not an array.
    [[nodiscard]] const std::vector<QuorvaneScoreJSONValue> *elements() const;

    /// For typed decoding; numbers become integers where they fit, else doubles.
    [[nodiscard]] Json toJson() const;
    /// Compact JSON with nothing between tokens, strings escaped as the JSON writer escapes them, numbers as written.
    [[nodiscard]] QByteArray compactText() const;

    /// Objects compare without regard to member order; numbers by decimal value.
    friend bool operator==(const QuorvaneScoreJSONValue &a, const QuorvaneScoreJSONValue &b);

private:
    void write(QByteArray &out) const;

    std::variant<std::monostate, bool, ExactDecimal, QString, std::vector<QuorvaneScoreJSONValue>, std::vector<Member>>
        m_value;
};

struct QuorvaneScoreJSONValue::Member {
    QString key;
    QuorvaneScoreJSONValue value;

    friend bool operator==(const Member &, const Member &) = default;
};

} // namespace quorvane
