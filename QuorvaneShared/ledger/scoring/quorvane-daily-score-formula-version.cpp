/*
 * Splits a formula version into its generation, which selects the scoring rules, and its platform.
 * Both switches list every version without a default, so a new version needs a case in each.
 */
#include "quorvane-daily-score-formula-version.h"

namespace quorvane {

int generation(QuorvaneDailyScoreFormulaVersion version)
{
    switch (version) {
    case QuorvaneDailyScoreFormulaVersion::IosV1:
    case QuorvaneDailyScoreFormulaVersion::MacOSV1:
        return 1;
    case QuorvaneDailyScoreFormulaVersion::IosV2:
    case QuorvaneDailyScoreFormulaVersion::MacOSV2:
        return 2;
    case QuorvaneDailyScoreFormulaVersion::IosV3:
    case QuorvaneDailyScoreFormulaVersion::MacOSV3:
        return 3;
    }
    // Only a value outside the enumerators gets here, which is undefined behaviour in a release
    // build; versions must be checked before they become this enum.
    Q_UNREACHABLE();
}

bool isMacOS(QuorvaneDailyScoreFormulaVersion version)
{
    switch (version) {
    case QuorvaneDailyScoreFormulaVersion::IosV1:
    case QuorvaneDailyScoreFormulaVersion::IosV2:
    case QuorvaneDailyScoreFormulaVersion::IosV3:
        return false;
    case QuorvaneDailyScoreFormulaVersion::MacOSV1:
    case QuorvaneDailyScoreFormulaVersion::MacOSV2:
    case QuorvaneDailyScoreFormulaVersion::MacOSV3:
        return true;
    }
    Q_UNREACHABLE();
}

QuorvanePlatform platform(QuorvaneDailyScoreFormulaVersion version)
{
    return isMacOS(version) ? QuorvanePlatform::Macos : QuorvanePlatform::Ios;
}

} // namespace quorvane
