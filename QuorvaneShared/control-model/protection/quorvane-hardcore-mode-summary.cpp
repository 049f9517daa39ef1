/*
 * Composes the confirmation for enabling hardcore mode as a title and a sentence cut into plain
 * and highlighted fragments. `make` first words the hardened actions, then lets the override
 * method choose the sentence around them. The two detail functions join the same fragments in
 * order, once as plain text and once as styled text, so both carry the same wording.
 */
#include "quorvane-hardcore-mode-summary.h"

#include "quorvane-partner-code-copy.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qint64 fallbackWaitMinutes = 10;

// Falls back to 10 minutes when there are no settings or they hold no timed session. A stored wait
// below 1 is raised to 1, so the phrase never reads as zero or negative, and exactly 1 takes the
// singular "minute".
QString waitPhrase(const std::optional<QuorvaneOverrideSettings> &settings)
{
    const auto *timed = settings ? settings->timedSessionSettings() : nullptr;
    const qint64 minutes = timed ? std::max<qint64>(timed->waitMinutes, 1) : fallbackWaitMinutes;
    return QString::number(minutes) + u' ' + (minutes == 1 ? u"minute"_s : u"minutes"_s);
}

} // namespace

QuorvaneHardcoreModeSummary QuorvaneHardcoreModeSummary::make(const QuorvaneHardcoreMode &mode,
    QuorvaneOverrideMethod method, const std::optional<QuorvaneOverrideSettings> &settings,
    QuorvaneControlHardcoreModePlatform platform, const std::optional<QString> &partnerDisplayName)
{
    const QString blocked = blockedActionsPhrase(mode, platform);
    QuorvaneHardcoreModeSummary summary {.title = u"You're enabling Hardcore mode"_s, .detailFragments = {}};
    // Fragments are joined without a separator, so each one carries its own spaces and
    // punctuation. Dropping the space at the end of "To " would run it into the highlighted
    // action.
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        summary.detailFragments = {{u"To "_s, false}, {blocked, true},
            {u", ask "_s + QuorvanePartnerCodeCopy::partnerName(partnerDisplayName) + u" for their 6-digit code."_s,
                false}};
        break;
    case QuorvaneOverrideMethod::LongWait:
        summary.detailFragments
            = {{u"To "_s, false}, {blocked, true}, {u", you'll need to wait "_s + waitPhrase(settings) + u'.', false}};
        break;
    case QuorvaneOverrideMethod::MindfulPause:
        summary.detailFragments = {{u"This Override cannot disable Hardcore mode, so you won't be able to "_s, false},
            {blocked, true}, {u"."_s, false}};
        break;
    // The highlight starts at "won't be able to" here, not only at the actions. Both the 24 hours
    // and the 10-minute wait are fixed text: neither `settings` nor `fallbackWaitMinutes` changes
    // them.
    case QuorvaneOverrideMethod::NoWayOut:
        summary.detailFragments = {{u"You "_s, false}, {u"won't be able to "_s + blocked, true},
            {u" for the next 24 hours. After that, authorization requires a 10-minute wait."_s, false}};
        break;
    }
    return summary;
}

QString QuorvaneHardcoreModeSummary::blockedActionsPhrase(
    const QuorvaneHardcoreMode &mode, QuorvaneControlHardcoreModePlatform platform)
{
    QStringList parts;
    if (mode.hardenEditing)
        parts.append(u"edit or delete this control"_s);
    // The other platform's flag is ignored even when it is set: on iOS a mode with `hardenEditing`
    // and `hardenQuitting` names only editing and deleting. With `hardenUninstall` as well, the
    // result is "edit or delete this control or uninstall any app or sign out".
    switch (platform) {
    case QuorvaneControlHardcoreModePlatform::MacOS:
        if (mode.hardenQuitting)
            parts.append(u"quit Quorvane, sign out, turn off browser blocking, or pause monitoring"_s);
        break;
    case QuorvaneControlHardcoreModePlatform::IOS:
        if (mode.hardenUninstall)
            parts.append(u"uninstall any app or sign out"_s);
        break;
    }
    return parts.join(u" or "_s);
}

QString QuorvaneHardcoreModeSummary::detailText() const
{
    QString text;
    for (const auto &fragment : detailFragments)
        text += fragment.text;
    return text;
}

QString QuorvaneHardcoreModeSummary::attributedDetail() const
{
    QString styled;
    for (const auto &fragment : detailFragments) {
        // Each run is escaped before the bold tags go around it; escaping the joined string
        // instead would turn those tags into visible text.
        const QString escaped = fragment.text.toHtmlEscaped();
        styled += fragment.isHighlighted ? u"<b>"_s + escaped + u"</b>"_s : escaped;
    }
    return styled;
}

} // namespace quorvane
