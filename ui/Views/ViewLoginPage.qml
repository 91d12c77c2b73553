import QtQuick
import QtQuick.Controls
import Corvane

// The sign-in form. It only hands the two texts to Base.userLogin; the outcome comes back as
// Base.loginErrorString or as the switch to the timer screen. Fixed pixel sizes throughout.
Rectangle {
    id: root

    property bool isStaged: false
    property bool blocked: false

    function userLogin(repeat = false) {
        Base.userLogin(tiEmail.text, tiPassword.text, repeat)
    }

    function clear() {
        tiEmail.text = ""
        tiPassword.text = ""
    }

    color: Global.colorGreen

    // The page shows with no input focused. An input keeps the focus it had when the page hid at
    // the last sign-in, and would take what the member types before clicking the other one.
    onVisibleChanged: {
        if (visible) {
            tiEmail.focus = false
            tiPassword.focus = false
        }
    }

    Image {
        anchors.top: parent.top
        anchors.topMargin: 60
        anchors.horizontalCenter: parent.horizontalCenter
        width: 180
        height: 25
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        source: "qrc:/icons/other/logo.svg"
    }

    Label {
        anchors.top: parent.top
        anchors.topMargin: 104
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Time Tracker"
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 16
    }

    Label {
        id: lblHeading
        objectName: "lblLoginHeading"
        x: 63
        y: 156
        text: qsTr("Log In") + (root.isStaged ? qsTr(" (staging)") : "")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 25
    }

    Label {
        x: 73
        y: 205
        text: qsTr("EMAIL")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 12
    }

    Item {
        id: itemEmail
        y: 220
        anchors.horizontalCenter: parent.horizontalCenter
        width: 296
        height: 37

        TextInput {
            id: tiEmail
            objectName: "tiEmail"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            enabled: !root.blocked
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: 17
            Keys.onTabPressed: event => {
                tiPassword.forceActiveFocus()
                event.accepted = true
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            color: Global.colorWhite
        }
    }

    Label {
        x: 73
        y: 263
        text: qsTr("PASSWORD")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 12
    }

    Item {
        id: itemPassword
        y: 280
        anchors.horizontalCenter: parent.horizontalCenter
        width: 296
        height: 37

        TextInput {
            id: tiPassword
            objectName: "tiPassword"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            enabled: !root.blocked
            echoMode: TextInput.Password
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: 17
            Keys.onReturnPressed: event => {
                root.userLogin()
                event.accepted = true
            }
            Keys.onEnterPressed: event => {
                root.userLogin()
                event.accepted = true
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            color: Global.colorWhite
        }
    }

    Label {
        objectName: "lblRegister"
        x: 70
        y: 327
        text: qsTr("Register")
        color: maRegister.containsMouse ? Global.colorGrey : Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 14
        font.underline: true

        MouseArea {
            id: maRegister
            objectName: "maRegister"
            anchors.fill: parent
            hoverEnabled: true
            enabled: !root.blocked
            onClicked: Gui.openUrlRegister()
        }
    }

    Label {
        objectName: "lblForgotPassword"
        anchors.right: parent.right
        anchors.rightMargin: 70
        y: 327
        text: qsTr("Forgot Password?")
        color: maForgotPassword.containsMouse ? Global.colorGrey : Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 14
        font.underline: true

        MouseArea {
            id: maForgotPassword
            objectName: "maForgotPassword"
            anchors.fill: parent
            hoverEnabled: true
            enabled: !root.blocked
            onClicked: Gui.openUrlForgotPassword()
        }
    }

    Label {
        id: lblError
        objectName: "lblLoginError"
        x: 60
        y: 350
        width: Global.getSize(300)
        text: Base.loginErrorString
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Global.colorRed
        font.pixelSize: 14
    }

    Rectangle {
        id: btnLogin
        objectName: "btnLogin"
        y: 379
        anchors.horizontalCenter: parent.horizontalCenter
        width: 296
        height: 70
        radius: 35
        border.width: 2
        border.color: Global.colorAltGrey
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: maClick.containsMouse ? Global.colorAltGrey : Global.colorGrey
            }
            GradientStop {
                position: 1.0
                color: maClick.containsMouse ? Global.colorGrey : Global.colorAltGrey
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Login")
            color: Global.colorWhite
            font.pixelSize: 19
            font.bold: true
        }

        MouseArea {
            id: maClick
            objectName: "maClick"
            anchors.fill: parent
            hoverEnabled: true
            enabled: !root.blocked
            onClicked: root.userLogin()
        }
    }

    Label {
        objectName: "lblCancelStaging"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.isStaged
        text: qsTr("Cancel login to staging server")
        color: maCancelButton.containsMouse ? Global.colorGrey : Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 14
        font.underline: true

        MouseArea {
            id: maCancelButton
            objectName: "maCancelButton"
            anchors.fill: parent
            hoverEnabled: true
            enabled: !root.blocked
            onClicked: Base.isStaged = false
        }
    }

    Rectangle {
        objectName: "rectVeil"
        anchors.fill: parent
        visible: root.blocked
        color: "#88000000"

        // The veil takes every click, so nothing under it reacts.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }
}
