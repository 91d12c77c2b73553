#include "ui/qmlbackend.h"

#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>

// Generated with the modules' type registrations, which register themselves when their module is
// first imported; referenced here so that the linker keeps them, as a module plug-in would.
void qml_register_types_Corvane();
void qml_register_types_org_corvane_Defines();

namespace {

// The back end of each living engine. Interface tests run several engines one after another.
QHash<const QQmlEngine*, Base*>& backends()
{
    static QHash<const QQmlEngine*, Base*> map;
    return map;
}

template<typename T> T* kept(T* object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

void QmlBackend::attach(QQmlEngine& engine, Base& base)
{
    volatile auto registerInterface = &qml_register_types_Corvane;
    volatile auto registerDefines = &qml_register_types_org_corvane_Defines;
    Q_UNUSED(registerInterface);
    Q_UNUSED(registerDefines);
    // The modules are compiled in under qrc:/<module path>/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QQmlEngine* key = &engine;
    backends().insert(key, &base);
    QObject::connect(&engine, &QObject::destroyed, [key] { backends().remove(key); });
}

Base* QmlBackend::base(QQmlEngine* engine)
{
    return kept(backends().value(engine));
}

Gui* QmlBackend::gui(QQmlEngine* engine)
{
    Base* b = base(engine);
    return b ? kept(&b->m_gui) : nullptr;
}

Models* QmlBackend::models(QQmlEngine* engine)
{
    Base* b = base(engine);
    return b ? kept(&b->m_models) : nullptr;
}

Prefs* QmlBackend::prefs(QQmlEngine* engine)
{
    Base* b = base(engine);
    return b ? kept(&b->m_prefs) : nullptr;
}

Updater* QmlBackend::updater(QQmlEngine* engine)
{
    Base* b = base(engine);
    return b ? kept(&b->m_updater) : nullptr;
}
