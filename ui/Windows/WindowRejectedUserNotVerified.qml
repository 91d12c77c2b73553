import QtQuick
import "../Components"

// Placeholder content; the show-once gate is real, the main window relies on it.
ComponentWindowFrame {
    id: root

    property bool isShown: false

    function showEx() {
        if (visible || isShown)
            return
        showCentered()
        isShown = true
    }

    width: Math.trunc(global.getSize(476))
    height: Math.trunc(global.getSize(590))
}
