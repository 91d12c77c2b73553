import QtQuick
import QtQuick.Controls
import Corvane

// A two-page installer dialogue: the agreement, then the picture of dragging the program into
// the application folder. It installs nothing; "Agree" only turns the page, for the rest of the
// run. Fixed pixel sizes.
ComponentWindowFrame {
    id: root

    property bool isShowEula: true

    function showEx() {
        showCentered()
    }

    width: 620
    height: 440
    color: "#f2f2f2"
    // The strip keeps its pixel height at any zoom; its title and dots follow the zoom.
    isFixed: true
    titlebar.isFixed: false
    isMinimizeEnabled: true
    showBorders: false
    stripColor: "#d8d8d8"
    textTitlebar: qsTr("Install Corvane Time Tracker")
    colorTitlebar: Global.colorGrey

    Item {
        id: pageEula
        objectName: "pageEula"
        anchors.fill: parent
        visible: root.isShowEula

        TextArea {
            objectName: "txtSideNote"
            x: 25
            y: 90
            width: 129
            height: 200
            readOnly: true
            wrapMode: TextEdit.WrapAnywhere
            font.pixelSize: 11
            background: null
            text: "Important: Minim veniam quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat"
        }

        Rectangle {
            objectName: "agreementFrame"
            x: 185
            y: 60
            width: 416
            height: 325
            color: Global.colorWhite
            border.width: 1
            border.color: "#d8d8d8"

            ScrollView {
                anchors.fill: parent
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                TextArea {
                    objectName: "txtAgreement"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    color: Global.colorGrey
                    font.pixelSize: 14
                    background: null
                    text: "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est laborum. Curabitur pretium tincidunt lacus. Nulla gravida orci a odio. Nullam varius, turpis et commodo pharetra, est eros bibendum elit, nec luctus magna felis sollicitudin mauris. Integer in mauris eu nibh euismod gravida. Duis ac tellus et risus vulputate vehicula. Donec lobortis risus a elit. Etiam tempor. Maecenas fermentum consequat mi.\nLorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est laborum. Curabitur pretium tincidunt lacus. Nulla gravida orci a odio. Nullam varius, turpis et commodo pharetra, est eros bibendum elit, nec luctus magna felis sollicitudin mauris. Integer in mauris eu nibh euismod gravida. Duis ac tellus et risus vulputate vehicula. Donec lobortis risus a elit. Etiam tempor. Maecenas fermentum consequat mi."
                }
            }
        }

        // "Print" and "Save..." take the click and do nothing with it.
        Item {
            anchors.fill: parent

            Rectangle {
                objectName: "btnPrint"
                x: 182
                y: 405
                width: 77
                height: 22
                radius: 2
                color: Global.colorWhite

                Label {
                    anchors.centerIn: parent
                    text: qsTr("Print")
                    color: Global.colorGrey
                    font.pixelSize: 12
                }

                MouseArea {
                    anchors.fill: parent
                }
            }

            Rectangle {
                objectName: "btnSave"
                x: 268
                y: 405
                width: 77
                height: 22
                radius: 2
                color: Global.colorWhite

                Label {
                    anchors.centerIn: parent
                    text: qsTr("Save...")
                    color: Global.colorGrey
                    font.pixelSize: 12
                }

                MouseArea {
                    anchors.fill: parent
                }
            }

            Rectangle {
                objectName: "btnDisagree"
                x: 438
                y: 405
                width: 77
                height: 22
                radius: 2
                color: Global.colorWhite

                Label {
                    anchors.centerIn: parent
                    text: qsTr("Disagree")
                    color: Global.colorGrey
                    font.pixelSize: 12
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.close()
                }
            }

            Rectangle {
                objectName: "btnAgree"
                x: 524
                y: 405
                width: 77
                height: 22
                radius: 2
                border.width: 1
                border.color: Global.colorAltBlue
                gradient: Gradient {
                    GradientStop {
                        position: 0.0
                        color: Global.colorBlue
                    }
                    GradientStop {
                        position: 1.0
                        color: Global.colorAltBlue
                    }
                }

                Label {
                    anchors.centerIn: parent
                    text: qsTr("Agree")
                    color: Global.colorWhite
                    font.pixelSize: 12
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.isShowEula = false
                }
            }
        }
    }

    Item {
        id: pageInstall
        objectName: "pageInstall"
        anchors.fill: parent
        visible: !root.isShowEula

        Image {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 250
            sourceSize.width: 1240
            sourceSize.height: 500
            fillMode: Image.Stretch
            source: "qrc:/icons/installer/background.png"
        }

        Label {
            objectName: "lblHeading"
            y: 83
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Drag into your Application\nFolder to Install")
            color: Global.colorGrey
            font.pixelSize: 20
        }

        Image {
            id: imgLogo
            y: 190
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: -125
            height: 125
            width: 125
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/installer/logo.svg"
        }

        Label {
            anchors.top: imgLogo.bottom
            anchors.topMargin: 10
            anchors.horizontalCenter: imgLogo.horizontalCenter
            text: "Corvane Time Tracker"
            color: Global.colorGrey
            font.pixelSize: 12
        }

        Image {
            y: 190
            anchors.horizontalCenter: parent.horizontalCenter
            height: 125
            width: Math.round(125 * 85.799 / 59.339)
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/installer/arrow.svg"
        }

        Image {
            id: imgFolder
            y: 190
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: 125
            height: 125
            width: Math.round(125 * 298 / 236)
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/installer/app.png"
        }

        Label {
            anchors.top: imgFolder.bottom
            anchors.topMargin: 10
            anchors.horizontalCenter: imgFolder.horizontalCenter
            text: qsTr("Applications")
            color: Global.colorGrey
            font.pixelSize: 12
        }
    }
}
