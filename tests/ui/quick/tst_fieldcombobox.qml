import QtQuick
import QtTest
import Corvane
import "fixture.js" as Fixture

Item {
    id: scene

    width: 420
    height: 420

    ListModel {
        id: emptyModel
    }

    FieldComboBox {
        id: field

        x: 15
        y: 10
        width: 390
        strName: "CLIENT"
        strHintText: "Select client"
        model: Models.clientsModel
    }

    SignalSpy {
        id: idSpy
        target: field
        signalName: "currentIdChanged"
    }

    TestCase {
        name: "FieldComboBox"
        when: windowShown

        property string nameAtIdChange: ""

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChild(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function popup() {
            return field.popupFieldSelectAlias
        }

        function popupRow(index) {
            const lv = findChild(popup().contentItem, "lvMain")
            lv.forceLayout()
            tryVerify(() => lv.itemAtIndex(index) !== null, 1000)
            return lv.itemAtIndex(index)
        }

        function openByClick(x) {
            mouseClick(field, x, 45)
            tryCompare(popup(), "opened", true)
        }

        function closePopup() {
            popup().close()
            tryCompare(popup(), "visible", false)
        }

        function initTestCase() {
            Fixture.load(Models)
            field.currentIdChanged.connect(() => nameAtIdChange = field.currentName)
        }

        function init() {
            Global.sizeCoeff = 1
            closePopup()
            field.model = Models.clientsModel
            field.isWarnState = false
            field.isValueUnderline = false
            field.currentId = 0
            field.currentName = ""
            popup().tiSearchAlias.text = ""
            // Two moves: hover leaves only on a move, not where the pointer already stands.
            mouseMove(scene, 405, 395)
            mouseMove(scene, 410, 400)
            idSpy.clear()
        }

        // Id first, then name: a window's handler of currentIdChanged still reads the old name.
        function test_pickFromRealClients() {
            field.currentId = 3
            field.currentName = "Cabot"
            idSpy.clear()
            openByClick(100)
            mouseClick(popupRow(1))
            compare(field.currentId, 2)
            compare(field.currentName, "Babcock")
            compare(nameAtIdChange, "Cabot")
            compare(idSpy.count, 1)
            tryCompare(popup(), "opened", false)
            compare(findChild(field, "lblValue").text, "Babcock")
            compare(findChild(field, "lblValue").color, Global.colorGrey)
        }

        function test_sameIdAgain() {
            field.currentId = 1
            field.currentName = "Old name"
            idSpy.clear()
            openByClick(100)
            mouseClick(popupRow(0))
            compare(idSpy.count, 0, "no change of id, no handler")
            compare(field.currentName, "Acme", "the name is written again")
        }

        function test_whereAClickOpens_data() {
            return [
                { tag: "hint text", x: 30, y: 45, opens: true },
                { tag: "empty space", x: 250, y: 45, opens: true },
                { tag: "arrow", x: 372, y: 45, opens: true },
                { tag: "caption strip", x: 30, y: 12, opens: false }
            ]
        }

        function test_whereAClickOpens(data) {
            mouseClick(field, data.x, data.y)
            if (data.opens)
                tryCompare(popup(), "opened", true)
            else
                verify(!popup().opened)
        }

        function test_openState() {
            openByClick(100)
            verify(!field.enabled, "the row is disabled while its list is open")
            const arrow = findChild(field, "arrow")
            verify(!arrow.isForwardDirection, "the arrow points up")
            compare(findChild(field, "bottomBorder").color, Global.colorGreen)
            compare(arrow.colorFill, Global.colorGreen)
            fuzzyCompare(popup().y, 37.2, 0.001)
            compare(popup().width, 390)
            mouseClick(scene, 410, 400)
            tryCompare(popup(), "opened", false)
            compare(field.currentId, 0, "a press outside chooses nothing")
            verify(field.enabled)
            verify(arrow.isForwardDirection)
        }

        function test_look_data() {
            return [
                { tag: "normal", warn: false, hover: false, line: "colorGreyBorder", caption: "colorGrey" },
                { tag: "hovered", warn: false, hover: true, line: "colorGreen", caption: "colorGrey" },
                { tag: "warning", warn: true, hover: false, line: "colorRed", caption: "colorRed" },
                { tag: "warning hovered", warn: true, hover: true, line: "colorRed", caption: "colorRed" }
            ]
        }

        function test_look(data) {
            field.isWarnState = data.warn
            mouseMove(field, 100, 45)
            if (!data.hover)
                mouseMove(scene, 410, 400)
            compare(findChild(field, "bottomBorder").color, Global[data.line])
            compare(findChild(field, "arrow").colorFill, Global[data.line])
            compare(findChild(field, "lblName").color, Global[data.caption])
        }

        function test_warningStillChooses() {
            field.isWarnState = true
            openByClick(100)
            compare(findChild(field, "bottomBorder").color, Global.colorRed)
            mouseClick(popupRow(2))
            compare(field.currentId, 3)
            compare(findChild(field, "lblName").color, Global.colorRed, "red until the window clears it")
        }

        function test_valueLabel_data() {
            return [
                { tag: "no choice", id: 0, name: "", underline: true, text: "Select client", color: "colorGreyBorder", under: false },
                { tag: "id 0 keeps an old name hidden", id: 0, name: "Acme", underline: false, text: "Select client", color: "colorGreyBorder", under: false },
                { tag: "negative id", id: -1, name: "Acme", underline: true, text: "Select client", color: "colorGreyBorder", under: false },
                { tag: "a choice", id: 1, name: "Acme", underline: false, text: "Acme", color: "colorGrey", under: false },
                { tag: "a choice underlined", id: 1, name: "Acme", underline: true, text: "Acme", color: "colorGrey", under: true },
                { tag: "an id with an empty name", id: 7, name: "", underline: false, text: "", color: "colorGrey", under: false },
                { tag: "markup stays text", id: 7, name: "<b>Bold</b>", underline: false, text: "<b>Bold</b>", color: "colorGrey", under: false }
            ]
        }

        function test_valueLabel(data) {
            field.isValueUnderline = data.underline
            field.currentId = data.id
            field.currentName = data.name
            const label = findChild(field, "lblValue")
            compare(label.text, data.text)
            compare(label.color, Global[data.color])
            compare(label.font.underline, data.under)
            compare(label.textFormat, Text.PlainText)
        }

        function test_longNameElided() {
            field.currentId = 5
            field.currentName = "A client name much longer than the row has room for in its value place"
            verify(findChild(field, "lblValue").truncated)
        }

        function test_emptyModel() {
            field.model = emptyModel
            openByClick(100)
            compare(findChild(popup().contentItem, "lvMain").count, 0)
            fuzzyCompare(popup().height, 66, 0.001)
        }

        function test_picture() {
            field.currentId = 2
            field.currentName = "Babcock"
            field.isValueUnderline = true
            openByClick(100)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldcombobox_open.png")
        }
    }
}
