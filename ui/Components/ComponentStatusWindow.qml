import QtQuick
import QtQuick.Controls
import Corvane

// The frame of the two status windows: the heading, the fields a window puts in, the line that
// says what is missing, and the "Update Status" button.
ComponentWindowFrame {
    id: root

    property int taskId: 0
    readonly property real itemWidth: Global.getSize(390)
    // The fields between the heading and the error line.
    property alias fields: fieldColumn.data
    property alias errorText: lblError.text
    property alias isErrorShown: lblError.visible
    property real errorGap: 15

    signal actionClicked()

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(columnMain.height)

    Column {
        id: columnMain
        objectName: "columnMain"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Global.getSize(20)
        spacing: 0

        ComponentWindowHeading {
            objectName: "lblHeading"
            width: root.width - Global.getSize(40)
            text: qsTr("Update Status")
        }

        Column {
            id: fieldColumn
            spacing: 0
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(root.errorGap)
        }

        Label {
            id: lblError
            objectName: "lbl_error"
            visible: false
            textFormat: Text.PlainText
            color: Global.colorRed
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(12)
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(10)
        }

        ComponentActionButton {
            objectName: "btnAction"
            width: root.itemWidth
            height: Global.getSize(70)
            text: qsTr("Update Status")
            onClicked: root.actionClicked()
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(15)
        }
    }
}
