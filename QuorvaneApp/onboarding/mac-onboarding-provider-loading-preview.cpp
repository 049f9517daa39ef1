/*
 * Supplies fixed sample data for showing the sign-in buttons mid-load, with no session behind it.
 * Each call to columns() builds a light and a dark column afresh from the helpers below, and each
 * column carries its own colours and both buttons. The flag given to the constructor plays no part
 * in that.
 */
#include "onboarding/mac-onboarding-provider-loading-preview.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

AccountProviderChoice loadingButton(bool isGoogle)
{
    return AccountProviderChoice {.title = isGoogle ? u"Continue with Google"_s : u"Continue with Apple"_s,
        .provider = isGoogle ? u"google"_s : u"apple"_s,
        .symbol = isGoogle ? u"google.logo"_s : u"apple.logo"_s,
        .isPrimary = isGoogle,
        .isLoading = true,
        .isDisabled = true,
        // Google was used last.
        .showsLastUsedBadge = isGoogle};
}

MacOnboardingProviderLoadingColumn column(bool isDark)
{
    // The translucent colours of a column are this ink at different alphas, for example black at
    // 0.08 for the light outline and white at 0.12 for the dark one.
    const QColor ink = isDark ? QColor(Qt::white) : QColor(Qt::black);
    return MacOnboardingProviderLoadingColumn {.title = isDark ? u"Dark mode"_s : u"Light mode"_s,
        .isDark = isDark,
        .look = MacOnboardingPalette::make(isDark, withAlpha(ink, isDark ? 0.88 : 0.85), withAlpha(ink, isDark ? 0.55 : 0.5)),
        .titleColor = withAlpha(ink, isDark ? 0.55 : 0.5),
        .fill = isDark ? QColor(31, 31, 33) : QColor(Qt::white),
        .outline = withAlpha(ink, isDark ? 0.12 : 0.08),
        .buttons = {loadingButton(true), loadingButton(false)}};
}

} // namespace

MacOnboardingProviderLoadingPreview::MacOnboardingProviderLoadingPreview(bool isDark, QObject *parent)
    : QObject(parent)
    , m_isDark(isDark)
{
}

QList<MacOnboardingProviderLoadingColumn> MacOnboardingProviderLoadingPreview::columns() const
{
    // Light comes first, so it is the first entry of the list.
    return {column(false), column(true)};
}

QColor MacOnboardingProviderLoadingPreview::background() const
{
    return m_isDark ? QColor(30, 30, 30) : QColor(236, 236, 236);
}

} // namespace quorvane
