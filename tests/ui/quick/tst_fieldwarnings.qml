import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 420
    height: 200

    Column {
        id: column

        x: 15
        y: 10
        spacing: 0

        FieldRequiredWarn {
            id: requiredWarn

            width: 390
        }

        FieldInternetProblemWarn {
            id: internetWarn

            width: 390
        }
    }

    TestCase {
        name: "FieldWarnings"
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

        function goOffline() {
            // The installer download's network failure: the back end's own road to the offline state.
            Updater.signalSetOffline()
            tryCompare(Base, "isOffline", true)
        }

        function goOnline() {
            Base.resetOffline()
            tryCompare(Base, "isOffline", false)
        }

        function init() {
            Global.sizeCoeff = 1
            requiredWarn.visible = true
            openedUrls.clear()
        }

        function cleanup() {
            if (Base.isOffline)
                goOnline()
        }

        function test_requiredBox() {
            compare(requiredWarn.height, 34)
            compare(findChild(requiredWarn, "lblMessage").text, "* fields required")
            compare(requiredWarn.color, Global.colorLightRed)
            compare(requiredWarn.border.color, Global.colorRed)
            requiredWarn.visible = false
            tryCompare(column, "height", 0)
        }

        // A long text, such as a service's explanation, wraps inside the box, which grows with it.
        function test_longTextWraps() {
            const label = findChild(requiredWarn, "lblMessage")
            requiredWarn.text = "The task name may not be greater than 255 characters, and the service explains why at length."
            verify(label.lineCount > 1)
            verify(label.paintedWidth <= requiredWarn.width)
            verify(requiredWarn.height > label.contentHeight)
            requiredWarn.text = "* fields required"
            compare(requiredWarn.height, 34)
        }

        // The box follows the back end's state while it is shown, and the column shrinks with it.
        function test_followsOfflineState() {
            verify(!internetWarn.visible)
            tryCompare(column, "height", 34)
            goOffline()
            verify(internetWarn.visible)
            tryCompare(column, "height", 34 + 77)
            goOnline()
            verify(!internetWarn.visible)
            tryCompare(column, "height", 34)
        }

        function test_linkLine() {
            goOffline()
            const link = findChild(internetWarn, "lblLink")
            verify(link.text.length > 0)
            compare(link.text, Gui.webAppHost())
            verify(link.font.underline)
            mouseClick(findChild(internetWarn, "lblLine1"))
            mouseClick(internetWarn, 8, 8)
            compare(openedUrls.urls().length, 0, "only the link line reacts")
            mouseClick(link)
            const urls = openedUrls.urls()
            compare(urls.length, 1)
            const opened = urls[0].replace(/^https?:\/\//, "").replace(/\/.*$/, "")
            compare(opened, link.text, "the text names the host the link opens")
        }

        function test_picture() {
            goOffline()
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldwarnings.png")
        }
    }
}
