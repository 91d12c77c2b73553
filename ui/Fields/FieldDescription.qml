import QtQuick
import QtQuick.Controls

// Multi-line rich-text row: the content as HTML (valueText) and as its bare characters
// (txtComment). It lies beneath the rows before it, so that what they draw beyond their own
// bounds (the due-date calendar) stays visible over it.
Item {
    id: root

    property string strName: ""
    property string strHintText: ""
    property color colorName: global.colorGrey
    property alias valueText: taValue.text
    // Reading text as well makes the binding follow every edit, not only changes of length.
    // Rich text separates its paragraphs and lines with U+2029 and U+2028 and keeps no-break
    // spaces: the plain text has line feeds and spaces there.
    property string txtComment: taValue.text, taValue.getText(0, taValue.length).replace(/[\u2028\u2029]/g, "\n").replace(/\u00a0/g, " ")

    z: -1
    height: global.getSize(112)

    Label {
        id: lblName
        objectName: "lblName"

        x: global.getSize(10)
        y: global.getSize(10)
        text: root.strName
        color: root.colorName
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(12)))
    }

    ScrollView {
        id: scrollView
        objectName: "scrollView"

        anchors.fill: parent
        anchors.leftMargin: global.getSize(10)
        anchors.topMargin: global.getSize(35)
        anchors.rightMargin: global.getSize(10)
        anchors.bottomMargin: global.getSize(10)
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical.policy: ScrollBar.AlwaysOff

        TextArea {
            id: taValue
            objectName: "taValue"

            leftPadding: 0
            topPadding: 0
            rightPadding: 0
            bottomPadding: 0
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.WrapAnywhere
            selectByMouse: true
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Math.max(1, Math.round(global.getSize(15)))

            background: Rectangle {
                color: global.colorWhite
            }
        }
    }

    // Over the area's opaque background, or it would never be seen; a label takes no clicks.
    Label {
        id: lblHint
        objectName: "lblHint"

        x: global.getSize(10)
        y: global.getSize(35)
        visible: root.txtComment.length === 0
        text: root.strHintText
        color: global.colorGreyBorder
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
    }
}
