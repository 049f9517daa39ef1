#pragma once

#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "challenges/quorvane-control-challenge-preview.h"
#include "control-model/record/control.h"
#include "control-model/record/website-target.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <memory>

namespace quorvane {

/// The content preview launches show: sample controls, the usage from which their day records are made, and the
/// browsers of the onboarding preview. The social samples sit beside them, in preview-social-sample-data.h.
///
/// The `make…` functions are pure: their dates are taken relative to `now`. The accessors without it build their
/// value once per process, at the moment of first use, and keep it.
namespace PreviewSampleData {

/// The outside sites the samples limit, one per role.
struct Sites {
    WebsiteTarget photoSharing;
    WebsiteTarget video;
    WebsiteTarget discussionForum;
    WebsiteTarget shortVideo;
    WebsiteTarget microblogging;
    WebsiteTarget technologyNews;
    WebsiteTarget professionalNetwork;
    WebsiteTarget secondMicroblogging;
    /// On the reserved example top-level domain.
    WebsiteTarget offline;
    /// On the reserved example domain.
    WebsiteTarget example;
};
[[nodiscard]] const Sites &sites();

[[nodiscard]] QUuid everydayFocusID();
[[nodiscard]] QUuid socialBalanceID();
[[nodiscard]] QUuid workdayFocusID();
[[nodiscard]] QUuid morningNewsID();

[[nodiscard]] Control makeEverydayFocus(Date now);
[[nodiscard]] Control makeSocialBalance(Date now);
[[nodiscard]] Control makeWorkdayFocus(Date now);
[[nodiscard]] Control makeMorningNews(Date now);
/// Three one-hour controls that have already run out.
[[nodiscard]] QList<Control> makeControlStatusControls(Date now);

[[nodiscard]] const Control &everydayFocusSample();
[[nodiscard]] const Control &socialBalanceSample();
[[nodiscard]] const Control &workdayFocusSample();
[[nodiscard]] const Control &morningNewsSample();

/// The challenge of the challenge tray's preview: "Workday focus" shared by the signed-in sample user, as the web
/// API would describe it.
[[nodiscard]] QuorvaneControlChallengePreview makeControlChallengePreview(const Control &control, const Calendar &calendar);
/// `makeControlChallengePreview` of `workdayFocusSample`, shared as trays share a challenge.
[[nodiscard]] std::shared_ptr<const QuorvaneControlChallengePreview> controlChallengePreviewSample();

/// The five browsers of the onboarding setup preview, in browser order.
[[nodiscard]] QList<BrowserInstrumentSurface> makeOnboardingPreviewBrowserSurfaces();

/// The usage of a sample control on `dayOffset` (-8 ... 0, today being 0).
[[nodiscard]] qint64 sampleTrackedSeconds(const QUuid &controlID, int dayOffset);
/// `daySeconds` shared among the control's sites, keyed by domain.
[[nodiscard]] QMap<QString, qint64> sampleSiteTrackedSeconds(const Control &control, qint64 daySeconds, int dayOffset);

} // namespace PreviewSampleData

} // namespace quorvane
