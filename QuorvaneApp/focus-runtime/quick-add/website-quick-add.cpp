/*
 * Checks typed website domains and merges them into a copy of a stored control. A domain is split
 * at its dots, and each label is judged by user-perceived characters instead of UTF-16 units. The
 * merge finds the control, checks all targets, and only then appends the new ones, so a throw
 * leaves no partial result. The caller's list is not modified, and keeping the returned control is
 * up to the caller.
 */
#include "website-quick-add.h"

#include "focus-runtime/model/control-site-match.h"
#include "focus-runtime/quick-add/mac-quick-add-error.h"

#include "control-model/draft/control-validation-error.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quorvane::WebsiteQuickAdd {

namespace {

constexpr qsizetype maximumLabelLength = 63;

/// User-perceived characters, so that a letter written with a combining accent counts once and as a letter.
QStringList characters(QStringView label)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label.toString());
    qsizetype start = 0;
    // The finder returns -1 once past the last boundary, so an empty label yields an empty list.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(label.sliced(start, end - start).toString());
        start = end;
    }
    return result;
}

bool isLetterOrNumber(const QString &character)
{
    const QList<uint> codePoints = character.toUcs4();
    // Only the first code point decides: "e" followed by a combining accent passes because of the
    // "e".
    return !codePoints.isEmpty() && QChar::isLetterOrNumber(static_cast<char32_t>(codePoints.first()));
}

bool isValidLabel(QStringView label)
{
    const QStringList parts = characters(label);
    if (parts.isEmpty() || parts.size() > maximumLabelLength)
        return false;
    if (parts.first() == u"-" || parts.last() == u"-")
        return false;
    return std::all_of(parts.begin(), parts.end(),
        [](const QString &character) { return character == u"-" || isLetterOrNumber(character); });
}

} // namespace

bool isValidWebsiteDomain(QStringView domain)
{
    const QList<QStringView> labels = domain.split(u'.');
    // Splitting keeps empty parts, so "example." ends in a label of 0 characters and fails here,
    // as does "localhost" with its single label.
    if (labels.size() < 2 || characters(labels.last()).size() < 2)
        return false;
    return std::all_of(labels.begin(), labels.end(), [](QStringView label) { return isValidLabel(label); });
}

Control controlAddingWebsites(
    const QList<Control> &controls, const QUuid &controlID, const QList<WebsiteTarget> &targets)
{
    const auto stored = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == controlID; });
    if (stored == controls.end())
        throw ControlValidationError(ControlValidationError::Case::MissingStoredControl);
    for (const WebsiteTarget &target : targets) {
        if (!isValidWebsiteDomain(target.domain) || ControlSiteMatch::isProductWebsiteDomain(target.domain))
            throw MacQuickAddError(MacQuickAddError::Case::InvalidWebsite);
    }

    Control updated = *stored;
    QSet<QString> domains;
    for (const WebsiteTarget &site : std::as_const(updated.sites))
        domains.insert(site.domain);
    for (const WebsiteTarget &target : targets) {
        if (domains.contains(target.domain))
            continue;
        // Recording each addition catches repeats within the input: with a.com stored, the input
        // b.com, a.com, b.com appends b.com once.
        domains.insert(target.domain);
        updated.sites.append(target);
    }
    return updated;
}

} // namespace quorvane::WebsiteQuickAdd
