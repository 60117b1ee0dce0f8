/*
 * Builds a test program whose single slot does nothing, so it passes by running.
 */
#include <QTest>
class Tst : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_APPLESS_MAIN(Tst)
#include "tst_cp1252.moc"
