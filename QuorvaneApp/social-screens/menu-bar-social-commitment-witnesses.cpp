/*
 * Builds the witness list in one pass, with the partner placed first so that the limit can never
 * push them out.
 */
#include "menu-bar-social-commitment-witnesses.h"

namespace quorvane {

namespace {

constexpr qsizetype witnessLimit = 3;

} // namespace

QList<QuorvaneSocialProfile> commitmentWitnesses(const QuorvaneSocialDashboard *dashboard)
{
    QList<QuorvaneSocialProfile> witnesses;
    if (!dashboard)
        return witnesses;
    if (dashboard->accountabilityPartner)
        witnesses.append(*dashboard->accountabilityPartner);
    for (const QuorvaneSocialConnection &connection : dashboard->connections) {
        if (witnesses.size() >= witnessLimit)
            break;
        if (connection.status == QuorvaneSocialConnectionStatus::Hidden)
            continue;
        // The partner may also be a connection. With partner A and connections A, B (hidden), C,
        // D, E the result is A, C, D.
        const bool isListed = std::any_of(witnesses.cbegin(), witnesses.cend(),
            [&](const QuorvaneSocialProfile &witness) { return witness.id == connection.profile.id; });
        if (!isListed)
            witnesses.append(connection.profile);
    }
    return witnesses;
}

} // namespace quorvane
