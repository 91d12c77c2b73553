#!/bin/sh
# Installs everything the tracker, its tests and benchmarks need, from Debian 12 packages.
# Run as root on a fresh machine.
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    ca-certificates cmake g++ make pkg-config clang-format \
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools \
    qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6opengl6-dev libqt6sql6-sqlite \
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window \
    qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models \
    qml6-module-qt-labs-platform qml6-module-qttest qml6-module-qtmultimedia \
    qtkeychain-qt6-dev libopencv-dev libturbojpeg0-dev libx11-dev libxext-dev libssl-dev \
    libbenchmark-dev fonts-inter fonts-open-sans \
    dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth libgl1-mesa-dri \
    openbox trayer xdotool x11-utils imagemagick libfaketime faketime
