#pragma once

#include "foundation/json-forward.h"
#include "foundation/raw-value-enum.h"

#include <QString>

#include <optional>

namespace quorvane {

/// A short fact or quotation shown during the facts-and-quotes friction.
struct QuorvaneReflectionPrompt {
    enum class Kind { Fact, Quote };

    QString id;
    Kind kind = Kind::Fact;
    /// The fact, or the quotation itself.
    QString text;
    /// Who said it.
    std::optional<QString> attribution;
    /// Where it comes from.
    std::optional<QString> source;

    friend bool operator==(const QuorvaneReflectionPrompt &, const QuorvaneReflectionPrompt &) = default;
};

template <> struct RawValueTable<QuorvaneReflectionPrompt::Kind> {
    static constexpr std::array entries {std::pair {QuorvaneReflectionPrompt::Kind::Fact, std::u16string_view(u"fact")},
        std::pair {QuorvaneReflectionPrompt::Kind::Quote, std::u16string_view(u"quote")}};
};

/// {"id", "kind", "text"} required; "attribution" and "source" left out when absent. Other keys are ignored on
/// reading.
void to_json(Json &json, const QuorvaneReflectionPrompt &prompt);
void from_json(const Json &json, QuorvaneReflectionPrompt &prompt);

} // namespace quorvane
