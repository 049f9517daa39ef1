import QtQuick
import Quorvane.UiKit

// Sample screen: the toast overlay over a popup page.
Item {
    id: root

    required property ViewTheme theme
    required property ViewClock clock
    required property MenuBarStatusBannerPresenter presenter

    width: 446
    height: 400

    SamplePopupPage {
        id: page
        objectName: "page"
        anchors.fill: parent
        theme: root.theme
    }

    MenuBarStatusBannerModifier {
        objectName: "overlay"
        anchors.fill: parent
        theme: root.theme
        clock: root.clock
        presenter: root.presenter
        blurSource: page
    }
}
