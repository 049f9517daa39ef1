#pragma once

namespace quorvane {

/// Shared timings of the daily recap pages: `…Seconds` are animation lengths, `…Milliseconds` pauses between reveal
/// stages.
namespace QuorvaneDailyRecapMotion {

/// With the curve (0.12, 0.82), (0.18, 1).
inline constexpr double streakFlameRiseSeconds = 0.68;
inline constexpr int streakFlameRisePauseMilliseconds = 440;
/// With the curve (0.18, 0.88), (0.24, 1).
inline constexpr double streakFlameSettleSeconds = 0.22;
inline constexpr int streakFlameSettlePauseMilliseconds = 120;
inline constexpr int streakRevealLeadMilliseconds = 1260;
inline constexpr int streakRevealStepMilliseconds = 280;
/// With the curve (0.23, 1), (0.32, 1).
inline constexpr double xpScoreTransferSeconds = 0.57;
inline constexpr double xpCountUpSeconds = 1.08;
inline constexpr int xpScoreTransferPauseMilliseconds = 135;
/// With the curve (0.23, 1), (0.32, 1).
inline constexpr double xpLandingSeconds = 0.54;
inline constexpr int xpLandingPauseMilliseconds = 135;

} // namespace QuorvaneDailyRecapMotion

} // namespace quorvane
