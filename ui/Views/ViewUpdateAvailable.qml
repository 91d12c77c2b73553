import QtQuick

// Placeholder: the update banner is not drawn yet.
Rectangle {
    id: root

    property bool canBeShown: false

    signal contentClicked()

    color: global.colorRed
}
