import QtQuick
import Quorvane.UiKit
import Quorvane.Popup

// The title of a page other than home: the controls pages' explainer title, or a pill with the page's name.
Item {
    id: root

    required property MenuBarPopupViewModel viewModel
    required property ViewTheme theme
    readonly property MenuBarPopupHeaderModel header: viewModel.header

    implicitWidth: header.usesControlsExplainerTitle ? explainerTitle.implicitWidth : pill.implicitWidth
    implicitHeight: header.usesControlsExplainerTitle ? explainerTitle.implicitHeight : pill.implicitHeight

    MenuBarControlsExplainerTitle {
        id: explainerTitle
        objectName: "controlsTitle"
        anchors.centerIn: parent
        visible: root.header.usesControlsExplainerTitle
        theme: root.theme
        title: root.header.title
        systemImage: root.header.titleSymbol
        transitionDirection: root.header.titleTransitionDirection
        onOpened: root.viewModel.openControlsInfo()
    }

    PopupTitlePill {
        id: pill
        objectName: "titlePill"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width)
        visible: !root.header.usesControlsExplainerTitle
        theme: root.theme
        title: root.header.title
        systemImage: root.header.titleSymbol
        transitionDirection: root.header.titleTransitionDirection
    }
}
