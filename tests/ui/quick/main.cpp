#include "core/base.h"
#include "core/metatypes.h"
#include "ui/qmlbackend.h"

#include <QDesktopServices>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <QStringList>
#include <QUrl>

#include <memory>

// Addresses that the components hand to the desktop land here instead of in a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QStringList urls() const { return m_urls; }
    Q_INVOKABLE void clear() { m_urls.clear(); }

public slots:
    void openUrl(const QUrl& url) { m_urls.append(url.toString()); }

private:
    QStringList m_urls;
};

// Components tested by themselves, each test file in an engine of its own (with its own style
// singleton), against the real back end.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        registerCrossThreadMetaTypes();
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("XDG_SESSION_TYPE", "x11");
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urlCatcher, "openUrl");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        if (!m_base)
            m_base = std::make_unique<Base>();
        QmlBackend::attach(*engine, *m_base);
        // Renderings a person can look at, beside those of the interface host.
        QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(CORVANE_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("openedUrls"), &m_urlCatcher);
    }

    void cleanupTestCase()
    {
        m_base.reset();
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

private:
    UrlCatcher m_urlCatcher;
    std::unique_ptr<Base> m_base;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_components, Setup)

#include "main.moc"
