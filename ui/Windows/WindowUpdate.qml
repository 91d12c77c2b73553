import QtQuick
import "../Components"

// Placeholder: the pages are not drawn yet; the states and signals the main window drives are.
ComponentWindowFrame {
    id: root

    property string newVersionStr: ""
    property int progress: 0
    // One of "CHECKING", "NOUPDATES", "NEWUPDATE", "UPDATING", "ERROR".
    property string currentState: "CHECKING"

    signal updateButtonClicked()
    signal cancelButtonClicked()

    function showEx() {
        showCentered()
    }

    function toStateNoUpdates() {
        currentState = "NOUPDATES"
    }

    function toStateNewUpdate() {
        currentState = "NEWUPDATE"
    }

    function toStateError() {
        currentState = "ERROR"
    }

    width: Math.trunc(global.getSize(330))
    height: Math.trunc(global.getSize(350))
    isMinimizeEnabled: false

    onVisibleChanged: {
        if (visible)
            return
        progress = 0
        currentState = "CHECKING"
        cancelButtonClicked()
    }
}
