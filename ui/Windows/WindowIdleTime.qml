import QtQuick
import QtQuick.Controls
import Corvane

// Tells the member, while a task runs, how long no input has come. Fed every idle second by the
// main window; it is placed again each time but never activated or raised over the member's
// work, and only the member closes it.
ComponentWindowFrame {
    id: root

    readonly property real itemWidth: Global.getSize(390)

    function showEx() {
        place()
        showWindow()
    }

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(columnMain.height)
    isMinimizeEnabled: false

    Column {
        id: columnMain
        objectName: "columnMain"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Global.getSize(20)
        spacing: 0

        ComponentWindowHeading {
            id: lblIdle
            objectName: "lblIdle"
            width: root.width - Global.getSize(40)
            fontFamily: ""
            text: qsTr("Idle Prompt")
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(10)
        }

        Label {
            id: lblMessage
            objectName: "lblMessage"
            width: root.width - Global.getSize(40)
            height: Global.getSize(80)
            text: qsTr("You were idle for ") + Base.idleFormatString + qsTr(" hours. Please check online on ")
                  + Gui.webAppHost()
            textFormat: Text.PlainText
            color: Global.colorGrey
            font.pixelSize: Global.getPixelSize(19)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
        }

        ComponentActionButton {
            id: btnReview
            objectName: "btnReview"
            width: root.itemWidth
            height: Global.getSize(45)
            isHoverSwap: false
            text: qsTr("Check on web")
            lblText.font.family: Application.font.family
            lblText.font.styleName: ""
            onClicked: {
                Gui.openUrlActivity()
                root.close()
            }
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(25)
        }
    }
}
