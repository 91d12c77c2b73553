import QtQuick
import "../Components"

// Placeholder: the installer window has no content yet.
ComponentWindowFrame {
    id: root

    function showEx() {
        showCentered()
    }

    width: 620
    height: 440
    showBorders: false
}
