#pragma once

class Base;
class QQmlApplicationEngine;
class QQmlNetworkAccessManagerFactory;

// The start of the tracker as the executable makes it, shared with the start-up benchmark so
// that both time the same road.
namespace AppStart {

// Settings of the application object: the tray keeps the tracker alive with every window
// closed, the locale, and the types that queued signals carry between threads.
void prepareApplication();

// Gives the engine its back end, its network access and the controls' style, and starts
// the back end; the main document can be loaded next.
void prepareEngine(Base& base, QQmlApplicationEngine& engine,
                   QQmlNetworkAccessManagerFactory& networkAccess);

} // namespace AppStart
