import QtQuick
import QtQuick.Controls
import Corvane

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

    width: Math.trunc(Global.getSize(476))
    height: Math.trunc(Global.getSize(590))
    isMinimizeEnabled: true

    Label {
        id: lblHeader
        objectName: "lblHeader"
        y: Global.getSize(72)
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.headerText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(32)
    }

    Label {
        id: lblMessage
        objectName: "lblMessage"
        y: Global.getSize(133)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        text: root.messageText
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(18)
    }

    Rectangle {
        id: btnContact
        objectName: "btnContact"
        y: Global.getSize(246)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Global.getSize(254)
        height: Global.getSize(40)
        radius: height / 2
        border.width: 2
        border.color: Global.colorAltGrey
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Global.colorGrey
            }
            GradientStop {
                position: 1.0
                color: Global.colorAltGrey
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Contact Organization")
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.bold: true
            font.pixelSize: Global.getPixelSize(17)
        }

        MouseArea {
            objectName: "maContact"
            anchors.fill: parent
            onClicked: Gui.openUrlOrganization()
        }
    }

    Rectangle {
        objectName: "ruleLeft"
        y: Global.getSize(326)
        x: Global.getSize(48)
        width: root.width / 2 - Global.getSize(96)
        height: 2
        color: Global.colorLightGrey
    }

    Label {
        objectName: "lblOr"
        y: Global.getSize(312)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("or")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(18)
    }

    Rectangle {
        objectName: "ruleRight"
        y: Global.getSize(326)
        x: root.width / 2 + Global.getSize(48)
        width: root.width / 2 - Global.getSize(96)
        height: 2
        color: Global.colorLightGrey
    }

    Label {
        objectName: "lblCreatePrompt"
        y: Global.getSize(361)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Create your own Organization")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(18)
    }

    Rectangle {
        id: btnCreate
        objectName: "btnCreate"
        y: Global.getSize(414)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Global.getSize(300)
        height: Global.getSize(40)
        radius: height / 2
        border.width: 2
        border.color: Global.colorAltGreen
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Global.colorGreen
            }
            GradientStop {
                position: 1.0
                color: Global.colorAltGreen
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Create a New Organization")
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.bold: true
            font.pixelSize: Global.getPixelSize(17)
        }

        MouseArea {
            objectName: "maCreate"
            anchors.fill: parent
            onClicked: Gui.openUrlOrganization()
        }
    }

    Label {
        objectName: "lblQuestion"
        y: Global.getSize(490)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Do you already have an organization?")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.pixelSize: Global.getPixelSize(18)
    }

    Row {
        y: Global.getSize(513)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Global.getSize(8)

        Label {
            id: lblLogIn
            objectName: "lblLogIn"
            text: qsTr("Log in")
            color: Global.colorGrey
            font.family: "Corvane Sans"
            font.bold: true
            font.underline: true
            font.pixelSize: Global.getPixelSize(18)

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
            color: Global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(18)
        }
    }
}
