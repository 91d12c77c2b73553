import QtQuick
import QtQuick.Controls
import Corvane

// The system access the tracker needs, each with a tick or a red cross, from the permission
// word (1 keyboard and mouse, 2 screen recording, 4 accessibility). It only shows: the main
// window decides what happens when it closes.
ComponentWindowFrame {
    id: root

    property int permissions: 0
    // Set once the monitor reported that keyboard and mouse input failed; only macOS shows it.
    property bool badKbdMouse: false
    readonly property bool isMac: Gui.isMacOs()
    readonly property string tickSource: "qrc:/icons/timer/tick.png"
    readonly property string crossSource: "qrc:/icons/timer/quit_time_track_red.svg"

    // Placed with half the height above the centre, and shown without taking the focus.
    function showEx(newPermissions) {
        place(2)
        permissions = newPermissions
        showWindow()
    }

    function iconFor(granted) {
        return granted ? tickSource : crossSource
    }

    width: Math.trunc(Global.getSize(850))
    height: Math.trunc(Global.getSize(isMac ? 700 : 460))
    isMinimizeEnabled: false
    showBorders: false

    component ReviewText: Label {
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(16)
    }

    component RowName: Label {
        font.family: "Corvane Sans"
        font.bold: true
        font.pixelSize: Global.getPixelSize(16)
    }

    component StatusIcon: Image {
        width: Global.getSize(12)
        height: width
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
    }

    Label {
        objectName: "lblHeader"
        x: Global.getSize(31)
        y: Global.getSize(62)
        text: qsTr("Review System Access")
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(30)
    }

    ReviewText {
        objectName: "lblIntro"
        x: Global.getSize(31)
        y: Global.getSize(115)
        text: root.isMac
              ? qsTr("CorvaneTimeTracker requires your permission to access system capabilities to provide its\nfunctionality. Please review the permissions below (System preferences -> Security & Privacy -> Privacy)")
              : qsTr("CorvaneTimeTracker requires your permission to access system capabilities to provide its\nfunctionality. Please review the permissions below.")
    }

    RowName {
        objectName: "lblKeyboardName"
        x: Global.getSize(90)
        y: Global.getSize(240)
        text: root.isMac ? qsTr("Keyboard") : qsTr("Keyboard/Mouse")
    }

    ReviewText {
        id: lblKeyboardReason
        objectName: "lblKeyboardReason"
        x: Global.getSize(240)
        y: Global.getSize(240)
        text: root.isMac ? qsTr("CorvaneTimeTracker requires keyboard inputs to get activity/idle state")
                         : qsTr("CorvaneTimeTracker requires keyboard/mouse inputs to get activity/idle state")
    }

    StatusIcon {
        objectName: "iconKeyboard"
        x: lblKeyboardReason.x
        y: Global.getSize(275)
        source: root.iconFor(root.isMac ? !root.badKbdMouse : (root.permissions & 1) !== 0)
    }

    Item {
        objectName: "macRows"
        anchors.fill: parent
        visible: root.isMac

        RowName {
            x: Global.getSize(90)
            y: Global.getSize(372)
            text: qsTr("Accessibility")
        }

        ReviewText {
            id: lblAccessibilityReason
            x: Global.getSize(240)
            y: Global.getSize(372)
            text: qsTr("CorvaneTimeTracker requires Accessibility to grab web-browser activity")
        }

        StatusIcon {
            objectName: "iconAccessibility"
            x: lblAccessibilityReason.x
            y: Global.getSize(407)
            source: root.iconFor((root.permissions & 4) !== 0)
        }

        RowName {
            x: Global.getSize(90)
            y: Global.getSize(501)
            text: qsTr("Screen Recording")
        }

        ReviewText {
            id: lblScreenReason
            x: Global.getSize(240)
            y: Global.getSize(501)
            text: qsTr("CorvaneTimeTracker requires Screen Recording to grab screenshots")
        }

        StatusIcon {
            objectName: "iconScreenRecording"
            x: lblScreenReason.x
            y: Global.getSize(536)
            source: root.iconFor((root.permissions & 2) !== 0)
        }
    }
}
