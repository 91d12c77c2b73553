import QtQuick

// Placeholder: the welcome pages are not drawn yet.
Item {
    id: root
}
