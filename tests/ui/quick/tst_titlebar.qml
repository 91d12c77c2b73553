import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 400
    height: 60

    ComponentTitlebar {
        id: bar

        width: 400
        height: 38.6
    }

    SignalSpy {
        id: closeSpy
        target: bar
        signalName: "signalClose"
    }

    SignalSpy {
        id: minimizeSpy
        target: bar
        signalName: "signalMinimize"
    }

    TestCase {
        name: "Titlebar"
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

        function init() {
            Global.sizeCoeff = 1
            bar.isFixed = false
            bar.isMinimizeEnabled = false
            closeSpy.clear()
            minimizeSpy.clear()
        }

        function test_sizes_data() {
            return [
                { tag: "55 %", coeff: 0.55, fixed: false, dot: 6.6, xs: [7.7, 18.7, 29.7], font: 11 },
                { tag: "150 %", coeff: 1.5, fixed: false, dot: 18, xs: [21, 51, 81], font: 17 },
                { tag: "fixed at 150 %", coeff: 1.5, fixed: true, dot: 12, xs: [14, 34, 54], font: 11 }
            ]
        }

        function test_sizes(data) {
            Global.sizeCoeff = data.coeff
            bar.isFixed = data.fixed
            const names = ["dotClose", "dotMinimize", "dotMaximize"]
            for (let i = 0; i < 3; ++i) {
                const dot = findChild(bar, names[i])
                fuzzyCompare(dot.width, data.dot, 0.001)
                fuzzyCompare(dot.x, data.xs[i], 0.001)
            }
            compare(bar.lblTitle.font.pixelSize, data.font)
        }

        function test_dots() {
            const close = findChild(bar, "dotClose")
            const minimize = findChild(bar, "dotMinimize")
            mouseClick(minimize)
            compare(minimizeSpy.count, 0, "a disabled minimise dot emits nothing")
            compare(minimize.border.width, 1)
            bar.isMinimizeEnabled = true
            mouseClick(minimize)
            compare(minimizeSpy.count, 1)
            mouseClick(findChild(bar, "dotMaximize"))
            compare(closeSpy.count + minimizeSpy.count, 1, "the maximise dot never reacts")
            mousePress(close)
            mouseMove(scene, 390, 50)
            mouseRelease(scene, 390, 50)
            compare(closeSpy.count, 0, "a press released outside the dot emits nothing")
            mouseClick(close)
            compare(closeSpy.count, 1)
        }
    }
}
