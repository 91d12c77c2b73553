pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// The drop-down menu of the sign-in screen, of the task list and of the timer screen: the menu's
// sections in a white box with rounded ends. By default the box has a grey outline, an anchor
// whose tip can stand out of the top edge, and it fades in as a whole on opening. A capped menu
// (isCapped) is the timer screen's: its owner caps its height, its rows scroll when they are
// taller than the cap, its box has no outline at the top or bottom, and only its white
// background fades in.
Popup {
    id: root

    property bool isShowTimer: true
    property bool isHideOrg: false
    property bool isAnchorVisible: true
    property int anchorMargin: 0
    property int separatorIndex1: -1
    property int separatorIndex2: -1
    property alias model: columnMain.model
    // The timer screen's variant, told above.
    property bool isCapped: false
    // The greatest height a capped menu may take; set by the owner before each opening.
    property int pop_height: 0
    readonly property bool isActive: columnMain.isActive

    signal signalItemClicked(int itemIndex)

    // Reports the item as if its row had been clicked, leaving the menu open.
    function itemClicked(itemIndex) {
        signalItemClicked(itemIndex)
    }

    // At least the design width; wider where a row's text needs it.
    width: Math.max(Global.getSize(200), Math.ceil(columnMain.naturalWidth))
    height: isCapped ? Math.min(columnMain.height + 2 * rectMain.borderRadius, pop_height)
                     : columnMain.height + 2 * rectMain.borderRadius
    padding: 0

    onOpened: timerOpacity.start()
    onClosed: {
        timerOpacity.stop()
        rectBackground.opacity = 0.1
    }

    // The fade runs on the background; the rest of the menu follows it unless the menu is capped.
    background: Rectangle {
        id: rectBackground
        objectName: "rectBackground"

        // The capped menu's square corners show at the header's rounded ends.
        visible: root.isCapped
        opacity: 0.1
        color: Global.colorWhite

        Timer {
            id: timerOpacity
            objectName: "timerOpacity"
            interval: 25
            repeat: true
            // Counted in tenths, so that ten steps reach exactly 1.
            onTriggered: {
                rectBackground.opacity = Math.min(1, Math.round(rectBackground.opacity * 10 + 1) / 10)
                if (rectBackground.opacity >= 1)
                    stop()
            }
        }
    }

    contentItem: Item {
        id: rectMain
        objectName: "rectMain"

        readonly property real borderRadius: Global.getSize(9)

        opacity: root.isCapped ? 1 : rectBackground.opacity

        component Cap: Rectangle {
            width: parent.width
            height: 2 * rectMain.borderRadius
            radius: rectMain.borderRadius
            color: Global.colorWhite
            border.width: root.isCapped ? 0 : 1
            border.color: Global.colorLightGrey
        }

        Cap {
            objectName: "header"
            y: 0
        }

        Rectangle {
            id: anchorMark
            objectName: "anchorMark"
            visible: root.isAnchorVisible
            x: rectMain.width - root.anchorMargin - width
            y: 0
            width: Global.getSize(20)
            height: width
            rotation: 45
            color: Global.colorWhite
            border.width: 1
            border.color: Global.colorLightGrey
        }

        // White under the anchor's lower half and the header's lower outline.
        Rectangle {
            x: rectMain.borderRadius
            y: 1
            width: rectMain.width - 2 * rectMain.borderRadius
            height: Global.getSize(30)
            color: Global.colorWhite
        }

        Rectangle {
            x: rectMain.width - Global.getSize(5) - width
            y: Global.getSize(5)
            width: Global.getSize(15)
            height: width
            color: Global.colorWhite
        }

        Cap {
            objectName: "footer"
            visible: !root.isCapped
            y: rectMain.height - height
        }

        ScrollView {
            id: scrollView
            objectName: "scrollView"
            y: rectMain.borderRadius
            width: rectMain.width
            // Capped, the view reaches the bottom edge and the rows scroll under the header.
            // Otherwise it is exactly as tall as the rows: they neither move under a drag nor clip.
            height: root.isCapped ? rectMain.height - rectMain.borderRadius : columnMain.height
            clip: root.isCapped
            contentWidth: availableWidth
            contentHeight: columnMain.height

            ScrollBar.vertical: ScrollBar {
                objectName: "scrollBar"
                parent: scrollView
                x: scrollView.width - width
                y: scrollView.topPadding
                height: scrollView.availableHeight
                policy: scrollView.contentHeight > scrollView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            PopupMenuSections {
                id: columnMain
                width: scrollView.availableWidth
                isShowTimer: root.isShowTimer
                isHideOrg: root.isHideOrg
                separatorIndex1: root.separatorIndex1
                separatorIndex2: root.separatorIndex2
                onItemClicked: itemIndex => root.signalItemClicked(itemIndex)
                onFinished: root.close()
            }
        }

        // The view's flickable clips of itself: an uncapped menu draws its rows unclipped, to
        // the very pixel where the rows end.
        Binding {
            target: scrollView.contentItem
            property: "clip"
            value: root.isCapped
        }

        Rectangle {
            x: 0
            y: rectMain.borderRadius
            width: 1
            height: rectMain.height - 2 * rectMain.borderRadius
            color: Global.colorLightGrey
        }

        Rectangle {
            x: rectMain.width - 1
            y: rectMain.borderRadius
            width: 1
            height: rectMain.height - 2 * rectMain.borderRadius
            color: Global.colorLightGrey
        }
    }
}
