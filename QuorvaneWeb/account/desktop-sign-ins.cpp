/*
 * Carries a browser sign-in through one database row. start inserts it as pending, complete marks
 * it completed with the page's outcome, and redeem reads and deletes it; decline deletes it early.
 * Callers hold the plain state while the row holds its digest, so pending and redeem go through
 * find, which hashes the state again and hides expired rows.
 */
#include "desktop-sign-ins.h"

#include "foundation/json-coding.h"
#include "web-api/web-secure-random.h"
#include "web-api/web-service-refusal.h"

using namespace Qt::StringLiterals;

namespace quorvane::DesktopSignIns {

namespace {

// find reads these columns by position, 0 to 8, so a column added or moved here must change its
// indexes too.
constexpr std::string_view selectColumns = "SELECT state_digest, provider, operation, requester_id, status, "
                                           "account_id, chosen_provider, is_new_account, expires_at "
                                           "FROM desktop_sign_ins WHERE state_digest = ?1";

// Malformed, unknown and expired states all give an empty result, so callers cannot tell them
// apart.
std::optional<DesktopSignIn> find(WebServiceDatabase &database, const QString &state, Date now)
{
    if (!WebSecureRandom::isToken(state))
        return std::nullopt;
    auto row = database.query(selectColumns, WebSecureRandom::digest(state));
    if (!row.step())
        return std::nullopt;
    DesktopSignIn signIn;
    signIn.stateDigest = row.text(0);
    signIn.provider = fromRawValue<QuorvaneAccountProvider>(row.text(1)).value_or(QuorvaneAccountProvider::Apple);
    signIn.operation
        = fromRawValue<QuorvaneDesktopAuthOperation>(row.text(2)).value_or(QuorvaneDesktopAuthOperation::SignIn);
    signIn.requesterID = row.optionalText(3);
    signIn.status = row.text(4) == u"completed"_s ? DesktopSignIn::Status::Completed : DesktopSignIn::Status::Pending;
    signIn.accountID = row.optionalText(5);
    // Stays empty for a NULL or unrecognised value, and redeem then refuses the row.
    if (const auto chosen = row.optionalText(6))
        signIn.chosenProvider = fromRawValue<QuorvaneAccountProvider>(*chosen);
    signIn.isNewAccount = row.integer(7) != 0;
    signIn.expiresAt = row.date(8);
    // The expiry moment itself counts as expired: a sign-in started at 12:00:00 with the
    // 600-second lifetime is gone at 12:10:00, the same boundary start uses when it deletes.
    if (signIn.expiresAt.secondsSince(now) <= 0)
        return std::nullopt;
    return signIn;
}

void remove(WebServiceDatabase &database, const QString &stateDigest)
{
    database.query("DELETE FROM desktop_sign_ins WHERE state_digest = ?1", stateDigest).run();
}

} // namespace

QString start(WebServiceDatabase &database, QuorvaneAccountProvider provider, QuorvaneDesktopAuthOperation operation,
    std::optional<QString> requesterID, Date now)
{
    database.query("DELETE FROM desktop_sign_ins WHERE expires_at <= ?1", now).run();
    const QString state = WebSecureRandom::token();
    database
        .query("INSERT INTO desktop_sign_ins (state_digest, provider, operation, requester_id, status, expires_at) "
               "VALUES (?1, ?2, ?3, ?4, 'pending', ?5)",
            WebSecureRandom::digest(state), rawValue(provider), rawValue(operation), requesterID,
            now.addingSeconds(lifetime))
        .run();
    return state;
}

std::optional<DesktopSignIn> pending(WebServiceDatabase &database, const QString &state, Date now)
{
    std::optional<DesktopSignIn> signIn = find(database, state, now);
    if (!signIn || signIn->status != DesktopSignIn::Status::Pending)
        return std::nullopt;
    return signIn;
}

void complete(WebServiceDatabase &database, const DesktopSignIn &signIn, const QString &accountID,
    QuorvaneAccountProvider chosenProvider, bool isNewAccount)
{
    // The status test lets only the first completion count; a later one matches no row and leaves
    // the recorded account as it was.
    database
        .query("UPDATE desktop_sign_ins SET status = 'completed', account_id = ?2, chosen_provider = ?3, "
               "is_new_account = ?4 WHERE state_digest = ?1 AND status = 'pending'",
            signIn.stateDigest, accountID, rawValue(chosenProvider), qint64 {isNewAccount ? 1 : 0})
        .run();
}

void decline(WebServiceDatabase &database, const DesktopSignIn &signIn)
{
    remove(database, signIn.stateDigest);
}

DesktopSignIn redeem(WebServiceDatabase &database, const QString &state, Date now)
{
    std::optional<DesktopSignIn> signIn = find(database, state, now);
    // A refusal deletes nothing, so a pending sign-in redeemed too early can still be completed
    // and redeemed. Past this test the caller may read accountID and chosenProvider without
    // checking them.
    if (!signIn || signIn->status != DesktopSignIn::Status::Completed || !signIn->accountID || !signIn->chosenProvider)
        throw WebServiceRefusal(
            400, u"invalid_state"_s, u"the sign-in is unknown, unfinished, expired or already used"_s);
    // Single use: the state is gone before the session exists.
    remove(database, signIn->stateDigest);
    return *signIn;
}

} // namespace quorvane::DesktopSignIns
