pragma ComponentBehavior: Bound

import QtQuick

// A place for a screen that is made the first time it is wanted and then kept, sized by it. The
// window can show before the screens it does not show yet are built.
Item {
    id: slot

    required property Component screen
    property bool wanted: false
    property Item item: null

    implicitWidth: item ? item.width : 0
    implicitHeight: item ? item.height : 0

    function make() {
        if (wanted && !item)
            item = screen.createObject(slot)
    }

    onWantedChanged: make()
    Component.onCompleted: make()
}
