#pragma once

#include "foundation/error.h"
#include "foundation/raw-value-enum.h"

#include <QStringList>

#include <optional>

namespace quorvane {

/// The scripted end-to-end runs a launch argument can ask for. This app refuses every one of them: asking for the
/// scenario of a launch either answers none or stops the process before it has touched any stored data.
struct E2EScenario {
    enum class Case {
        CiAccountSwitchPreserve,
        CiAccountDelete,
        CiAccountSessionRecovery,
        CiHardenSignOut,
        CiSocialConnectionManage,
        CiControlChallengeShareImport,
        CiControlMigrateLegacy,
        CiDailyRecapComplete,
        CiControlCreateFree,
        CiControlEditFree,
        CiControlSaveRecovery,
        CiControlDeleteFree,
        CiControlRestart,
        CiControlQuickAddUnverified,
        CiOnboardingComplete,
        CiSocialPartnerView,
        CiSocialLeaderboardRecovery,
        CiActivityReportRender,
        CiHardenEditPartnerCode,
        CiHardenEditNoWayOut,
        CiHardenQuitPartnerCode,
        PermissionPreflight,
        StrictBlocked,
        OneMinuteSession,
        SessionStartRecovery,
        SessionCancellation,
        OverrideUse,
        ReportRendering,
        PostRunSafe,
    };

    /// Launch arguments that name no scenario, or more than one.
    class ParseError final : public Error {
    public:
        enum class Case { MultipleValues, UnknownValue };

        [[nodiscard]] static ParseError multipleValues(QStringList values);
        [[nodiscard]] static ParseError unknownValue(QString value);

        [[nodiscard]] Case errorCase() const { return m_case; }
        [[nodiscard]] const QStringList &values() const { return m_values; }
        [[nodiscard]] QString code() const override;
        /// `unknownValue("nope")` or `multipleValues(["a", "b"])`.
        [[nodiscard]] QString message() const override;

        friend bool operator==(const ParseError &a, const ParseError &b)
        {
            return a.m_case == b.m_case && a.m_values == b.m_values;
        }

    private:
        ParseError(Case errorCase, QStringList values);

        Case m_case;
        QStringList m_values;
    };

    E2EScenario() = delete;

    /// The scenario the arguments (executable path first) ask for: one "--e2e-scenario=" value, or
    /// "--e2e-bootstrap" without any. Throws `ParseError` for an unknown value or several values.
    [[nodiscard]] static std::optional<Case> parse(const QStringList &arguments);
    /// None for a launch that asks for no scenario; any other launch stops here with a fatal-error line on the
    /// standard error stream.
    [[nodiscard]] static std::optional<Case> current(const QStringList &arguments);
};

template <> struct RawValueTable<E2EScenario::Case> {
    using Case = E2EScenario::Case;
    static constexpr std::array entries {
        std::pair {Case::CiAccountSwitchPreserve, std::u16string_view(u"ci-account-switch-preserve")},
        std::pair {Case::CiAccountDelete, std::u16string_view(u"ci-account-delete")},
        std::pair {Case::CiAccountSessionRecovery, std::u16string_view(u"ci-account-session-recovery")},
        std::pair {Case::CiHardenSignOut, std::u16string_view(u"ci-harden-sign-out")},
        std::pair {Case::CiSocialConnectionManage, std::u16string_view(u"ci-social-connection-manage")},
        std::pair {Case::CiControlChallengeShareImport, std::u16string_view(u"ci-control-challenge-share-import")},
        std::pair {Case::CiControlMigrateLegacy, std::u16string_view(u"ci-control-migrate-legacy")},
        std::pair {Case::CiDailyRecapComplete, std::u16string_view(u"ci-daily-recap-complete")},
        std::pair {Case::CiControlCreateFree, std::u16string_view(u"ci-control-create-free")},
        std::pair {Case::CiControlEditFree, std::u16string_view(u"ci-control-edit-free")},
        std::pair {Case::CiControlSaveRecovery, std::u16string_view(u"ci-control-save-recovery")},
        std::pair {Case::CiControlDeleteFree, std::u16string_view(u"ci-control-delete-free")},
        std::pair {Case::CiControlRestart, std::u16string_view(u"ci-control-restart")},
        std::pair {Case::CiControlQuickAddUnverified, std::u16string_view(u"ci-control-quick-add-unverified")},
        std::pair {Case::CiOnboardingComplete, std::u16string_view(u"ci-onboarding-complete")},
        std::pair {Case::CiSocialPartnerView, std::u16string_view(u"ci-social-partner-view")},
        std::pair {Case::CiSocialLeaderboardRecovery, std::u16string_view(u"ci-social-leaderboard-recovery")},
        std::pair {Case::CiActivityReportRender, std::u16string_view(u"ci-activity-report-render")},
        std::pair {Case::CiHardenEditPartnerCode, std::u16string_view(u"ci-harden-edit-partner-code")},
        std::pair {Case::CiHardenEditNoWayOut, std::u16string_view(u"ci-harden-edit-no-way-out")},
        std::pair {Case::CiHardenQuitPartnerCode, std::u16string_view(u"ci-harden-quit-partner-code")},
        std::pair {Case::PermissionPreflight, std::u16string_view(u"permission-preflight")},
        std::pair {Case::StrictBlocked, std::u16string_view(u"strict-blocked")},
        std::pair {Case::OneMinuteSession, std::u16string_view(u"one-minute-session")},
        std::pair {Case::SessionStartRecovery, std::u16string_view(u"session-start-recovery")},
        std::pair {Case::SessionCancellation, std::u16string_view(u"session-cancellation")},
        std::pair {Case::OverrideUse, std::u16string_view(u"override-use")},
        std::pair {Case::ReportRendering, std::u16string_view(u"report-rendering")},
        std::pair {Case::PostRunSafe, std::u16string_view(u"post-run-safe")},
    };
};

} // namespace quorvane
