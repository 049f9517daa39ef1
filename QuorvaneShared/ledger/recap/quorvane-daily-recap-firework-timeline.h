#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/raw-value-enum.h"
#include "foundation/scheduler.h"

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>

namespace quorvane {

/// The timing script of the fireworks that celebrate new XP on the daily recap. The view turns each phase into its
/// own state; this plays the phases at their moments.
class QuorvaneDailyRecapFireworkTimeline final {
public:
    QuorvaneDailyRecapFireworkTimeline() = delete;

    enum class Phase { Reset, CycleStarted, SparksExpanded, CoreHidden, SparksRetracted, EffectFaded };

    struct Step {
        Phase phase;
        /// Seconds after the previous step.
        double delayBeforeSeconds;

        friend constexpr bool operator==(const Step &, const Step &) = default;
    };

    /// A cubic Bézier timing curve from (0, 0) to (1, 1) and the animation's length in seconds.
    struct CubicBezierTiming {
        double controlPoint1X;
        double controlPoint1Y;
        double controlPoint2X;
        double controlPoint2Y;
        double duration;

        friend constexpr bool operator==(const CubicBezierTiming &, const CubicBezierTiming &) = default;
    };

    /// Delay of the second ease-out animation of a cycle's start.
    static constexpr double launchFollowUpDelaySeconds = 0.1;
    /// Delay of the spring that reveals the core when a cycle starts.
    static constexpr double coreRevealDelaySeconds = 0.3;
    /// Ease-out length of hiding the core.
    static constexpr double coreHideDurationSeconds = 0.18;
    /// Response of the core's reveal spring, whose damping fraction is 1.
    static constexpr double coreRevealSpringResponseSeconds = 0.5;
    /// Linear length of the fade.
    static constexpr double fadeDurationSeconds = 0.5;
    static constexpr CubicBezierTiming sparkExpandTiming {0.23, 1.0, 0.32, 1.0, 0.22};
    static constexpr CubicBezierTiming sparkRetractTiming {0.77, 0.0, 0.175, 1.0, 0.18};
    /// The wait after a cycle's last step, before the pause between cycles.
    static constexpr double cycleTailSeconds = 0.5;

    /// One cycle: 1.6 s of steps, then `cycleTailSeconds`.
    static constexpr std::array<Step, 5> steps {{{Phase::CycleStarted, 0.0}, {Phase::SparksExpanded, 0.5},
        {Phase::CoreHidden, 0.1}, {Phase::SparksRetracted, 0.1}, {Phase::EffectFaded, 0.9}}};

    /// Applies `Reset`; then, when `isActive`, waits `initialDelay` seconds and plays cycles `cycleDelay` seconds
    /// apart until `token` is cancelled. Runs on the main thread, where `apply` is called; `scheduler` must outlive
    /// the task. Never throws: a cancelled wait ends the loop without applying another phase.
    [[nodiscard]] static QCoro::Task<> run(bool isActive, std::function<void(Phase)> apply, TimeInterval initialDelay,
        TimeInterval cycleDelay, Scheduler *scheduler, CancellationToken token);
    /// Plays one cycle; false when `token` was cancelled on the way, and the loop must stop.
    [[nodiscard]] static QCoro::Task<bool> runCycle(
        std::function<void(Phase)> apply, Scheduler *scheduler, CancellationToken token);
};

/// Never stored; the raw values only name the phases.
template <> struct RawValueTable<QuorvaneDailyRecapFireworkTimeline::Phase> {
    using Phase = QuorvaneDailyRecapFireworkTimeline::Phase;
    static constexpr std::array entries {std::pair {Phase::Reset, std::u16string_view(u"reset")},
        std::pair {Phase::CycleStarted, std::u16string_view(u"cycleStarted")},
        std::pair {Phase::SparksExpanded, std::u16string_view(u"sparksExpanded")},
        std::pair {Phase::CoreHidden, std::u16string_view(u"coreHidden")},
        std::pair {Phase::SparksRetracted, std::u16string_view(u"sparksRetracted")},
        std::pair {Phase::EffectFaded, std::u16string_view(u"effectFaded")}};
};

} // namespace quorvane
