import QtQuick
import QtQuick.Controls
import Corvane

// The member's view of the self-update: the check, the offer, the download and its failure.
// It does no network work; the main window drives its states from the Updater and turns its two
// signals into the download and its cancel. Every hiding cancels a running download.
ComponentWindowFrame {
    id: root

    property string newVersionStr: ""
    property int progress: 0
    // One of "CHECKING", "NOUPDATES", "NEWUPDATE", "UPDATING", "ERROR".
    readonly property alias currentState: mainLayout.state

    signal updateButtonClicked()
    signal cancelButtonClicked()

    function showEx() {
        showCentered()
    }

    function toStateChecking() {
        if (mainLayout.state !== "CHECKING")
            mainLayout.state = "CHECKING"
    }

    function toStateNoUpdates() {
        if (mainLayout.state !== "NOUPDATES")
            mainLayout.state = "NOUPDATES"
    }

    function toStateNewUpdate() {
        if (mainLayout.state !== "NEWUPDATE")
            mainLayout.state = "NEWUPDATE"
    }

    function toStateUpdating() {
        if (mainLayout.state === "UPDATING")
            return
        progress = 0
        mainLayout.state = "UPDATING"
    }

    function toStateError() {
        if (mainLayout.state !== "ERROR")
            mainLayout.state = "ERROR"
    }

    width: Math.trunc(Global.getSize(330))
    height: Math.trunc(Global.getSize(350))
    isMinimizeEnabled: false

    onVisibleChanged: {
        if (visible)
            return
        cancelButtonClicked()
        progress = 0
        toStateChecking()
    }

    Column {
        id: mainLayout
        objectName: "mainLayout"
        anchors.fill: parent
        anchors.topMargin: Global.getSize(42)
        anchors.leftMargin: Global.getSize(16)
        anchors.rightMargin: Global.getSize(16)
        spacing: Global.getSize(16)
        state: "CHECKING"

        Item {
            objectName: "iconFrame"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Global.getSize(128)
            height: width
            clip: true

            Image {
                anchors.centerIn: parent
                width: Global.getSize(157)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                source: "qrc:/icons/other/app_icon_green.svg"
            }
        }

        Label {
            id: title
            objectName: "title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.bold: true
            color: "black"
            text: qsTr("Checking for updates...")
        }

        Label {
            id: version
            objectName: "version"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            // The version comes from the service's download address.
            textFormat: Text.PlainText
            color: Global.colorCharcoal
            text: " "
        }

        Label {
            id: result
            objectName: "result"
            visible: false
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("No updates found.")
        }

        Button {
            id: btnUpdate
            objectName: "btnUpdate"
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Update"
            font.pixelSize: 14
            background: Rectangle {
                color: Global.colorLightGrey
            }
            contentItem: Text {
                text: btnUpdate.text
                font: btnUpdate.font
                color: Global.colorCharcoal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            // One download per offer: a second press finds the window already downloading.
            onClicked: {
                if (mainLayout.state !== "NEWUPDATE")
                    return
                root.toStateUpdating()
                root.updateButtonClicked()
            }
        }

        Image {
            id: loadingIcon
            objectName: "loadingIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            height: Global.getSize(30)
            width: height * 29.544 / 23.986
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/timer/updates.svg"

            RotationAnimation on rotation {
                id: loadingSpin
                objectName: "loadingSpin"
                from: 360
                to: 0
                duration: 1000
                loops: Animation.Infinite
                direction: RotationAnimation.Counterclockwise
                alwaysRunToEnd: true
                // The icon stays visible in the hidden window: a spin left running there would
                // wake the process for every animation frame as long as it runs.
                running: loadingIcon.visible && root.visible
            }
        }

        Rectangle {
            id: progressBar
            objectName: "progressBar"
            visible: false
            width: parent.width
            height: Global.getSize(5)
            color: Global.colorLightGrey

            Rectangle {
                objectName: "progressFill"
                anchors.left: parent.left
                width: parent.width * root.progress / 100
                height: parent.height
                color: Global.colorGreen
            }
        }

        Button {
            id: btnCancel
            objectName: "btnCancel"
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cancel"
            enabled: root.progress !== 100
            onClicked: {
                root.toStateNewUpdate()
                root.cancelButtonClicked()
            }
        }

        Button {
            id: btnClose
            objectName: "btnClose"
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Close"
            // A refused installer ends here at 100 %: nothing is about to quit, so the member
            // must be able to close.
            enabled: root.progress !== 100 || mainLayout.state === "ERROR"
            onClicked: root.close()
        }

        states: [
            State {
                name: "CHECKING"
            },
            State {
                name: "NOUPDATES"
                PropertyChanges {
                    target: title
                    text: qsTr("You have the latest version!")
                }
                PropertyChanges {
                    target: result
                    visible: true
                }
                PropertyChanges {
                    target: loadingIcon
                    visible: false
                }
            },
            State {
                name: "NEWUPDATE"
                PropertyChanges {
                    target: title
                    text: qsTr("New Update Available")
                }
                PropertyChanges {
                    target: version
                    text: qsTr("Version") + ": " + root.newVersionStr
                }
                PropertyChanges {
                    target: btnUpdate
                    visible: true
                }
                PropertyChanges {
                    target: loadingIcon
                    visible: false
                }
            },
            State {
                name: "UPDATING"
                PropertyChanges {
                    target: title
                    text: qsTr("Downloading...")
                }
                PropertyChanges {
                    target: version
                    text: root.progress + " %"
                }
                PropertyChanges {
                    target: progressBar
                    visible: true
                }
                PropertyChanges {
                    target: btnCancel
                    visible: true
                }
                PropertyChanges {
                    target: loadingIcon
                    visible: false
                }
            },
            State {
                name: "ERROR"
                PropertyChanges {
                    target: title
                    text: qsTr("Network error")
                    color: "firebrick"
                }
                PropertyChanges {
                    target: btnClose
                    visible: true
                }
                PropertyChanges {
                    target: loadingIcon
                    visible: false
                }
            }
        ]
    }
}
