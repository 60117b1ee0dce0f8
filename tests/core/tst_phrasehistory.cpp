/*
 * Checks a walk through entered phrases: add appends one, older steps back and newer steps
 * forward, with nullopt once there is nowhere left to go. The text handed to the first older call
 * is kept as a draft, and newer gives it back after the latest phrase. Each test builds its own
 * history, so no state passes between them.
 */
#include "phrasehistory.h"

#include <QTest>

using kwirp::PhraseHistory;

class TestPhraseHistory : public QObject {
    Q_OBJECT

  private slots:
    void walksBackAndForth() {
        PhraseHistory history;
        QCOMPARE(history.older(std::u32string(U"typed")), std::nullopt);
        QCOMPARE(history.newer(), std::nullopt);

        history.add(std::u32string(U"PEGUE"));
        history.add(std::u32string(U"PEGUE A MALA"));
        QCOMPARE(history.older(std::u32string(U"PEG")), std::u32string(U"PEGUE A MALA"));
        // The walk has already begun, so this argument must not replace the draft "PEG" expected
        // below.
        QCOMPARE(history.older(std::u32string(U"ignored")), std::u32string(U"PEGUE"));
        QCOMPARE(history.older(std::u32string(U"ignored")), std::nullopt); // stays at the oldest
        QCOMPARE(history.newer(), std::u32string(U"PEGUE A MALA"));
        QCOMPARE(history.newer(), std::u32string(U"PEG")); // what was being typed
        QCOMPARE(history.newer(), std::nullopt);
    }

    void keepsNoEmptyPhraseNorARepeat() {
        PhraseHistory history;
        history.add(std::u32string(U"PEGUE"));
        history.add(std::u32string());
        history.add(std::u32string(U"PEGUE"));
        QCOMPARE(history.older(std::u32string()), std::u32string(U"PEGUE"));
        QCOMPARE(history.older(std::u32string()), std::nullopt);
    }

    void enteringAPhraseEndsTheWalk() {
        PhraseHistory history;
        history.add(std::u32string(U"A"));
        history.add(std::u32string(U"B"));
        QCOMPARE(history.older(std::u32string()), std::u32string(U"B"));
        QCOMPARE(history.older(std::u32string()), std::u32string(U"A"));
        // "A" differs from the latest phrase "B", so it is stored again and the next walk starts
        // from it.
        history.add(std::u32string(U"A"));
        QCOMPARE(history.older(std::u32string()), std::u32string(U"A"));
        QCOMPARE(history.older(std::u32string()), std::u32string(U"B"));
    }
};

QTEST_APPLESS_MAIN(TestPhraseHistory)
#include "tst_phrasehistory.moc"
