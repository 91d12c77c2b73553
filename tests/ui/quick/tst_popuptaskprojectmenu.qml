import QtQuick
import QtTest
import Corvane
import org.corvane.Defines 1.0

Item {
    id: scene

    width: 400
    height: 300

    PopupTaskProjectMenu {
        id: menu

        x: 100
        y: 40
    }

    SignalSpy {
        id: windowSpy
        target: Gui
        signalName: "signalShowWindow"
    }

    TestCase {
        name: "PopupTaskProjectMenu"
        when: windowShown

        function findChild(item, name) {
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
            return findChild(menu.background, name)
        }

        function openMenu() {
            menu.open()
            tryCompare(menu, "opened", true)
        }

        function init() {
            Global.sizeCoeff = 1
            menu.anchorMargin = 0
            menu.close()
            tryCompare(menu, "visible", false)
            windowSpy.clear()
        }

        function test_size_data() {
            return [{ tag: "100 %", coeff: 1, w: 180, h: 104 }, { tag: "150 %", coeff: 1.5, w: 270, h: 156 }]
        }

        function test_size(data) {
            Global.sizeCoeff = data.coeff
            fuzzyCompare(menu.width, data.w, 0.001)
            fuzzyCompare(menu.height, data.h, 0.001)
        }

        function test_fadesInEachOpening() {
            for (let round = 0; round < 2; ++round) {
                compare(menu.background.opacity, 0.1)
                openMenu()
                verify(menu.background.opacity < 1)
                tryVerify(() => menu.background.opacity >= 1, 1000)
                menu.close()
                tryCompare(menu, "visible", false)
            }
        }

        function test_pointer_data() {
            return [{ tag: "at the edge", margin: 0 }, { tag: "moved left", margin: 30 }]
        }

        function test_pointer(data) {
            menu.anchorMargin = data.margin
            const pointer = part("rectPointer")
            compare(menu.width - (pointer.x + pointer.width), data.margin)
        }

        // Both rows and both caps ask for a window with 0 and close the menu.
        function test_requests_data() {
            return [
                { tag: "task row", part: "row0", window: Defines.WindowCreateNewTask },
                { tag: "top cap", part: "rectHeader", window: Defines.WindowCreateNewTask },
                { tag: "project row", part: "row1", window: Defines.WindowCreateNewProject },
                { tag: "footer", part: "rectFooter", window: Defines.WindowCreateNewProject }
            ]
        }

        function test_requests(data) {
            openMenu()
            tryVerify(() => menu.background.opacity >= 1, 1000)
            const target = part(data.part)
            mouseClick(target, target.width / 2, data.part === "rectHeader" ? 4 : target.height / 2)
            compare(windowSpy.count, 1)
            compare(windowSpy.signalArguments[0][0], data.window)
            compare(windowSpy.signalArguments[0][1], 0)
            tryCompare(menu, "opened", false)
        }

        function test_rowTexts() {
            compare(findChild(part("row0"), "lblName").text, "Add New Task")
            compare(findChild(part("row1"), "lblName").text, "Add New Project")
        }

        function test_picture() {
            menu.anchorMargin = 12
            openMenu()
            tryVerify(() => menu.background.opacity >= 1, 1000)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/popuptaskprojectmenu.png")
        }
    }
}
