import QtQuick

// A tray layer whose file belongs to another module (the challenge trays, the composer's trays): loaded by URL with
// its inputs whenever the popup changes it, and gone while there is none.
Loader {
    id: root

    required property string trayUrl
    required property var inputs
    // Raised by the popup when the tray or its view model changed.
    required property int revision

    signal closeRequested

    function reload() {
        if (root.trayUrl === "")
            root.source = ""
        else
            root.setSource(root.trayUrl, root.inputs)
    }

    onRevisionChanged: reload()
    Component.onCompleted: reload()

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onCloseRequested() { root.closeRequested() }
    }
}
