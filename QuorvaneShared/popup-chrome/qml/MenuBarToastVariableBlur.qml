import QtQuick
import Quorvane.UiKit

// The band of blur behind the toast: the content beneath it blurred fully at the top and less and less further
// down, inside the popup's rounded top corners. The band blurs a picture of the content taken as it appears, so
// every renderer shows it.
MenuBarToastBlurBand {
    // The content behind the band, lying under the band at the same origin; the band must not be inside it.
    required property Item blurSource

    source: blurSource
    topCornerRadius: MenuBarStatusBannerStyles.bandCornerRadius
    blurRadius: MenuBarStatusBannerStyles.blurRadius
    Accessible.ignored: true
}
