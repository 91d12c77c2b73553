import QtQuick

// Ends the process with the graphics API that drew its first frame as the exit code.
Window {
    width: 40
    height: 30
    visible: true
    onFrameSwapped: Qt.exit(probe.GraphicsInfo.api)

    Item {
        id: probe
    }
}
