import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import "../Components"

// The pane of the selected task: its actions, fields and description. Everything follows
// Base.selectedTaskId; Base notifies it again after every new task list, so the lookups renew.
// They read it straight from Base: a copy of the id would not change for the same task, and
// the pane would keep showing the task as it was.
Rectangle {
    id: root

    property bool isWideFormat: false
    readonly property bool isManager: Base.mRole === "owner" || Base.mRole === "manager"

    function fontSize(px) {
        return Math.max(1, Math.round(global.getSize(px)))
    }

    // The review step that the status button offers. The service has spelt status 1 both ways.
    function stepLabel(status) {
        if (status === "Requestor Review" || status === "Requester Review")
            return qsTr("Completed")
        if (status === "QA Review")
            return qsTr("Requestor Review")
        return qsTr("QA Review")
    }

    // A round or pill button of the action bar, bordered in the hover colour under the pointer.
    component ActionButton: Rectangle {
        id: actionButton

        property string iconSource: ""
        property string iconHoverSource: ""
        property string tipText: ""
        property string areaName: ""
        property color hoverColor: global.colorGreen
        property real iconSize: 14
        property bool iconCentred: true
        readonly property bool hovered: maAction.containsMouse

        signal clicked()

        height: global.getSize(30)
        radius: height / 2
        border.width: 1
        border.color: hovered ? hoverColor : global.colorAltLightGrey

        Image {
            x: actionButton.iconCentred ? (actionButton.width - width) / 2 : global.getSize(6)
            anchors.verticalCenter: parent.verticalCenter
            width: global.getSize(actionButton.iconSize)
            height: width
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: actionButton.hovered ? actionButton.iconHoverSource : actionButton.iconSource
        }

        MouseArea {
            id: maAction
            objectName: actionButton.areaName
            anchors.fill: parent
            hoverEnabled: true
            onClicked: actionButton.clicked()
        }

        ComponentStandardToolTip {
            mouseArea: maAction
            tipText: actionButton.tipText
        }
    }

    Rectangle {
        id: rectContent
        objectName: "rectTaskDetailsContent"
        anchors.fill: parent
        visible: Base.selectedTaskId > 0

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: global.getSize(300)
            color: global.colorAltWhite
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: global.getSize(74)
            height: 1
            color: global.colorLightGrey
        }

        Row {
            id: rowActions
            objectName: "rowActions"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.topMargin: global.getSize(30)
            width: parent.width
            leftPadding: global.getSize(25)
            spacing: global.getSize(9)

            ActionButton {
                id: btnComplete
                objectName: "btnComplete"

                readonly property string taskStatus: Models.taskIdToStatus(Base.selectedTaskId)
                readonly property string stepText: root.stepLabel(taskStatus)

                visible: taskStatus !== "Todo" && taskStatus !== "Rejected" && taskStatus !== "On Hold"
                width: global.getSize(145)
                areaName: "maBtnComplete"
                iconCentred: false
                iconSize: 16
                iconSource: taskStatus === "Completed" ? "qrc:/icons/project/completed_task.png"
                                                       : "qrc:/icons/project/complete_task.png"
                iconHoverSource: "qrc:/icons/project/completed_task.png"
                tipText: stepText === qsTr("QA Review") ? qsTr("Send task to QA Review")
                                                        : qsTr("Send task to Requestor Review")
                onClicked: {
                    console.debug("Review step for a task in status", taskStatus)
                    Gui.showWindow(Defines.WindowUpdateTaskStatusClientReview, Base.selectedTaskId)
                }

                Label {
                    id: btnComplete_text
                    objectName: "btnComplete_text"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: global.getSize(8)
                    text: btnComplete.stepText
                    color: btnComplete.hovered ? global.colorGreen : global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Bold"
                    font.pixelSize: root.fontSize(13)
                }
            }

            ActionButton {
                id: btnEdit
                objectName: "btnEdit"
                width: global.getSize(60)
                areaName: "maBtnEdit"
                iconCentred: false
                iconSource: "qrc:/icons/project/edit_task_status.svg"
                iconHoverSource: "qrc:/icons/project/edit_task_status_hover.svg"
                tipText: qsTr("Edit Task")
                onClicked: Gui.showWindow(Defines.WindowEditTask, Base.selectedTaskId)

                Label {
                    anchors.left: parent.left
                    anchors.leftMargin: global.getSize(25)
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Edit")
                    color: btnEdit.hovered ? global.colorGreen : global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Bold"
                    font.pixelSize: root.fontSize(13)
                }
            }

            ActionButton {
                objectName: "btnFullTaskStatus"
                width: height
                areaName: "maFullTaskDetails"
                iconSource: "qrc:/icons/project/full_task_details_side.svg"
                iconHoverSource: "qrc:/icons/project/full_task_details_side_hover.svg"
                tipText: qsTr("Full Task Details")
                onClicked: Gui.openUrlFullTaskDetails(Base.selectedTaskId, Models.taskIdToKey(Base.selectedTaskId))
            }

            ActionButton {
                objectName: "btnUpdateTaskStatus"
                width: height
                areaName: "maUpdateTaskStatus"
                iconSource: "qrc:/icons/project/update_task_status_side.svg"
                iconHoverSource: "qrc:/icons/project/update_task_status_side_hover.svg"
                tipText: qsTr("Update Task Status")
                onClicked: Gui.showWindow(Defines.WindowUpdateTaskStatus, Base.selectedTaskId)
            }

            ActionButton {
                objectName: "btnDuplicateTask"
                width: height
                areaName: "maDuplicateTask"
                iconSource: "qrc:/icons/project/duplicate_task_side.svg"
                iconHoverSource: "qrc:/icons/project/duplicate_task_side_hover.svg"
                tipText: qsTr("Duplicate Task")
                onClicked: Gui.showWindow(Defines.WindowDuplicateTask, Base.selectedTaskId)
            }

            ActionButton {
                objectName: "btnDeleteTask"
                visible: root.isManager
                width: height
                areaName: "maDeleteTask"
                hoverColor: global.colorRed
                iconSource: "qrc:/icons/project/delete_task_side.svg"
                iconHoverSource: "qrc:/icons/project/delete_task_side_hover.svg"
                tipText: qsTr("Delete Task")
                onClicked: Gui.showWindow(Defines.WindowDeleteTask, Base.selectedTaskId)
            }
        }

        ScrollView {
            id: scrollName
            objectName: "scrollName"
            anchors.left: parent.left
            anchors.leftMargin: global.getSize(42)
            anchors.right: parent.right
            anchors.rightMargin: global.getSize(20)
            anchors.top: parent.top
            anchors.topMargin: global.getSize(100)
            height: global.getSize(53)
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                id: taName
                objectName: "taTaskName"
                padding: 0
                text: Models.taskIdToTaskName(Base.selectedTaskId)
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                readOnly: true
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Bold"
                font.pixelSize: root.fontSize(20)
                background: Rectangle {
                    color: global.colorAltWhite
                }
            }
        }

        Label {
            x: global.getSize(42)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(13)
            text: qsTr("STATUS")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(11)
        }

        Label {
            objectName: "lblDetailsStatus"
            x: global.getSize(42)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(32)
            text: Models.taskIdToStatus(Base.selectedTaskId)
            textFormat: Text.PlainText
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Bold"
            font.pixelSize: root.fontSize(14)
        }

        Label {
            x: global.getSize(185)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(13)
            text: qsTr("PRIORITY")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(11)
        }

        ComponentPriorityLevel {
            objectName: "detailsPriorityLevel"
            x: global.getSize(183)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(30)
            currentLevel: Models.taskIdToPriority(Base.selectedTaskId)
        }

        Label {
            x: global.getSize(42)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(65)
            text: qsTr("DUE DATE")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(11)
        }

        Label {
            objectName: "lblDetailsDueDate"
            x: global.getSize(42)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(84)
            text: Models.taskIdToDueDate(Base.selectedTaskId)
            textFormat: Text.PlainText
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(14)
        }

        Label {
            x: global.getSize(185)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(65)
            text: qsTr("LAST UPDATED")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(11)
        }

        Label {
            objectName: "lblDetailsLastUpdated"
            x: global.getSize(185)
            anchors.top: scrollName.bottom
            anchors.topMargin: global.getSize(84)
            text: Models.taskIdToLastUpdatedDate(Base.selectedTaskId)
            textFormat: Text.PlainText
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(14)
        }

        Label {
            x: global.getSize(42)
            y: global.getSize(318)
            text: qsTr("TASK DESCRIPTION")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(11)
        }

        ScrollView {
            id: scrollDescription
            objectName: "scrollDescription"
            anchors.fill: parent
            anchors.leftMargin: global.getSize(42)
            anchors.topMargin: global.getSize(338)
            anchors.rightMargin: global.getSize(50)
            anchors.bottomMargin: global.getSize(20)
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            // Rich text, of which only text, formatting and links are kept: rich text reads the
            // local files it names itself, past the engine's resource-only network access. Links
            // go only through Gui.openURL, which opens web and mail addresses and nothing else.
            TextArea {
                id: taHint
                objectName: "taHint"
                padding: 0
                text: Gui.safeRichText(Models.taskIdToTaskDescription(Base.selectedTaskId))
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                readOnly: true
                selectByMouse: true
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: root.fontSize(15)
                background: Rectangle {}
                onLinkActivated: link => Gui.openURL(link)

                HoverHandler {
                    enabled: taHint.hoveredLink !== ""
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }

    Rectangle {
        objectName: "rectShadowStrip"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: global.getSize(9)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0.0
                color: global.colorGreyBorder
            }
            GradientStop {
                position: 1.0
                color: global.colorWhite
            }
        }
    }
}
