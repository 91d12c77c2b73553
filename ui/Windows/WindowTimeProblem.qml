import QtQuick
import "../Components"

// Placeholder: the wrong-clock notice has no content yet.
ComponentWindowFrame {
    id: root

    width: Math.trunc(global.getSize(475))
    height: Math.trunc(global.getSize(290))
    color: global.colorRed
    showBorders: false
}
