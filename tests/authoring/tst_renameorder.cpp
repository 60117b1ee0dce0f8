// The renames an author makes by hand in a folder the studio cannot write in: made one at a time in the order
// given, each goes to a free name, and the folder ends as the renumbering would leave it.
#include "renameorder.h"

#include <QTest>

#include <map>
#include <set>
#include <string>
#include <vector>

using kwirp::AnswerMove;
using kwirp::Rename;

Q_DECLARE_METATYPE(std::vector<AnswerMove>)
Q_DECLARE_METATYPE(std::vector<Rename>)
Q_DECLARE_METATYPE(std::set<std::string>)

namespace {

std::string Describe(const std::vector<Rename> &order) {
    std::string text;
    for (const Rename &rename : order)
        text += rename.from + ">" + rename.to + " ";
    return text;
}

} // namespace

class TestRenameOrder : public QObject {
    Q_OBJECT

  private slots:
    void order_data() {
        QTest::addColumn<std::vector<AnswerMove>>("moves");
        QTest::addColumn<std::set<std::string>>("others"); // files of the folder that stay
        QTest::addColumn<std::vector<Rename>>("expected");
        QTest::newRow("none") << std::vector<AnswerMove>{} << std::set<std::string>{}
                              << std::vector<Rename>{};
        QTest::newRow("to free names")
            << std::vector<AnswerMove>{{"001.txt", "011.txt", ""}, {"002.txt", "012.txt", ""}}
            << std::set<std::string>{"000.txt"}
            << std::vector<Rename>{{"001.txt", "011.txt"}, {"002.txt", "012.txt"}};
        // A verb inserted before both: 002 must leave before 001 takes its name.
        QTest::newRow("chain") << std::vector<AnswerMove>{{"001.txt", "002.txt", "A"},
                                                          {"002.txt", "003.txt", "B"}}
                               << std::set<std::string>{}
                               << std::vector<Rename>{{"002.txt", "003.txt"}, {"001.txt", "002.txt"}};
        // The chain's end listed first, and its start last: each found in its turn.
        QTest::newRow("chain listed backwards")
            << std::vector<AnswerMove>{{"002.txt", "003.txt", ""},
                                       {"003.txt", "004.txt", ""},
                                       {"001.txt", "002.txt", ""}}
            << std::set<std::string>{}
            << std::vector<Rename>{{"003.txt", "004.txt"}, {"002.txt", "003.txt"}, {"001.txt", "002.txt"}};
        QTest::newRow("swap") << std::vector<AnswerMove>{{"001.txt", "002.txt", ""},
                                                         {"002.txt", "001.txt", ""}}
                              << std::set<std::string>{}
                              << std::vector<Rename>{{"001.txt", "kwirp-renumber.001.txt"},
                                                     {"002.txt", "001.txt"},
                                                     {"kwirp-renumber.001.txt", "002.txt"}};
        QTest::newRow("cycle of three") << std::vector<AnswerMove>{{"001.txt", "002.txt", ""},
                                                                   {"002.txt", "003.txt", ""},
                                                                   {"003.txt", "001.txt", ""}}
                                        << std::set<std::string>{}
                                        << std::vector<Rename>{{"001.txt", "kwirp-renumber.001.txt"},
                                                               {"003.txt", "001.txt"},
                                                               {"002.txt", "003.txt"},
                                                               {"kwirp-renumber.001.txt", "002.txt"}};
        // The folder holds the spare name already: another is taken, and the file there stays untouched.
        QTest::newRow("spare name taken")
            << std::vector<AnswerMove>{{"001.txt", "002.txt", ""}, {"002.txt", "001.txt", ""}}
            << std::set<std::string>{"kwirp-renumber.001.txt"}
            << std::vector<Rename>{{"001.txt", "kwirp-renumber.001.txt.2"},
                                   {"002.txt", "001.txt"},
                                   {"kwirp-renumber.001.txt.2", "002.txt"}};
        // A swap beside a chain whose start is listed after its end.
        QTest::newRow("swap and chain") << std::vector<AnswerMove>{{"001.txt", "002.txt", ""},
                                                                   {"002.txt", "001.txt", ""},
                                                                   {"005.txt", "006.txt", ""},
                                                                   {"004.txt", "005.txt", ""}}
                                        << std::set<std::string>{"003.txt"}
                                        << std::vector<Rename>{{"001.txt", "kwirp-renumber.001.txt"},
                                                               {"002.txt", "001.txt"},
                                                               {"kwirp-renumber.001.txt", "002.txt"},
                                                               {"005.txt", "006.txt"},
                                                               {"004.txt", "005.txt"}};
    }
    void order() {
        QFETCH(std::vector<AnswerMove>, moves);
        QFETCH(std::set<std::string>, others);
        QFETCH(std::vector<Rename>, expected);
        const std::vector<Rename> order = kwirp::RenameOrder(moves, others);
        QCOMPARE(Describe(order), Describe(expected));

        // Made one at a time: never over a file, and every answer ends under its new name.
        std::map<std::string, std::string> folder; // name -> whose text
        for (const std::string &name : others)
            folder[name] = name;
        for (const AnswerMove &move : moves)
            folder[move.from] = move.from;
        for (const Rename &rename : order) {
            QVERIFY2(folder.count(rename.from),
                     qPrintable(QString::fromStdString(rename.from + " is not there")));
            QVERIFY2(!folder.count(rename.to), qPrintable(QString::fromStdString(rename.to + " is taken")));
            folder[rename.to] = folder[rename.from];
            folder.erase(rename.from);
        }
        std::map<std::string, std::string> expectedFolder;
        for (const std::string &name : others)
            expectedFolder[name] = name;
        for (const AnswerMove &move : moves)
            expectedFolder[move.to] = move.from;
        QVERIFY(folder == expectedFolder);
    }
};

QTEST_GUILESS_MAIN(TestRenameOrder)
#include "tst_renameorder.moc"
