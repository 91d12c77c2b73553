// The road's tracker reads its input devices where the driver of the road puts them. An X server
// without hardware has no kernel devices, so what a person types would never reach the tracker;
// the driver writes key and pointer events into FIFOs that stand in for them.
#include "monitoring/trackingactivity_linux.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void useRoadInputDevices()
{
    const QString folder = qEnvironmentVariable("CORVANE_ROAD_INPUT_DIR");
    if (!folder.isEmpty())
        InputDevicePaths::set(QDir(folder).filePath(QStringLiteral("devices")), folder);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useRoadInputDevices)
