#pragma once

class Base;
class QQmlApplicationEngine;
class QQmlNetworkAccessManagerFactory;
class QWindow;

// The start of the tracker as the executable makes it, shared with the start-up benchmark so
// that both time the same road.
namespace AppStart {

// Settings of the application object: the tray keeps the tracker alive with every window
// closed, the locale, the types that queued signals carry between threads, and the scene graph.
void prepareApplication();

// Large blocks (screenshots, photos, their JPEG and upload buffers) go back to the system when
// freed: the tracker runs all day and needs them only every few minutes.
void returnLargeBlocks();

// Qt Quick draws with its software renderer unless QT_QUICK_BACKEND or QSG_RHI_BACKEND names
// another; to be called before the first window exists.
void selectSceneGraph();

// Gives the engine its back end, its network access and the controls' style, and starts
// the back end; the main document can be loaded next.
void prepareEngine(Base& base, QQmlApplicationEngine& engine,
                   QQmlNetworkAccessManagerFactory& networkAccess);

// Keeps the back end told whether the main window is on screen: hidden or minimised, nobody
// sees its clock, which then stops announcing its per-second texts.
void followMainWindow(Base& base, QWindow& window);

} // namespace AppStart
