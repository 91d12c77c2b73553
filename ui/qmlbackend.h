#pragma once

#include "core/base.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The back end as the interface module sees it: Base and the parts it owns are singletons of the
// module, typed, so that every lookup in a document is qualified and can be checked ahead of time.
// Each engine is given the Base it shows before its first document loads.
class QmlBackend
{
public:
    // Makes base the engine's back end and lets the engine find the compiled-in modules.
    static void attach(QQmlEngine& engine, Base& base);

    static Base* base(QQmlEngine* engine);
    static Gui* gui(QQmlEngine* engine);
    static Models* models(QQmlEngine* engine);
    static Prefs* prefs(QQmlEngine* engine);
    static Updater* updater(QQmlEngine* engine);
};

// The singletons. The engine must not delete what the back end owns.
struct BaseSingleton
{
    Q_GADGET
    QML_FOREIGN(Base)
    QML_NAMED_ELEMENT(Base)
    QML_SINGLETON

public:
    static Base* create(QQmlEngine* engine, QJSEngine*) { return QmlBackend::base(engine); }
};

struct GuiSingleton
{
    Q_GADGET
    QML_FOREIGN(Gui)
    QML_NAMED_ELEMENT(Gui)
    QML_SINGLETON

public:
    static Gui* create(QQmlEngine* engine, QJSEngine*) { return QmlBackend::gui(engine); }
};

struct ModelsSingleton
{
    Q_GADGET
    QML_FOREIGN(Models)
    QML_NAMED_ELEMENT(Models)
    QML_SINGLETON

public:
    static Models* create(QQmlEngine* engine, QJSEngine*) { return QmlBackend::models(engine); }
};

struct PrefsSingleton
{
    Q_GADGET
    QML_FOREIGN(Prefs)
    QML_NAMED_ELEMENT(Prefs)
    QML_SINGLETON

public:
    static Prefs* create(QQmlEngine* engine, QJSEngine*) { return QmlBackend::prefs(engine); }
};

struct UpdaterSingleton
{
    Q_GADGET
    QML_FOREIGN(Updater)
    QML_NAMED_ELEMENT(Updater)
    QML_SINGLETON

public:
    static Updater* create(QQmlEngine* engine, QJSEngine*) { return QmlBackend::updater(engine); }
};
