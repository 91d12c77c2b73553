#include "core/base.h"
#include "core/metatypes.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <memory>

// Components tested by themselves, each test file with its own Global { id: global }, against the
// real context objects of the back end.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        registerCrossThreadMetaTypes();
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("XDG_SESSION_TYPE", "x11");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_base = std::make_unique<Base>();
        m_base->registerQmlTypes(engine->rootContext());
        engine->rootContext()->setContextProperty(QStringLiteral("Base"), m_base.get());
        // Renderings a person can look at, beside those of the interface host.
        QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(CORVANE_SCREENSHOT_DIR));
    }

    void cleanupTestCase() { m_base.reset(); }

private:
    std::unique_ptr<Base> m_base;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_components, Setup)

#include "main.moc"
