import QtQuick
import QtQuick.Controls

// Interface only; the drawing and the start/stop and organization sections come next.
Popup {
    id: root

    property bool isShowTimer: true
    property bool isHideOrg: false
    property bool isAnchorVisible: true
    property int anchorMargin: 0
    property int separatorIndex1: -1
    property int separatorIndex2: -1
    property alias model: repMenuItems.model
    readonly property bool isActive: Base.runningTaskId !== 0 && Base.runningTaskId === Base.selectedTaskId

    signal signalItemClicked(int itemIndex)

    width: global.getSize(200)
    padding: 0

    Column {
        Repeater {
            id: repMenuItems

            delegate: Label {
                required property int index
                required property string elName

                text: elName
                textFormat: Text.PlainText
            }
        }
    }
}
