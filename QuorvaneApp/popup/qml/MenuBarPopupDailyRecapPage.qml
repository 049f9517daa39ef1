import QtQuick
import Quorvane.Popup
import Quorvane.Recap

// The daily recap as the popup's page, its dismissal handed to the popup's navigation. Loaded on first use.
MenuBarDailyRecapFlow {
    required property MenuBarPopupViewModel popup

    onDismissRequested: popup.leaveDailyRecap()
}
