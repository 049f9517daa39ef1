import QtQuick
import Quorvane.Popup
import Quorvane.Social

// The social page as the popup's page, its requests handed to the popup. Loaded on first use.
MenuBarSocialView {
    required property MenuBarPopupViewModel popup

    onRefresh: popup.refreshSocial()
    onOpenInvite: popup.openSocialLink()
}
