pragma ComponentBehavior: Bound

import QtQuick
import Corvane

// A chevron of two rotated bars, or a check mark when the second bar is shortened. The bars are
// centred on the item's centre and may reach beyond its bounds.
Item {
    id: root

    property real thinkness: 0
    property real length: 0
    property bool isCheckMode: false
    property bool isVerticalDirection: true
    property bool isForwardDirection: true
    property bool isRounded: true
    property color colorFill: Global.colorWhite

    // Each bar moves off the centre line so that the corner of its inner end that lies furthest
    // in the pointing direction touches it: (length - thinkness) / sqrt(8) for a bar turned by 45°.
    readonly property real sqrt8: 2.8284271247461903

    component Bar: Rectangle {
        property real shift: 0

        antialiasing: true
        color: root.colorFill
        height: root.thinkness
        radius: root.isRounded ? root.thinkness * 0.5 : 0
        x: (root.width - width) / 2 + (root.isVerticalDirection ? shift : 0)
        y: (root.height - height) / 2 + (root.isVerticalDirection ? 0 : shift)
    }

    Bar {
        id: bar1
        objectName: "bar1"
        width: root.length
        shift: (width - root.thinkness) / root.sqrt8
        rotation: root.isForwardDirection ? -45 : 45
    }

    Bar {
        id: bar2
        objectName: "bar2"
        width: root.isCheckMode ? root.length * 0.7 : root.length
        shift: (root.thinkness - width) / root.sqrt8
        rotation: root.isForwardDirection ? 45 : -45
    }
}
