import QtQuick

// Fails to load on purpose: the property type does not exist.
Item {
    property NoSuchType broken
}
