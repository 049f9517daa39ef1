import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The home page as the popup lays out a scrolling page: 446 wide, 16 at the sides, 72 above and 16 below, over the
// popup's material.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarDailyHomeViewModel viewModel
    property string period: "day"
    property real refreshToken: 0

    width: 446

    // The period may be set before the view model while the frame is made; the completion shows it then.
    onPeriodChanged: if (root.viewModel) root.viewModel.showPeriod(root.period)
    onRefreshTokenChanged: root.viewModel.refresh()
    Component.onCompleted: root.viewModel.showPeriod(root.period)

    Connections {
        target: root.viewModel
        function onPeriodRequested(period: string) { root.period = period }
    }
    height: page.y + page.height + 16

    MenuBarPopupMaterial {
        anchors.fill: parent
        theme: root.theme
        radius: 12
    }

    MenuBarDailyHomeView {
        id: page
        objectName: "homePage"
        x: 16
        y: 72
        width: parent.width - 32
        theme: root.theme
        clock: root.clock
        viewModel: root.viewModel
    }
}
