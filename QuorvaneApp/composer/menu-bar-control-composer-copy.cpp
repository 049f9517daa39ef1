/*
 * Returns the composer's fixed English wording, one literal per function, with no state and no
 * lookup behind it.
 */
#include "menu-bar-control-composer-copy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString MenuBarControlComposerCopy::discardTitle()
{
    return u"Discard changes?"_s;
}
QString MenuBarControlComposerCopy::discardMessage()
{
    return u"This clears your unsaved control changes."_s;
}
QString MenuBarControlComposerCopy::keepEditing()
{
    return u"Keep editing"_s;
}
QString MenuBarControlComposerCopy::discard()
{
    return u"Discard"_s;
}
QString MenuBarControlComposerCopy::deleteTitle()
{
    return u"Delete this control?"_s;
}
QString MenuBarControlComposerCopy::deleteMessage()
{
    return u"This permanently removes the control from this computer."_s;
}
// Names the control, unlike deleteButton(), which is the bare verb; the two are separate texts and
// change independently.
QString MenuBarControlComposerCopy::deleteControl()
{
    return u"Delete control"_s;
}
QString MenuBarControlComposerCopy::holdToDelete()
{
    return u"Hold to delete"_s;
}
QString MenuBarControlComposerCopy::dontDelete()
{
    // The apostrophe is the typographic one (U+2019), so a search or comparison using the plain
    // ASCII character will not match.
    return u"Don’t delete"_s;
}
QString MenuBarControlComposerCopy::deleteButton()
{
    return u"Delete"_s;
}
QString MenuBarControlComposerCopy::back()
{
    return u"Back"_s;
}
QString MenuBarControlComposerCopy::editSchedule()
{
    return u"Edit schedule"_s;
}
QString MenuBarControlComposerCopy::partnerInviteAlternative()
{
    // Opens with "Or" because it continues a choice already on screen, so it does not read well
    // alone.
    return u"Or go back and try another override method."_s;
}

} // namespace quorvane
