import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The popup's home page: the navigation bar over one day or one month. The popup owns the period and the refresh,
// which reach the page through its view model; the view model asks the popup for the day period when a calendar day
// is picked.
Column {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarDailyHomeViewModel viewModel
    objectName: "menuBarDailyHomeView"
    spacing: 20

    MenuBarDailyHomeNavigation {
        width: parent.width
        theme: root.theme
        model: root.viewModel
    }

    Item {
        width: parent.width
        height: root.viewModel.isMonthShown ? month.implicitHeight : day.implicitHeight

        MenuBarDailyHomeDayContent {
            id: day
            width: parent.width
            visible: opacity > 0
            opacity: root.viewModel.isMonthShown ? 0 : 1
            theme: root.theme
            model: root.viewModel
            Behavior on opacity {
                NumberAnimation { duration: root.theme.motion.title; easing.type: Easing.InOutQuad }
            }
        }

        // Most openings never show the month: its view is made the first time it shows.
        Loader {
            id: month
            width: parent.width
            active: root.viewModel.hasShownMonth
            visible: opacity > 0
            opacity: root.viewModel.isMonthShown ? 1 : 0
            sourceComponent: MenuBarDailyHomeMonthContent {
                // Qt 6.4's linter does not see that a component shares its file's ids.
                // qmllint disable unqualified
                theme: root.theme
                model: root.viewModel
                // qmllint enable unqualified
            }
            Behavior on opacity {
                NumberAnimation { duration: root.theme.motion.title; easing.type: Easing.InOutQuad }
            }
        }
    }
}
