import QtQuick
import "../Components"

// Placeholder: the question is not drawn yet; closing it keeps the production server.
ComponentWindowFrame {
    id: root

    property bool isStaged: false

    function showEx() {
        isStaged = false
        showCentered()
    }

    width: Math.trunc(global.getSize(420))
    height: Math.trunc(global.getSize(240))
}
