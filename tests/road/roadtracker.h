#pragma once

#include "support/servicestandin.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the tests of the road tracker share: the stand-in of the service it talks to, and the
// environment it starts in, its clock shifted with libfaketime and running cSpeed times faster.
namespace RoadTracker {

constexpr int cSpeed = 10;

QString fileText(const QString& path);

// Polls until the condition holds, keeping the stand-in's event loop turning.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

// The stand-in on the port the road tracker talks to, with its authority written where the
// tracker reads it, and answering the service's time with serviceTimeMs(). Null when the port is
// taken (another road test running?) or the authority cannot be written.
std::unique_ptr<ServiceStandIn> startStandIn(const std::function<qint64()>& serviceTimeMs);

// The tracker's environment: this process's, the tracker's input devices in inputDir, the time
// zone UTC, and with fakeStartMs a shifted clock starting there.
QProcessEnvironment environment(const QString& inputDir, std::optional<qint64> fakeStartMs);

} // namespace RoadTracker
