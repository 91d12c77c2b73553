import QtQuick
import "../Components"

// Placeholder: the preferences form is not built yet. The zoom value is real already: the main
// window sets the zoom through it at start and nudges it to force a redraw.
ComponentWindowFrame {
    id: root

    property real sliderValue: 100

    function showEx(taskId) {
        showCentered()
    }

    // Whole percent of a coefficient, so that 1.13 gives 113 despite binary fractions.
    function setScale(newScale) {
        const percent = Math.floor(Math.round(newScale * 100000) / 1000)
        if (percent < Prefs.adjustZoomMin() || percent > Prefs.adjustZoomMax())
            return
        sliderValue = percent
    }

    onSliderValueChanged: {
        const bounded = Math.min(Prefs.adjustZoomMax(), Math.max(Prefs.adjustZoomMin(), sliderValue))
        if (bounded !== sliderValue) {
            sliderValue = bounded
            return
        }
        global.sizeCoeff = sliderValue / 100
    }

    width: 520
    height: 555
    isFixed: true
    showBorders: false
    stripColor: "#f0f0f0"
    textTitlebar: qsTr("Preferences")
    colorTitlebar: global.colorGrey
}
