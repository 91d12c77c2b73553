import QtQuick
import QtTest
import Corvane
import "fixture.js" as Fixture

Item {
    id: scene

    width: 500
    height: 600

    Item {
        id: filterBox

        x: 20
        y: 10
        width: 300
        height: 30

        PopupSelector {
            id: popupSelectClient

            y: filterBox.height
            width: filterBox.width
            itemHeight: 30
            isClientDropdown: true
            model: Models.filterTasksByClientsModel
            currentName: "ALL CLIENTS"
            defaultName: "ALL CLIENTS"
        }

        PopupSelector {
            id: popupSelectProject

            y: filterBox.height
            width: filterBox.width
            itemHeight: 30
            isClientDropdown: false
            model: Models.filterTasksByProjectsModel
            currentName: "ALL PROJECTS"
            defaultName: "ALL PROJECTS"
        }
    }

    SignalSpy {
        id: idSpy
        signalName: "currentIdChanged"
    }

    TestCase {
        name: "PopupSelector"
        when: windowShown

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findChild(kids[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item && kids.indexOf(item.contentItem) < 0)
                return findChild(item.contentItem, name)
            return null
        }

        function part(popup, name) {
            return findChild(popup.contentItem, name)
        }

        function rowNames(popup) {
            const lv = part(popup, "lvMain")
            const names = []
            for (let i = 0; i < lv.count; ++i)
                names.push(findChild(row(popup, i), "lblRow").text)
            lv.positionViewAtBeginning()
            return names
        }

        function row(popup, index) {
            const lv = part(popup, "lvMain")
            lv.forceLayout()
            lv.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => lv.itemAtIndex(index) !== null, 1000, "row " + index + " is laid out")
            return lv.itemAtIndex(index)
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        function initTestCase() {
            Fixture.load(Models)
        }

        function init() {
            Global.sizeCoeff = 1
            for (const popup of [popupSelectClient, popupSelectProject]) {
                popup.close()
                popup.searchText = ""
                popup.currentId = 0
                popup.currentName = popup.defaultName
                popup.itemHeight = 30
            }
            Models.filterProjectsByClient(0)
            idSpy.clear()
        }

        function typeSearch(popup, text) {
            popup.open()
            tryCompare(popup, "opened", true)
            const field = part(popup, "tiSearch")
            mouseClick(field)
            verify(field.activeFocus, "a click into the search area focuses the field")
            typeText(text)
            return field
        }

        // The search narrows the real picker models as typed; the popup follows with its height.
        function test_search_data() {
            return [
                { tag: "clients, no keyword", client: true, text: "", names: ["Acme", "Babcock", "Cabot"] },
                { tag: "clients, ab in any case", client: true, text: "aB", names: ["Babcock", "Cabot"] },
                { tag: "clients, AC", client: true, text: "AC", names: ["Acme"] },
                { tag: "clients, no match", client: true, text: "zz", names: [] },
                { tag: "clients, a blank matches only a blank", client: true, text: "a ", names: [] },
                { tag: "projects, no keyword", client: false, text: "",
                  names: ["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"] },
                { tag: "projects, eta", client: false, text: "eta", names: ["Beta", "Zeta", "Eta", "Theta"] },
                { tag: "projects, no match", client: false, text: "qq", names: [] }
            ]
        }

        function test_search(data) {
            const popup = data.client ? popupSelectClient : popupSelectProject
            const other = data.client ? popupSelectProject : popupSelectClient
            const otherCount = part(other, "lvMain").count
            typeSearch(popup, data.text)
            compare(popup.searchText, data.text)
            compare(rowNames(popup), data.names)
            compare(part(other, "lvMain").count, otherCount, "the other picker is not filtered")
            const visible = Math.min(data.names.length, 6)
            compare(popup.visibleItems, visible)
            compare(popup.height, 30 * (visible + 2.5))
            compare(part(popup, "lvMain").height, 30 * visible)
            compare(part(popup, "searchArea").height, 45)
            compare(part(popup, "rectSelectAll").height, 30)
        }

        function test_searchTextWrite() {
            popupSelectProject.searchText = "gam"
            compare(part(popupSelectProject, "lvMain").count, 1, "a write filters while closed")
            popupSelectProject.searchText = ""
            compare(part(popupSelectProject, "lvMain").count, 8, "an empty text lifts the filter")
            verify(!popupSelectProject.opened)
        }

        function test_longListScrollsWithinBounds() {
            popupSelectProject.open()
            tryCompare(popupSelectProject, "opened", true)
            const lv = part(popupSelectProject, "lvMain")
            compare(lv.height, 180)
            compare(lv.contentHeight, 240)
            compare(lv.boundsBehavior, Flickable.StopAtBounds)
            mouseWheel(lv, 50, 50, 0, -1200)
            tryCompare(lv, "moving", false)
            compare(lv.contentY, 60, "the wheel stops at the last row")
            mouseWheel(lv, 50, 50, 0, 1200)
            tryCompare(lv, "moving", false)
            compare(lv.contentY, 0, "and at the first")
        }

        // Name first, then id: a handler of currentIdChanged reads the new name.
        function test_choice_data() {
            return [
                { tag: "a client row", first: 1, firstId: 2, firstName: "Babcock" },
                { tag: "the first row", first: 0, firstId: 1, firstName: "Acme" }
            ]
        }

        function test_choice(data) {
            const popup = popupSelectClient
            let nameSeen = ""
            const seeName = () => nameSeen = popup.currentName
            popup.currentIdChanged.connect(seeName)
            idSpy.target = popup
            popup.open()
            tryCompare(popup, "opened", true)
            mouseClick(row(popup, data.first))
            compare(popup.currentId, data.firstId)
            compare(popup.currentName, data.firstName)
            compare(nameSeen, data.firstName)
            compare(idSpy.count, 1)
            verify(!popup.opened, "a choice closes the popup")

            popup.open()
            tryCompare(popup, "opened", true)
            mouseClick(row(popup, data.first))
            compare(idSpy.count, 1, "the same row again sends no change")
            verify(!popup.opened)

            popup.open()
            tryCompare(popup, "opened", true)
            mouseClick(part(popup, "rectSelectAll"))
            compare(popup.currentId, 0)
            compare(popup.currentName, "ALL CLIENTS")
            compare(nameSeen, "ALL CLIENTS")
            compare(idSpy.count, 2)

            popup.open()
            tryCompare(popup, "opened", true)
            mouseClick(part(popup, "rectSelectAll"))
            compare(idSpy.count, 2, "the all row while all is chosen sends no change")
            verify(!popup.opened)
            popup.currentIdChanged.disconnect(seeName)
        }

        function test_sideStripsIgnorePointer() {
            const popup = popupSelectClient
            popup.open()
            tryCompare(popup, "opened", true)
            const first = row(popup, 0)
            mouseMove(first, 5, 15)
            compare(first.color, Global.colorWhite, "the left strip does not highlight")
            mouseClick(first, 5, 15)
            mouseClick(first, first.width - 5, 15)
            verify(popup.opened, "the strips choose nothing")
            compare(popup.currentId, 0)
            mouseMove(first, 40, 15)
            compare(first.color, Global.colorGreyHovered)
            const all = part(popup, "rectSelectAll")
            mouseMove(all, 3, 15)
            compare(all.color, Global.colorGreyHovered, "the all row answers across its width")
        }

        function test_greenMarksTheChoice_data() {
            return [
                { tag: "all", id: 0, allGreen: true, greenRow: -1 },
                { tag: "Cabot", id: 3, allGreen: false, greenRow: 2 },
                { tag: "an id not listed", id: 99, allGreen: false, greenRow: -1 }
            ]
        }

        function test_greenMarksTheChoice(data) {
            const popup = popupSelectClient
            popup.currentId = data.id
            popup.open()
            tryCompare(popup, "opened", true)
            compare(part(popup, "lblSelectAll").color,
                    data.allGreen ? Global.colorGreen : Global.colorGrey)
            for (let i = 0; i < 3; ++i)
                compare(findChild(row(popup, i), "lblRow").color,
                        i === data.greenRow ? Global.colorGreen : Global.colorGrey, "row " + i)
        }

        function test_escapeAndOutsidePress() {
            const popup = popupSelectClient
            popup.currentId = 2
            popup.currentName = "Babcock"
            const field = typeSearch(popup, "b")
            keyClick(Qt.Key_Escape)
            verify(!field.activeFocus, "Escape takes the focus from the field")
            verify(popup.opened)
            mouseClick(scene, 480, 580)
            tryCompare(popup, "opened", false)
            compare(popup.currentId, 2)
            compare(popup.currentName, "Babcock")

            popup.open()
            tryCompare(popup, "opened", true)
            compare(field.text, "b", "the keyword survives closing")
            compare(part(popup, "lvMain").count, 2, "and so does the filter")
            verify(!field.activeFocus, "a reopened popup has no focused field")
        }

        function test_zeroItemHeight() {
            popupSelectClient.itemHeight = 0
            compare(popupSelectClient.height, 0)
        }

        function test_picture() {
            popupSelectProject.currentId = 12
            popupSelectProject.open()
            tryCompare(popupSelectProject, "opened", true)
            mouseMove(row(popupSelectProject, 1), 40, 15)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/popupselector.png")
        }
    }
}
