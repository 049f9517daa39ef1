#pragma once

#include "foundation/raw-value-enum.h"

#include <QList>

namespace quorvane {

/// The app a piece of data or an option belongs to. This application always speaks for `Macos`.
enum class QuorvanePlatform { Ios, Macos };

/// Where an option of the control composer is offered.
enum class QuorvanePlatformAvailability { Ios, Macos, Both, None };

template <>
struct RawValueTable<QuorvanePlatform> {
    static constexpr std::array entries{std::pair{QuorvanePlatform::Ios, std::u16string_view(u"ios")},
                                        std::pair{QuorvanePlatform::Macos, std::u16string_view(u"macos")}};
};

template <>
struct RawValueTable<QuorvanePlatformAvailability> {
    static constexpr std::array entries{
        std::pair{QuorvanePlatformAvailability::Ios, std::u16string_view(u"ios")},
        std::pair{QuorvanePlatformAvailability::Macos, std::u16string_view(u"macos")},
        std::pair{QuorvanePlatformAvailability::Both, std::u16string_view(u"both")},
        std::pair{QuorvanePlatformAvailability::None, std::u16string_view(u"none")}};
};

[[nodiscard]] constexpr bool includes(QuorvanePlatformAvailability availability, QuorvanePlatform platform)
{
    switch (availability) {
    case QuorvanePlatformAvailability::Ios:
        return platform == QuorvanePlatform::Ios;
    case QuorvanePlatformAvailability::Macos:
        return platform == QuorvanePlatform::Macos;
    case QuorvanePlatformAvailability::Both:
        return true;
    case QuorvanePlatformAvailability::None:
        return false;
    }
    return false;
}

/// A platform-scoped option is an enumeration with an `availability(option)` overload found by ADL.
template <class Option>
concept QuorvanePlatformScopedOption = requires(Option option) {
    { availability(option) } -> std::same_as<QuorvanePlatformAvailability>;
};

template <QuorvanePlatformScopedOption Option>
[[nodiscard]] constexpr bool isAvailable(Option option, QuorvanePlatform platform)
{
    return includes(availability(option), platform);
}

/// The options available on `platform`, in the order given.
template <QuorvanePlatformScopedOption Option>
[[nodiscard]] QList<Option> availableOptions(const QList<Option> &options, QuorvanePlatform platform)
{
    QList<Option> available;
    for (const Option option : options) {
        if (isAvailable(option, platform))
            available.append(option);
    }
    return available;
}

} // namespace quorvane
