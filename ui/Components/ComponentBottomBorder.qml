import QtQuick
import Corvane

// The thin separator along the bottom of a row or panel.
Rectangle {
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: 1
    color: Global.colorLightGrey
}
