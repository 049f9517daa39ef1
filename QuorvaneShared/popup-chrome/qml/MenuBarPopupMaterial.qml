import QtQuick
import Quorvane.UiKit

// The popup's backdrop: a dense tint of the window colour (solid with reduced transparency) that fills what its
// parent offers.
Rectangle {
    required property ViewTheme theme

    color: theme.material
}
