/*
 * Checks how a history of entered phrases is walked with older() and newer(), which return an
 * empty optional when there is nowhere further to go. The position of the walk lives in the object
 * between calls, so each test starts from a fresh history.
 */
#include "phrasehistory.h"

#include <QTest>

using kwirp::PhraseHistory;

class TestPhraseHistory : public QObject {
    Q_OBJECT

private slots:
    void walksBackAndForth() {
        PhraseHistory history;
        QCOMPARE(history.older(QStringLiteral("typed")), std::nullopt);
        QCOMPARE(history.newer(), std::nullopt);

        history.add(QStringLiteral("PEGUE"));
        history.add(QStringLiteral("PEGUE A MALA"));
        // The text given to the first older() is kept as the draft. Once the walk has begun the
        // argument no longer counts, which is why the last step forward gives "PEG" and not
        // "ignored".
        QCOMPARE(history.older(QStringLiteral("PEG")), QStringLiteral("PEGUE A MALA"));
        QCOMPARE(history.older(QStringLiteral("ignored")), QStringLiteral("PEGUE"));
        QCOMPARE(history.older(QStringLiteral("ignored")), std::nullopt); // stays at the oldest
        QCOMPARE(history.newer(), QStringLiteral("PEGUE A MALA"));
        QCOMPARE(history.newer(), QStringLiteral("PEG"));                // what was being typed
        QCOMPARE(history.newer(), std::nullopt);
    }

    void keepsNoEmptyPhraseNorARepeat() {
        PhraseHistory history;
        history.add(QStringLiteral("PEGUE"));
        history.add(QString());
        history.add(QStringLiteral("PEGUE"));
        // The empty phrase left no entry, so the second PEGUE counted as a repeat of the newest
        // one, and a single step back exhausts the history.
        QCOMPARE(history.older(QString()), QStringLiteral("PEGUE"));
        QCOMPARE(history.older(QString()), std::nullopt);
    }

    void enteringAPhraseEndsTheWalk() {
        PhraseHistory history;
        history.add(QStringLiteral("A"));
        history.add(QStringLiteral("B"));
        QCOMPARE(history.older(QString()), QStringLiteral("B"));
        QCOMPARE(history.older(QString()), QStringLiteral("A"));
        // The walk stands at the oldest entry here. Had add() not ended it, the next older() would
        // return nothing.
        history.add(QStringLiteral("A"));
        QCOMPARE(history.older(QString()), QStringLiteral("A"));
        QCOMPARE(history.older(QString()), QStringLiteral("B"));
    }
};

QTEST_APPLESS_MAIN(TestPhraseHistory)
#include "tst_phrasehistory.moc"
