import QtQuick
import "../Components"

// Placeholder: the about window has no content yet.
ComponentWindowFrame {
    id: root

    function showEx() {
        showCentered()
    }

    width: 420
    height: 435
    isFixed: true
    showBorders: false
}
