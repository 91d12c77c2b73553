import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// A task priority as a small coloured mark followed by the level's word. The mark is a square as
// high as the word; the item sets no width of its own (fullWidth tells what it takes).
Item {
    id: root

    property int currentLevel: Defines.PriorityMinValue
    readonly property color usedColor: {
        switch (currentLevel) {
        case Defines.PriorityHighest:
            return Global.colorRed
        case Defines.PriorityHigh:
            return Global.colorOrange
        case Defines.PriorityMedium:
            return Global.colorLightOrange
        case Defines.PriorityLow:
            return Global.colorGreen
        case Defines.PriorityLowest:
            return Global.colorBlue
        default:
            return Global.colorWhite
        }
    }
    readonly property real fullWidth: iconBox.width + lblWord.width
    readonly property bool isDouble: currentLevel === Defines.PriorityHighest
                                     || currentLevel === Defines.PriorityLowest

    height: lblWord.height

    Item {
        id: iconBox
        objectName: "iconBox"
        width: height
        height: lblWord.height

        Rectangle {
            objectName: "dash"
            visible: root.currentLevel === Defines.PriorityMedium
            anchors.centerIn: parent
            width: Global.getSize(10)
            height: Global.getSize(2.5)
            color: Global.colorLightOrange
        }

        ComponentArrow {
            objectName: "chevron1"
            visible: root.currentLevel !== Defines.PriorityMedium && root.currentLevel !== Defines.PriorityMinValue
            y: root.isDouble ? -Global.getSize(2.5) : 0
            width: parent.width
            height: parent.height
            thinkness: Global.getSize(2)
            length: Global.getSize(7)
            isRounded: false
            colorFill: root.usedColor
            isForwardDirection: root.currentLevel === Defines.PriorityLowest || root.currentLevel === Defines.PriorityLow
        }

        ComponentArrow {
            objectName: "chevron2"
            visible: root.isDouble
            y: Global.getSize(2.5)
            width: parent.width
            height: parent.height
            thinkness: Global.getSize(2)
            length: Global.getSize(7)
            isRounded: false
            colorFill: root.usedColor
            isForwardDirection: root.currentLevel === Defines.PriorityLowest
        }
    }

    Label {
        id: lblWord
        objectName: "lblWord"
        x: iconBox.width
        y: 0
        color: root.usedColor
        textFormat: Text.PlainText
        font.family: "Corvane Sans"
        font.bold: true
        font.pixelSize: Global.getPixelSize(14)
        text: {
            switch (root.currentLevel) {
            case Defines.PriorityHighest:
                return "Highest"
            case Defines.PriorityHigh:
                return "High"
            case Defines.PriorityMedium:
                return "Medium"
            case Defines.PriorityLow:
                return "Low"
            case Defines.PriorityLowest:
                return "Lowest"
            default:
                return ""
            }
        }
    }
}
