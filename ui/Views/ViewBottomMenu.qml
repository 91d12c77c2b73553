import QtQuick
import QtQuick.Controls
import Corvane

// The strip under the task list: refresh button, time of the last refresh, the offline mark, the
// note of the wide format and the version. A stripe sweeps along its bottom while lists load.
Item {
    id: root

    property bool isWideFormat: false
    property bool isShowProjects: false
    property bool updating: false
    // Whole pixels: every store drops the fraction toward zero.
    property int xpos: -root.width

    signal signalShowMiniFormat()
    signal signalShowWideFormat()
    signal signalToggleShowProjects()

    // One step of the stripe; a sweep that runs past the right end starts again off the left.
    function advanceStripe() {
        const w = root.width
        const s = xpos + w / 30
        xpos = Math.trunc(s)
        if (s > w + w / 3)
            xpos = Math.trunc(-(2 * w + 10))
    }

    Timer {
        id: timerAnimation
        objectName: "timerAnimation"
        interval: 30
        repeat: true
        running: root.updating
        onTriggered: root.advanceStripe()
    }

    Rectangle {
        id: rectLastUpdated
        objectName: "rectLastUpdated"
        anchors.left: parent.left
        anchors.leftMargin: Global.getSize(3)
        anchors.verticalCenter: parent.verticalCenter
        width: Global.getSize(26)
        height: width
        radius: height / 2

        Image {
            id: updateIcon
            objectName: "bottomUpdateIcon"
            anchors.centerIn: parent
            height: Global.getSize(12)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: "qrc:/icons/timer/last_updated.svg"

            RotationAnimation {
                id: spinAnimation
                objectName: "spinAnimation"
                target: updateIcon
                property: "rotation"
                from: 360
                to: 0
                direction: RotationAnimation.Counterclockwise
                duration: 2000
                easing.type: Easing.OutCubic
                loops: Animation.Infinite
                alwaysRunToEnd: true
                running: root.updating
            }
        }

        MouseArea {
            id: maUpdateAll
            objectName: "maUpdateAll"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                Base.apiUpdateAll()
                timerAnimation.start()
            }
        }

        ComponentStandardToolTip {
            mouseArea: maUpdateAll
            tipText: qsTr("Update")
        }

        Connections {
            target: Base

            function onSignalChangeUpdateStatus(start) {
                root.updating = start
                if (start)
                    timerAnimation.start()
                else
                    timerAnimation.stop()
            }
        }
    }

    Label {
        id: lblLastUpdated
        objectName: "lblLastUpdated"
        anchors.left: parent.left
        anchors.leftMargin: Global.getSize(28)
        anchors.verticalCenter: parent.verticalCenter
        text: (Base.lastUpdatedDate !== "" ? qsTr("Last Updated on") + " " + Base.lastUpdatedDate : "")
              + (Base.isOffline ? " " + qsTr("(offline)") : "")
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(12)
    }

    Label {
        id: lblNote
        objectName: "lblNote"
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(98)
        anchors.verticalCenter: parent.verticalCenter
        visible: root.isWideFormat
        text: qsTr("NOTE: Please check task details before starting")
        color: Global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(11)

        Rectangle {
            objectName: "rectNoteUnderline"
            anchors.top: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: Global.colorRed
        }
    }

    Label {
        id: lblVersion
        objectName: "lblAppVersion"
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(5)
        anchors.verticalCenter: parent.verticalCenter
        text: "v." + Gui.appVersion()
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(13)
    }

    Rectangle {
        id: rectStripe
        objectName: "rectStripe"
        x: root.xpos
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Global.getSize(4)
        width: 1.67 * root.width
        height: Global.getSize(x < 0 ? 4 : 3)
        visible: root.updating
        color: Global.colorGreen
    }
}
