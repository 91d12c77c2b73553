import QtQuick

// The floor the tracker is weighed against: a bare window with what the timer screen has at
// least, a clock redrawn every second and a list of 1,000 rows.
Window {
    id: root

    property date now: new Date()

    // At the right edge of the screen, clear of the tracker's window at the left: a covered
    // window would not draw.
    x: Screen.width - width
    y: 0
    width: 560
    height: 850
    visible: true
    title: "Floor"
    color: "#ffffff"

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: root.now = new Date()
    }

    Rectangle {
        id: header

        width: parent.width
        height: 200
        color: "#1fb46f"

        Text {
            anchors.centerIn: parent
            text: Qt.formatTime(root.now, "hh:mm:ss")
            color: "#ffffff"
            font.pixelSize: 55
        }
    }

    ListView {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: 1000
        delegate: Text {
            required property int index

            width: ListView.view.width
            height: 40
            leftPadding: 20
            verticalAlignment: Text.AlignVCenter
            text: "Task " + (index + 1)
            font.pixelSize: 14
        }
    }
}
