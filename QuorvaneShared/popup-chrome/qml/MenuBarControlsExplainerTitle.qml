import QtQuick
import QtQuick.Controls
import Quorvane.UiKit

// The controls pages' title: a title pill with an information symbol that opens the controls explainer.
AbstractButton {
    id: root

    required property ViewTheme theme
    property string title
    property string systemImage
    property int transitionDirection: PopupNavigationDirection.None

    signal opened

    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    Accessible.role: Accessible.Button
    Accessible.name: PopupHeaderStyles.controlsTitleName
    Accessible.description: PopupHeaderStyles.controlsTitleHint
    Accessible.onPressAction: root.opened()
    onClicked: root.opened()

    contentItem: PopupTitlePill {
        theme: root.theme
        title: root.title
        systemImage: root.systemImage
        trailingSystemImage: PopupHeaderStyles.explainerSymbol
        transitionDirection: root.transitionDirection
    }
}
