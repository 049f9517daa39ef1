#pragma once

#include "foundation/json-coding.h"

namespace quorvane {

/// The body of a POST that carries no data of its own: the empty JSON object.
struct EmptyBody {
    friend bool operator==(const EmptyBody &, const EmptyBody &) = default;
};

inline void to_json(Json &json, const EmptyBody &)
{
    json = Json::object();
}

inline void from_json(const Json &json, EmptyBody &)
{
    requireObject(json);
}

} // namespace quorvane
