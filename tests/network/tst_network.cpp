#include <QtTest>
class TestNetwork : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
