pragma Singleton

import QtQuick
import Corvane

// The one style object of the interface: named colours and the zoom through which every scaled
// size passes. A singleton of the module, reached as Global from every document.
QtObject {
    id: root

    signal signalCoeffChanged()

    readonly property color colorWhite: "#ffffff"
    readonly property color colorCharcoal: "#36454F"
    readonly property color colorGrey: "#525966"
    readonly property color colorRed: "#e24040"
    readonly property color colorDarkRed: "#8b0000"
    readonly property color colorGreen: "#01d18f"
    readonly property color colorBlue: "#0099ff"
    readonly property color colorOrange: "#ff7e51"
    readonly property color colorInactive: "#dde3e7"
    readonly property color colorLightGrey: "#dde3e7"
    readonly property color colorLightRed: "#fcecec"
    readonly property color colorLightGreen: "#e5faf4"
    readonly property color colorLightOrange: "#ffb967"
    readonly property color colorAltWhite: "#f2f4f5"
    readonly property color colorAltGrey: "#30353e"
    readonly property color colorAltRed: "#a51a1a"
    readonly property color colorAltGreen: "#00b179"
    readonly property color colorAltBlue: "#0077ce"
    readonly property color colorAltLightGrey: "#c8c8c8"
    readonly property color colorGreenBorder: "#80e8c7"
    readonly property color colorGreyBorder: "#a8acb2"
    readonly property color colorGreyHovered: "#f2f4f5"

    property real sizeCoeff: 1
    // The zoom in percent, as the preferences show it: a whole percent, a tenth above it only
    // while a redraw nudge lasts. Each change sets the coefficient.
    property real zoom: 100
    readonly property int zoomMin: Prefs.adjustZoomMin()
    readonly property int zoomMax: Prefs.adjustZoomMax()

    // Logical pixels to screen pixels; left unrounded so that layouts stay proportional.
    function getSize(px) {
        return px * sizeCoeff
    }

    // Whole pixels, never below one: for font sizes and lines that must not vanish at a low zoom.
    function getPixelSize(px) {
        return Math.max(1, Math.round(getSize(px)))
    }

    // A coefficient a rounding error below a whole percent counts as that percent (0.57 is 57,
    // not 56); outside the zoom's range the zoom stays.
    function setScale(newScale) {
        const percent = Math.floor(newScale * 100 + 1e-6)
        if (percent < zoomMin || percent > zoomMax)
            return
        zoom = percent
    }

    onSizeCoeffChanged: signalCoeffChanged()
    onZoomChanged: sizeCoeff = zoom / 100
}
