import QtQuick
import QtQuick.Controls
import "../Components"

// The account was disabled in the organization. Fixed texts only: what the service said goes
// to the tray notification. Shown once until the main window clears isShown; the
// account-not-verified notice is this window with its own title and message.
ComponentWindowFrame {
    id: root

    property bool isShown: false
    property string headerText: qsTr("You've been disconnected")
    property string messageText: qsTr("You've been disconnected\nfrom your organization\nPlease contact your manager\nif you want to track time.")

    function showEx() {
        if (visible || isShown)
            return
        showCentered()
        isShown = true
    }

    width: Math.trunc(global.getSize(476))
    height: Math.trunc(global.getSize(590))
    isMinimizeEnabled: true

    Label {
        id: lblHeader
        objectName: "lblHeader"
        y: global.getSize(72)
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.headerText
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(32)))
    }

    Label {
        id: lblMessage
        objectName: "lblMessage"
        y: global.getSize(133)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        text: root.messageText
        textFormat: Text.PlainText
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Rectangle {
        id: btnContact
        objectName: "btnContact"
        y: global.getSize(246)
        anchors.horizontalCenter: parent.horizontalCenter
        width: global.getSize(254)
        height: global.getSize(40)
        radius: height / 2
        border.width: 2
        border.color: global.colorAltGrey
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: global.colorGrey
            }
            GradientStop {
                position: 1.0
                color: global.colorAltGrey
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Contact Organization")
            color: global.colorWhite
            font.family: "Corvane Sans"
            font.bold: true
            font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
        }

        MouseArea {
            objectName: "maContact"
            anchors.fill: parent
            onClicked: Gui.openUrlOrganization()
        }
    }

    Rectangle {
        objectName: "ruleLeft"
        y: global.getSize(326)
        x: global.getSize(48)
        width: root.width / 2 - global.getSize(96)
        height: 2
        color: global.colorLightGrey
    }

    Label {
        objectName: "lblOr"
        y: global.getSize(312)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("or")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Rectangle {
        objectName: "ruleRight"
        y: global.getSize(326)
        x: root.width / 2 + global.getSize(48)
        width: root.width / 2 - global.getSize(96)
        height: 2
        color: global.colorLightGrey
    }

    Label {
        objectName: "lblCreatePrompt"
        y: global.getSize(361)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Create your own Organization")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Rectangle {
        id: btnCreate
        objectName: "btnCreate"
        y: global.getSize(414)
        anchors.horizontalCenter: parent.horizontalCenter
        width: global.getSize(300)
        height: global.getSize(40)
        radius: height / 2
        border.width: 2
        border.color: global.colorAltGreen
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: global.colorGreen
            }
            GradientStop {
                position: 1.0
                color: global.colorAltGreen
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Create a New Organization")
            color: global.colorWhite
            font.family: "Corvane Sans"
            font.bold: true
            font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
        }

        MouseArea {
            objectName: "maCreate"
            anchors.fill: parent
            onClicked: Gui.openUrlOrganization()
        }
    }

    Label {
        objectName: "lblQuestion"
        y: global.getSize(490)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Do you already have an organization?")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Row {
        y: global.getSize(513)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: global.getSize(8)

        Label {
            id: lblLogIn
            objectName: "lblLogIn"
            text: qsTr("Log in")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.bold: true
            font.underline: true
            font.pixelSize: Math.max(1, Math.round(global.getSize(18)))

            MouseArea {
                objectName: "maLogIn"
                anchors.fill: parent
                // Closed first, so the sign-out's own closing of the notices finds it gone.
                onClicked: {
                    root.close()
                    Base.signOut()
                }
            }
        }

        Label {
            objectName: "lblRowTail"
            text: qsTr("to your account.")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
        }
    }
}
