import QtQuick
import QtQuick.Controls
import Corvane

// Asks the creator of a task to confirm its deletion; anyone else is told the task is not theirs
// and gets no button. taskId -1 marks that refusal face.
ComponentWindowFrame {
    id: root

    property int taskId: 0
    readonly property int removeHeight: taskId === -1 ? 50 : 0

    function showEx(newTaskId) {
        // The member signed in now, not the one whose sign-in was stored at start.
        const userId = Base.userId()
        if (newTaskId === 0 || userId === 0) {
            if (visible)
                close()
            return
        }
        taskId = Models.taskIdToUserCreatedId(newTaskId) !== userId ? -1 : newTaskId
        showCentered()
    }

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(Global.getSize(300 - removeHeight))
    showBorders: false

    ComponentWindowHeading {
        id: lblHeading
        objectName: "lblHeading"
        width: root.width
        isCentred: true
        text: qsTr("Delete Task")
    }

    Label {
        id: lblMessage
        objectName: "lblMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(101)
        text: root.taskId === -1 ? qsTr("You can't delete a task which is not created by you!")
                                 : qsTr("Are you sure you want this task to be deleted?")
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(17)
    }

    ComponentActionButton {
        id: btnDelete
        objectName: "btnDelete"
        visible: root.taskId !== -1
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(171)
        width: Global.getSize(370)
        height: Global.getSize(70)
        iconSource: "qrc:/icons/window/delete_task.svg"
        text: qsTr("Delete Task")
        onClicked: {
            Base.apiDeleteTask(root.taskId)
            root.close()
        }
    }

    Label {
        id: lblCancel
        objectName: "lblCancel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(258 - root.removeHeight)
        text: qsTr("Cancel")
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.bold: true
        font.underline: true
        font.pixelSize: Global.getPixelSize(17)

        MouseArea {
            objectName: "maCancel"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.close()
        }
    }

    // A sign-out or a switch of the organization ends the member's right to this confirmation.
    Connections {
        target: Base

        function onSiganlCloseWindows() {
            root.close()
        }
    }
}
