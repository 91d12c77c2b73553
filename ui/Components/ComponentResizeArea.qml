import QtQuick
import org.corvane.Defines 1.0
import Corvane

// One edge or corner of the frameless main window. Reports the cursor's movement in desktop
// pixels while the left button is held; the window turns it into extra size and position.
MouseArea {
    id: root

    property point lastPos: Qt.point(0, 0)

    signal moved(real dx, real dy)

    enabled: Gui.currentScreen === Defines.ScreenTimer
    acceptedButtons: Qt.LeftButton
    hoverEnabled: enabled

    onPressed: lastPos = Gui.getMousePos()
    onPositionChanged: {
        if (!pressed)
            return
        const pos = Gui.getMousePos()
        const dx = pos.x - lastPos.x
        const dy = pos.y - lastPos.y
        lastPos = pos
        moved(dx, dy)
    }
}
