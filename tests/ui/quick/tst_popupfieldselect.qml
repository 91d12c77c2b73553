import QtQuick
import QtTest
import "../../../ui"
import "../../../ui/Popups"
import "fixture.js" as Fixture

Item {
    id: scene

    width: 500
    height: 600

    Global {
        id: global
    }

    ListModel {
        id: namesModel

        ListElement { elId: 1; elName: "Cab" }
        ListElement { elId: 2; elName: "ABC" }
        ListElement { elId: 3; elName: "A b" }
        ListElement { elId: 4; elName: "" }
        ListElement { elId: 5; elName: "A name far too long to fit into the row of the drop-down list" }
    }

    ListModel {
        id: longModel
    }

    ListModel {
        id: emptyModel
    }

    ListModel {
        id: threeModel

        ListElement { elId: 1; elName: "One" }
        ListElement { elId: 2; elName: "Two" }
        ListElement { elId: 3; elName: "Three" }
    }

    Item {
        id: fieldRow

        x: 20
        y: 10
        width: 390
        height: 37.2

        PopupFieldSelect {
            id: popup

            y: fieldRow.height
            width: fieldRow.width
            itemHeight: global.getSize(37.2)
            model: namesModel
        }
    }

    SignalSpy {
        id: newIdSpy
        target: popup
        signalName: "signalNewId"
    }

    TestCase {
        name: "PopupFieldSelect"
        when: windowShown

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

        function part(name) {
            return findChild(popup.contentItem, name)
        }

        function row(index) {
            const lv = part("lvMain")
            lv.forceLayout()
            lv.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => lv.itemAtIndex(index) !== null, 1000, "row " + index + " is laid out")
            return lv.itemAtIndex(index)
        }

        function shownNames() {
            const names = []
            for (let i = 0; i < part("lvMain").count; ++i) {
                const r = row(i)
                if (r.visible && r.height > 0)
                    names.push(findChild(r, "lblRow").text)
            }
            return names
        }

        function openPopup() {
            popup.open()
            tryCompare(popup, "opened", true)
        }

        function initTestCase() {
            for (let i = 0; i < 10; ++i)
                longModel.append({ elId: 100 + i, elName: "Member " + i })
            Fixture.load(Models)
        }

        function init() {
            global.sizeCoeff = 1
            popup.close()
            tryCompare(popup, "visible", false)
            popup.model = namesModel
            popup.maxVisibleItems = 6
            popup.isTaskName = false
            popup.tiSearchAlias.text = ""
            newIdSpy.clear()
        }

        function test_filter_data() {
            return [
                { tag: "empty text shows all", text: "", names: ["Cab", "ABC", "A b", "",
                  "A name far too long to fit into the row of the drop-down list"] },
                { tag: "ab in any case, not across a blank", text: "ab", names: ["Cab", "ABC"] },
                { tag: "a blank is matched as typed", text: "a ", names: ["A b", "A name far too long to fit into the row of the drop-down list"] },
                { tag: "no match", text: "zzz", names: [] }
            ]
        }

        function test_filter(data) {
            openPopup()
            const field = part("tiSearch")
            mouseClick(field)
            verify(field.activeFocus)
            for (const c of data.text)
                keyClick(c)
            compare(shownNames(), data.names)
            fuzzyCompare(popup.height, 50 + 5 * 37.2 + 16, 0.001, "the height does not follow the search")
        }

        function test_height_data() {
            return [
                { tag: "3 rows of 6", rows: 3, max: 6, listRows: 3 },
                { tag: "10 rows of 6", rows: 10, max: 6, listRows: 6 },
                { tag: "10 rows of 4", rows: 10, max: 4, listRows: 4 },
                { tag: "10 rows of 8 still 6", rows: 10, max: 8, listRows: 6 },
                { tag: "empty model", rows: 0, max: 6, listRows: 0 }
            ]
        }

        function test_height(data) {
            popup.model = data.rows === 3 ? threeModel : data.rows === 10 ? longModel : emptyModel
            popup.maxVisibleItems = data.max
            fuzzyCompare(popup.height, 50 + 37.2 * data.listRows + 16, 0.001)
            fuzzyCompare(part("lvMain").height, 37.2 * data.listRows, 0.001)
        }

        function test_heightAtZoom() {
            popup.model = longModel
            fuzzyCompare(popup.height, 289.2, 0.001)
            popup.maxVisibleItems = 4
            fuzzyCompare(popup.height, 214.8, 0.001)
            popup.model = emptyModel
            fuzzyCompare(popup.height, 66, 0.001)
            global.sizeCoeff = 1.5
            fuzzyCompare(popup.height, 99, 0.001)
        }

        function test_scrollStopsAtEnds() {
            popup.model = longModel
            openPopup()
            const lv = part("lvMain")
            // A wheel flick can still be under way when "moving" is first read on a busy machine:
            // wait for the end it must reach, then check that it stays there.
            mouseWheel(lv, 50, 50, 0, -2400)
            tryVerify(() => Math.abs(lv.contentY - 4 * 37.2) < 0.5, 10000)
            tryCompare(lv, "moving", false)
            fuzzyCompare(lv.contentY, 4 * 37.2, 0.5)
            mouseWheel(lv, 50, 50, 0, 2400)
            tryCompare(lv, "contentY", 0, 10000)
            tryCompare(lv, "moving", false)
            compare(lv.contentY, 0)
        }

        function test_choice() {
            openPopup()
            mouseClick(row(1))
            compare(newIdSpy.count, 1)
            compare(newIdSpy.signalArguments[0][0], 2)
            compare(newIdSpy.signalArguments[0][1], "ABC")
            tryCompare(popup, "opened", false)

            openPopup()
            mouseClick(scene, 480, 580)
            tryCompare(popup, "opened", false)
            compare(newIdSpy.count, 1, "a press outside chooses nothing")
        }

        function test_pressedRowIsLightGreen() {
            openPopup()
            const r = row(0)
            compare(r.color, global.colorWhite)
            mouseMove(r, 30, 10)
            compare(r.color, global.colorWhite, "no hover colour")
            mousePress(r, 30, 10)
            compare(r.color, global.colorLightGreen)
            mouseRelease(r, 30, 10)
        }

        function test_escapeKeepsPopupOpen() {
            openPopup()
            const field = part("tiSearch")
            mouseClick(field)
            keyClick("c")
            keyClick(Qt.Key_Escape)
            verify(!field.activeFocus)
            verify(popup.opened, "Escape in the field is consumed there")
        }

        function test_searchKeptUntilOwnerEmptiesIt() {
            openPopup()
            mouseClick(part("tiSearch"))
            keyClick("b")
            mouseClick(row(0))
            tryCompare(popup, "opened", false)
            openPopup()
            compare(shownNames(), ["Cab", "ABC", "A b"])
            verify(!part("tiSearch").activeFocus)
            popup.tiSearchAlias.text = ""
            compare(shownNames().length, 5)
        }

        function test_longNameElided() {
            openPopup()
            const label = findChild(row(4), "lblRow")
            verify(label.truncated)
        }

        function test_taskNames() {
            popup.model = Models.taskModel
            popup.isTaskName = true
            openPopup()
            compare(findChild(row(0), "lblRow").text, "Task 0")
            mouseClick(row(2))
            compare(newIdSpy.signalArguments[0][0], 102)
            compare(newIdSpy.signalArguments[0][1], "Task 2")
        }

        function test_picture() {
            openPopup()
            mousePress(row(1), 30, 10)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/popupfieldselect.png")
            mouseRelease(row(1), 30, 10)
        }
    }
}
