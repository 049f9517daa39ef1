#pragma once

#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>

namespace quorvane {

/// Which peer of a full loopback server gives up its place to a newcomer: the one that has waited longest for its
/// request, whatever it has sent of it so far. Any local process can open connections and send a request as slowly as
/// it likes; judged by how much they sent, such peers keep a real client out for the whole of their deadlines, while
/// judged by age every newcomer outlasts them. A peer whose request is being answered is never chosen.
///
/// `waitingSince(peer)` gives when the peer began waiting, as any ordered value, or none while it is being answered.
/// Among peers that began at the same moment the first in `peers` is chosen. Returns the end of `peers` when every
/// peer is being answered.
template <std::ranges::forward_range Peers, class WaitingSince>
[[nodiscard]] std::ranges::iterator_t<Peers> longestWaitingPeer(Peers &peers, WaitingSince waitingSince)
{
    using Since = std::remove_cvref_t<decltype(*waitingSince(*std::ranges::begin(peers)))>;
    auto chosen = std::ranges::end(peers);
    std::optional<Since> chosenSince;
    for (auto peer = std::ranges::begin(peers); peer != std::ranges::end(peers); ++peer) {
        const auto since = waitingSince(*peer);
        if (since && (!chosenSince || *since < *chosenSince)) {
            chosen = peer;
            chosenSince = *since;
        }
    }
    return chosen;
}

} // namespace quorvane
