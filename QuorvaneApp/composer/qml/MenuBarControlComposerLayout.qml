import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Composer

// The composer's frame: a scroll area that fills the page and a footer pinned under it at its full height. The
// content fades out under the popup's chrome at the top and at the bottom edge while more of it lies below; every
// new step starts scrolled to its top.
Item {
    id: root

    required property ViewTheme theme
    required property menuBarControlComposerLook look
    required property int step
    required property real topContentInset
    // What a screen reader calls the scrolling content ("Set up a control").
    required property string contentName
    default property alias content: column.data
    property alias footer: footerSlot.contentItem

    onStepChanged: flickable.contentY = flickable.originY

    Flickable {
        id: flickable
        objectName: "Menu bar popup content"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footerSlot.top
        anchors.bottomMargin: 14
        contentWidth: width
        contentHeight: column.implicitHeight + root.topContentInset + 4
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Accessible.role: Accessible.Pane
        Accessible.name: root.contentName

        ScrollFocusFollower { flickable: flickable; topInset: root.topContentInset }

        Column {
            id: column
            y: root.topContentInset
            width: flickable.width
            spacing: 14
        }
    }

    // Decoration only: the content reads fully without the fades.
    Rectangle {
        anchors.left: flickable.left
        anchors.right: flickable.right
        anchors.top: flickable.top
        height: root.topContentInset > 0 ? MenuBarControlComposerStyles.topFadeHeight : 0
        visible: flickable.contentY > flickable.originY
        gradient: Gradient {
            GradientStop { position: 0; color: root.look.fade }
            GradientStop { position: 0.6; color: root.look.fade }
            GradientStop { position: 1; color: root.look.fadeClear }
        }
    }
    Rectangle {
        objectName: "composerBottomFade"
        anchors.left: flickable.left
        anchors.right: flickable.right
        anchors.bottom: flickable.bottom
        height: MenuBarControlComposerStyles.bottomFadeHeight
        visible: flickable.contentHeight > flickable.contentY + flickable.height + 1
        gradient: Gradient {
            GradientStop { position: 0; color: root.look.fadeClear }
            GradientStop { position: 1; color: root.look.fade }
        }
    }

    Control {
        id: footerSlot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bottomPadding: 4
        height: implicitHeight
    }
}
