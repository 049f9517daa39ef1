#pragma once

#include "focus-runtime-fixture.h"

#include "composer-steps/model/control-draft-model.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include <QSignalSpy>

namespace quorvane::testing_support {

/// The step editors over a real runtime on a temporary home, with virtual time.
class ComposerStepsFixture : public FocusRuntimeFixture {
protected:
    void SetUp() override { signIn(QStringLiteral("user-a")); }

    /// A stored control made through the runtime, as the composer would have made it.
    Control storeControl(const QString &sites, QuorvaneHardcoreMode hardcore = {})
    {
        ControlDraft draft = ControlDraft::initDefault();
        draft.siteInput = sites;
        draft.hardcoreMode = hardcore;
        draft.applyDefaults();
        return runtime().controlEditing().saveControl(draft, std::nullopt);
    }

    [[nodiscard]] std::optional<Control> storedControl(const QUuid &id)
    {
        for (const Control &control : runtime().controls()) {
            if (control.id == id)
                return control;
        }
        return std::nullopt;
    }
};

/// The domains of `sites`, in order.
inline QStringList domainsOf(const QList<WebsiteTarget> &sites)
{
    QStringList domains;
    for (const WebsiteTarget &site : sites)
        domains.append(site.domain);
    return domains;
}

} // namespace quorvane::testing_support
