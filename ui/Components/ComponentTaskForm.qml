import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// The task form that the create, duplicate and edit windows share: six rows, the required-fields
// and offline boxes and the action button, in a window whose height follows its rows. The
// windows differ in captions, in how they fill the rows and in what their button sends.
ComponentWindowFrame {
    id: root

    property bool isWarnState: false
    readonly property real itemWidth: Global.getSize(390)
    property string textHeading: ""
    property string textAction: ""
    property url iconAction: ""
    property color colorCaptions: Global.colorGrey
    property string captionProject: qsTr("PROJECT")
    property string captionTask: qsTr("TASK NAME*")
    property string hintTask: qsTr("Enter task name")
    property bool isProjectRequired: true
    // The description document as the row gave it back right after filling, so that an
    // untouched description can be told from an edited one.
    property string loadedDescription: ""
    // The token of the request handed to the service and not answered yet; 0 while none is.
    property int pendingToken: 0
    readonly property bool isBusy: pendingToken !== 0
    // Why the service did not store the last request; empty while nothing failed.
    property string failureText: ""

    readonly property alias fieldPriority: fieldPriority
    readonly property alias fieldClient: fieldClient
    readonly property alias fieldProject: fieldProject
    readonly property alias fieldTask: fieldTask
    readonly property alias fieldDueDate: fieldDueDate
    readonly property alias fieldDescription: fieldDescription

    signal actionClicked()
    // The service stored what the form sent; the window has closed.
    signal saved()

    function clearForm() {
        forgetRequest()
        isWarnState = false
        fieldPriority.currentLevel = Defines.PriorityMinValue
        fieldClient.currentId = 0
        fieldProject.currentId = 0
        fieldTask.valueText = ""
        fieldDueDate.currentDate = ""
        fieldDescription.valueText = ""
        loadedDescription = fieldDescription.valueText
    }

    // Fills the rows from the task list's record; a task it does not hold leaves every row empty.
    function fillFromTask(taskId, nameSuffix) {
        forgetRequest()
        isWarnState = false
        fieldPriority.currentLevel = Models.taskIdToPriority(taskId)
        const clientId = Models.taskIdToClientId(taskId)
        fieldClient.currentId = clientId
        fieldClient.currentName = Models.taskIdToClientNameLower(taskId)
        Models.filterProjectsModelByClient(clientId)
        fieldProject.currentId = Models.taskIdToProjectId(taskId)
        fieldProject.currentName = Models.taskIdToProjectNameOriginal(taskId)
        fieldTask.valueText = Models.taskIdToTaskName(taskId) + nameSuffix
        fieldDueDate.currentDate = calendarDate(Models.taskIdToDueDate(taskId))
        fieldDescription.valueText = Gui.safeRichText(Models.taskIdToTaskDescription(taskId))
        loadedDescription = fieldDescription.valueText
        fieldTask.moveCursorToTheLeft()
    }

    // The service may send a due date as "2025-03-05 ..."; the request reads the calendar's
    // "5/Mar/2025", so the date is rewritten once, where the row is filled.
    function calendarDate(text) {
        const parts = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:T.*)?$/.exec(text)
        if (parts === null)
            return text
        const month = parseInt(parts[2], 10)
        const day = parseInt(parts[3], 10)
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return text
        const months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
        return day + "/" + months[month - 1] + "/" + parts[1]
    }

    // The one conversion of the rich text that every task request carries.
    function descriptionForService() {
        return Gui.format_str(fieldDescription.valueText)
    }

    function isDescriptionChanged() {
        return fieldDescription.valueText !== loadedDescription
    }

    // Sets the warning and answers false when a required row is empty.
    function checkRequired() {
        if ((isProjectRequired && fieldProject.currentId === 0) || fieldTask.valueText === "") {
            isWarnState = true
            return false
        }
        isWarnState = false
        return true
    }

    // The form waits for the answer to the request that the token names, and stays open with
    // what was typed until the service has stored it.
    function waitFor(token) {
        failureText = ""
        pendingToken = token
    }

    // An answer that comes after the form was closed or filled anew is not for what it shows.
    function forgetRequest() {
        pendingToken = 0
        failureText = ""
    }

    function finishRequest(ok, message) {
        pendingToken = 0
        if (ok) {
            leave()
            saved()
        } else {
            failureText = message !== "" ? message : qsTr("The task could not be saved.")
        }
    }

    // The project list is shared by the three forms: leaving one shows every project again.
    function leave() {
        Models.filterProjectsModelByClient(0)
        close()
    }

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(columnMain.height)
    closesOnDot: false

    onCloseDotClicked: leave()
    onVisibleChanged: {
        if (!visible)
            pendingToken = 0
    }

    Connections {
        target: Base

        function onSignalTaskRequestFinished(requestToken, ok, message) {
            if (requestToken !== 0 && requestToken === root.pendingToken)
                root.finishRequest(ok, message)
        }
    }

    Column {
        id: columnMain
        objectName: "columnMain"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Global.getSize(20)
        spacing: 0

        ComponentWindowHeading {
            objectName: "lblHeading"
            width: root.width - Global.getSize(40)
            text: root.textHeading
        }

        FieldPriority {
            id: fieldPriority
            objectName: "fieldPriority"
            width: root.itemWidth
            colorName: root.colorCaptions
            currentLevel: Defines.PriorityMinValue
        }

        FieldComboBox {
            id: fieldClient
            objectName: "fieldClient"
            width: root.itemWidth
            strName: qsTr("CLIENT")
            strHintText: qsTr("Select Client")
            colorName: root.colorCaptions
            model: Models.clientsModel
            onCurrentIdChanged: Models.filterProjectsModelByClient(currentId)
        }

        FieldComboBox {
            id: fieldProject
            objectName: "fieldProject"
            width: root.itemWidth
            strName: root.captionProject
            strHintText: qsTr("Select Project")
            colorName: root.colorCaptions
            model: Models.projectModel
            isWarnState: root.isProjectRequired && root.isWarnState
        }

        FieldText {
            id: fieldTask
            objectName: "fieldTask"
            width: root.itemWidth
            strName: root.captionTask
            strHintText: root.hintTask
            colorName: root.colorCaptions
            isWarnState: root.isWarnState
        }

        FieldCalendar {
            id: fieldDueDate
            objectName: "fieldDueDate"
            width: root.itemWidth
            colorName: root.colorCaptions
        }

        FieldDescription {
            id: fieldDescription
            objectName: "fieldDescription"
            width: root.itemWidth
            strName: qsTr("DESCRIPTION")
            strHintText: qsTr("Enter project description...")
            colorName: root.colorCaptions
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(15)
        }

        FieldRequiredWarn {
            objectName: "fieldRequiredWarn"
            width: root.itemWidth
            visible: root.isWarnState
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(10)
        }

        FieldRequiredWarn {
            objectName: "fieldRequestFailed"
            width: root.itemWidth
            visible: root.failureText !== ""
            text: root.failureText
        }

        Item {
            width: root.itemWidth
            height: root.failureText !== "" ? Global.getSize(10) : 0
        }

        FieldInternetProblemWarn {
            objectName: "fieldInternetProblemWarn"
            width: root.itemWidth
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(10)
        }

        ComponentActionButton {
            id: btnAction
            objectName: "btnAction"
            width: root.itemWidth
            height: Global.getSize(70)
            text: root.textAction
            iconSource: root.iconAction
            isBusy: root.isBusy
            onClicked: {
                if (!root.isBusy)
                    root.actionClicked()
            }
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(15)
        }
    }
}
