/*
 * Connects the signature pad to the composer's draft. The signature itself lives in the draft, so
 * reading and writing both go through the draft model, while the ink flag and the clear counter
 * are kept here. A draft change that touches the signature comes back as signatureChanged.
 */
#include "menu-bar-control-commit-signature-step.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlCommitSignatureStep::MenuBarControlCommitSignatureStep(ControlDraftModel *draft, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
{
    if (m_draft) {
        connect(m_draft, &ControlDraftModel::draftChanged, this, [this](const ControlDraft &previous) {
            // The draft reports every kind of edit, so comparing old and new keeps unrelated ones
            // from refreshing the pad.
            if (m_draft && previous.commitSignature != m_draft->draft().commitSignature)
                Q_EMIT signatureChanged();
        });
    }
}

std::optional<QuorvaneControlSignature> MenuBarControlCommitSignatureStep::signature() const
{
    return m_draft ? m_draft->draft().commitSignature : std::nullopt;
}

void MenuBarControlCommitSignatureStep::setSignature(const std::optional<QuorvaneControlSignature> &signature)
{
    assertMainThread();
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    draft.commitSignature = signature;
    m_draft->setDraft(draft);
}

void MenuBarControlCommitSignatureStep::setHasSignatureInk(bool hasInk)
{
    if (hasInk == m_hasSignatureInk)
        return;
    m_hasSignatureInk = hasInk;
    Q_EMIT hasSignatureInkChanged();
}

QString MenuBarControlCommitSignatureStep::accessibleName() const
{
    return isSigned() ? u"Signature complete"_s : u"Signature field"_s;
}

QString MenuBarControlCommitSignatureStep::accessibleHint()
{
    return u"Draw your signature to enable the commit button."_s;
}

QString MenuBarControlCommitSignatureStep::placeholder()
{
    return u"Sign your name using your cursor"_s;
}

QString MenuBarControlCommitSignatureStep::note()
{
    return u"Your signature will never leave your device."_s;
}

QString MenuBarControlCommitSignatureStep::clearAccessibleName()
{
    return u"Clear signature"_s;
}

void MenuBarControlCommitSignatureStep::clearSignature()
{
    assertMainThread();
    setHasSignatureInk(false);
    // Counting up gives each clear a new value (0, 1, 2), so a second clear is noticed even if
    // nothing was signed in between.
    ++m_clearGeneration;
    Q_EMIT clearGenerationChanged();
    // Without a draft this does nothing, but the ink flag and counter are already reset.
    setSignature(std::nullopt);
}

} // namespace quorvane
