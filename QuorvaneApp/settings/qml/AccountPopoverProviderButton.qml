import QtQuick
import QtQuick.Controls
import Quorvane.UiKit
import Quorvane.Popup

// The popup's sign-in capsule in the action buttons' colours; a spinner turns in the mark's place while its
// sign-in runs.
AccountProviderButton {
    id: root

    required property accountProviderChoice choice
    readonly property popupActionButtonLook look: theme.actionButton

    implicitHeight: 36
    text: choice.title
    symbol: choice.symbol
    isPrimary: choice.isPrimary
    isLoading: choice.isLoading
    showsLastUsedBadge: choice.showsLastUsedBadge
    enabled: !choice.isBlocked
    focusPolicy: Qt.NoFocus
    opacity: choice.isDisabled ? PopupButtonStyles.disabledOpacity : 1
    fillColor: choice.isPrimary ? look.primaryFill : "transparent"
    outlineColor: choice.isPrimary ? look.primaryOutline : look.secondaryOutline
    labelColor: choice.isPrimary ? look.primaryText : look.secondaryText
    fontSize: PopupButtonStyles.actionFontSize
    pressedScale: PopupButtonStyles.pressedScale

    BusyIndicator {
        objectName: "providerSpinner"
        anchors.centerIn: parent
        width: 18
        height: 18
        visible: root.choice.isLoading
        running: visible
    }
}
