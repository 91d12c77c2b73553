import QtQuick
import "../Components"

// Placeholder content. The notice follows the offline state itself; on the change to offline it
// always places itself, so it ends centred whether or not the main window showed it first.
ComponentWindowFrame {
    id: root

    readonly property bool isInternetProblem: Base.isOffline

    width: Math.trunc(global.getSize(430))
    height: Math.trunc(global.getSize(290))
    color: global.colorRed
    showBorders: false

    onIsInternetProblemChanged: {
        if (isInternetProblem) {
            place(1.5, false)
            bringToFront()
        } else if (visible) {
            close()
        }
    }
}
