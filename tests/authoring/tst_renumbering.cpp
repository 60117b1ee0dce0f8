// Word-list edits that never re-point an answer: the phrase an answer names in its first line, the lists'
// entries matched old to new, the plan of renames, its journal, and its steps taken in a real folder with a
// fault put at every operation in turn.
#include "listmapping.h"
#include "madefor.h"
#include "renumberfolder.h"
#include "renumbering.h"
#include "renumberjournal.h"
#include "responsefilename.h"
#include "toolerror.h"

#include "testfiles.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

using namespace kwirp;
using kwirp::test::ScratchDirectory;

namespace {

std::vector<ListEntry> Entries(const std::vector<std::string> &texts) {
    std::vector<ListEntry> entries;
    for (const std::string &text : texts)
        entries.push_back({text, static_cast<int>(entries.size()) + 1, false});
    return entries;
}

VocabularyLists Lists(const std::vector<std::string> &verbs, const std::vector<std::string> &nouns) {
    VocabularyLists lists;
    lists.source = "verbos.txt";
    lists.nounSource = "substantivos.txt";
    lists.verbs = Entries(verbs);
    lists.nouns = Entries(nouns);
    return lists;
}

// The adventure the tests edit: "// PHRASE" answers made under these lists.
const std::vector<std::string> Verbs{":OLHAR:OLHE:", ":ABRIR:ABRA:", ":EMPURRAR:EMPURRE:", ":PEGAR:PEGUE:"};
const std::vector<std::string> Nouns{":BA\xDA:", ":PORTA:", ":CHAVE:"};

std::string Answer(const std::string &phrase, const std::string &message) {
    return (phrase.empty() ? "" : "// " + phrase + "\r\n") + "msg " + message + "\r\n";
}

// A folder in memory: name -> bytes.
using Folder = std::map<std::string, std::string>;

// The answers of an adventure made under Verbs and Nouns, and a file that is no answer.
const Folder Adventure{
    {"000000000.txt", Answer("OLHE", "Hein?")},
    {"001000000.txt", Answer("OLHE", "Uma sala.")},
    {"002001000.txt", Answer("ABRA O BA\xDA", "Aberto.")},
    {"002002000.txt", Answer("ABRA A PORTA", "Trancada.")},
    {"002002003.txt", Answer("ABRA A PORTA COM A CHAVE", "Destrancada.")},
    {"003002000.txt", Answer("EMPURRE A PORTA", "Ela range.")},
    {"003003000.txt", Answer("", "Sem frase: empurrar a chave.")},
    {"004003000.txt", Answer("PEGUE A CHAVE", "Pega.")},
    {"verbos.txt", ""},
};

std::vector<FolderFile> FilesOf(const Folder &folder) {
    std::vector<FolderFile> files;
    for (const auto &[name, bytes] : folder)
        files.push_back({name, bytes.substr(0, bytes.find_first_of("\r\n"))});
    return files;
}

Folder Applied(Folder folder, const std::vector<AnswerMove> &moves) {
    Folder moved = folder;
    for (const AnswerMove &move : moves)
        moved.erase(move.from);
    for (const AnswerMove &move : moves)
        moved[move.to] = folder.at(move.from);
    return moved;
}

void WriteFolder(const Folder &folder) {
    for (const auto &[name, bytes] : folder)
        ScratchDirectory::write(QString::fromStdString(name), bytes);
}

Folder ReadFolder() {
    Folder folder;
    for (const QString &name : QDir(".").entryList(QDir::Files | QDir::Hidden))
        folder[name.toStdString()] = test::ReadAll(name).toStdString();
    return folder;
}

// The working directory's operations, with a fault at the operation numbered `faultAt`: that one fails with
// EIO, or, when `stop`, nothing more happens at all, as when the process is killed there.
class FaultyFolder final : public FolderOperations {
  public:
    struct Killed {};
    FaultyFolder(int faultAt, bool stop) : m_faultAt(faultAt), m_stop(stop) {}
    int operations() const { return m_count; }

    int renameNoReplace(const std::string &from, const std::string &to) override {
        return fault() ? EIO : WorkingFolder().renameNoReplace(from, to);
    }
    int writeDurably(const std::string &name, std::string_view bytes) override {
        return fault() ? EIO : WorkingFolder().writeDurably(name, bytes);
    }
    int remove(const std::string &name) override { return fault() ? EIO : WorkingFolder().remove(name); }
    int syncFolder() override { return fault() ? EIO : WorkingFolder().syncFolder(); }
    bool exists(const std::string &name) override { return WorkingFolder().exists(name); }
    bool sameBytes(const std::string &a, const std::string &b) override {
        return WorkingFolder().sameBytes(a, b);
    }

  private:
    bool fault() {
        if (++m_count != m_faultAt)
            return false;
        if (m_stop)
            throw Killed{};
        return true;
    }
    const int m_faultAt;
    const bool m_stop;
    int m_count = 0;
};

// Each answer's text once, whatever names the folder holds them under.
std::multiset<std::string> Texts(const Folder &folder) {
    std::multiset<std::string> texts;
    for (const auto &[name, bytes] : folder) {
        if (name.starts_with("0") || (name.starts_with(MovingName("")) && name.ends_with(".txt")))
            texts.insert(bytes);
    }
    return texts;
}

} // namespace

class TestRenumbering : public QObject {
    Q_OBJECT

  private slots:
    void madeForPhrase_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("phrase"); // empty: none
        const std::string file = "002001000.txt";
        QTest::newRow("a phrase") << file << std::string("// ABRA O BA\xDA") << std::string("ABRA O BA\xDA");
        QTest::newRow("hyphen form") << file << std::string("// ABRA-O") << std::string("ABRA-O");
        QTest::newRow("capitals are a phrase")
            << file << std::string("// NOTA: OK") << std::string("NOTA: OK");
        QTest::newRow("lower case") << file << std::string("// abra o ba\xFA") << std::string();
        QTest::newRow("a lower-case accent") << file << std::string("// ABRA O BA\xFA") << std::string();
        QTest::newRow("an author's note") << file << std::string("// Made for the cellar") << std::string();
        QTest::newRow("no blank") << file << std::string("//ABRA") << std::string();
        QTest::newRow("two blanks") << file << std::string("//  ABRA") << std::string();
        QTest::newRow("blank at the end") << file << std::string("// ABRA ") << std::string();
        QTest::newRow("no letter") << file << std::string("// 123 -") << std::string();
        QTest::newRow("a tab") << file << std::string("// ABRA\tO") << std::string();
        QTest::newRow("nothing") << file << std::string("// ") << std::string();
        QTest::newRow("a msg line") << file << std::string("msg ABRA") << std::string();
        QTest::newRow("any phrase's file")
            << std::string("000000000.txt") << std::string("// OLHE") << std::string();
    }
    void madeForPhrase() {
        QFETCH(std::string, name);
        QFETCH(std::string, line);
        QFETCH(std::string, phrase);
        const std::optional<std::string> read = MadeForPhrase(name, line);
        QCOMPARE(read.value_or(std::string()), phrase);
    }

    // Where a phrase leads under edited lists, and which word it lost.
    void phraseTarget_data() {
        QTest::addColumn<std::string>("phrase");
        QTest::addColumn<std::string>("name"); // the file's name, made under Verbs and Nouns
        QTest::addColumn<std::string>("target");
        QTest::addColumn<std::string>("gone");
        // The edited lists: DANCE inserted first, PEGUE gone, PORTA gone, a new noun MESA first.
        QTest::newRow("moved") << std::string("ABRA O BA\xDA") << std::string("002001000.txt")
                               << std::string("003002000.txt") << std::string();
        QTest::newRow("two nouns") << std::string("ABRA O BA\xDA COM A CHAVE") << std::string("002001003.txt")
                                   << std::string("003002003.txt") << std::string();
        QTest::newRow("verb gone") << std::string("PEGUE A CHAVE") << std::string("004003000.txt")
                                   << std::string() << std::string("PEGUE");
        QTest::newRow("noun gone") << std::string("EMPURRE A PORTA") << std::string("003002000.txt")
                                   << std::string() << std::string("A / PORTA");
        QTest::newRow("hyphen keeps the first noun")
            << std::string("ABRA-O COM A CHAVE") << std::string("002002003.txt")
            << std::string("003002003.txt") << std::string();
        QTest::newRow("a new noun is read") << std::string("OLHE A MESA") << std::string("001000000.txt")
                                            << std::string("002001000.txt") << std::string();
    }
    void phraseTarget() {
        QFETCH(std::string, phrase);
        QFETCH(std::string, name);
        QFETCH(std::string, target);
        QFETCH(std::string, gone);
        const VocabularyLists edited = Lists({":DAN\xC7"
                                              "AR:DANCE:",
                                              Verbs[0], Verbs[1], Verbs[2]},
                                             {":MESA:", Nouns[0], Nouns[2]});
        const std::vector<CommandCodes> codes = ResponseFileCodes(name);
        QCOMPARE(codes.size(), std::size_t{1});
        const PhraseTarget read = ReadPhraseTarget(phrase, codes.front(), edited);
        QCOMPARE(read.name, target);
        QCOMPARE(read.goneWord, gone);
    }

    void mapEntries_data() {
        QTest::addColumn<std::vector<std::string>>("before");
        QTest::addColumn<std::vector<std::string>>("after");
        QTest::addColumn<std::vector<int>>("newCodes"); // by old code from 1; 0 gone, -1 ambiguous
        using L = std::vector<std::string>;
        QTest::newRow("unchanged") << L{":A:", ":B:"} << L{":A:", ":B:"} << std::vector<int>{1, 2};
        QTest::newRow("inserted") << L{":A:", ":B:"} << L{":A:", ":N:", ":B:"} << std::vector<int>{1, 3};
        QTest::newRow("deleted") << L{":A:", ":B:", ":C:"} << L{":A:", ":C:"} << std::vector<int>{1, 0, 2};
        QTest::newRow("swapped") << L{":A:", ":B:"} << L{":B:", ":A:"} << std::vector<int>{2, 1};
        QTest::newRow("a synonym kept") << L{":A:AA:", ":B:"} << L{":B:", ":AA:X:"} << std::vector<int>{2, 1};
        QTest::newRow("split is ambiguous")
            << L{":A:AA:", ":B:"} << L{":A:", ":AA:", ":B:"} << std::vector<int>{-1, 3};
        QTest::newRow("merged") << L{":A:", ":B:"} << L{":A:B:"} << std::vector<int>{1, 1};
        // B was never read as entry 2: entry 1 holds it too; entry 2 is known by C alone.
        QTest::newRow("shadowed word") << L{":A:B:", ":B:C:"} << L{":B:C:", ":A:"} << std::vector<int>{-1, 1};
        QTest::newRow("no words") << L{":A:", "B"} << L{":A:", "B"} << std::vector<int>{1, 0};
    }
    void mapEntries() {
        QFETCH(std::vector<std::string>, before);
        QFETCH(std::vector<std::string>, after);
        QFETCH(std::vector<int>, newCodes);
        const EntryMapping mapping = MapEntries(Entries(before), Entries(after));
        for (std::size_t code = 1; code <= newCodes.size(); ++code)
            QCOMPARE(mapping(static_cast<WordCode>(code)), newCodes[code - 1]);
        QCOMPARE(mapping(0), 0);
        QCOMPARE(mapping(static_cast<WordCode>(before.size() + 1)), EntryMapping::Gone);
    }

    // The plan on a folder: which answers move where, and which stay.
    void plan_data() {
        QTest::addColumn<std::vector<std::string>>("verbs");
        QTest::addColumn<std::vector<std::string>>("nouns");
        QTest::addColumn<bool>("fromOld");                   // with the mapping from Verbs and Nouns
        QTest::addColumn<std::vector<std::string>>("moves"); // "from to"
        QTest::addColumn<std::vector<std::string>>("staying");
        using L = std::vector<std::string>;
        QTest::newRow("unchanged") << Verbs << Nouns << false << L{} << L{};
        QTest::newRow("two verbs swapped: two sets exchange names")
            << L{Verbs[0], Verbs[2], Verbs[1], Verbs[3]} << Nouns << false
            << L{"002001000.txt 003001000.txt", "002002000.txt 003002000.txt", "002002003.txt 003002003.txt",
                 "003002000.txt 002002000.txt"}
            << L{};
        QTest::newRow("a cycle of three")
            << L{Verbs[0], Verbs[3], Verbs[1], Verbs[2]} << Nouns << false
            << L{"002001000.txt 003001000.txt", "002002000.txt 003002000.txt", "002002003.txt 003002003.txt",
                 "003002000.txt 004002000.txt", "004003000.txt 002003000.txt"}
            << L{};
        // PEGUE A CHAVE now asks for 003003000.txt, which the answer without a phrase holds.
        QTest::newRow("a file that stays keeps its name")
            << L{Verbs[0], Verbs[2], Verbs[3], Verbs[1]} << Nouns << false
            << L{"002001000.txt 004001000.txt", "002002000.txt 004002000.txt", "002002003.txt 004002003.txt",
                 "003002000.txt 002002000.txt"}
            << L{"004003000.txt"};
        QTest::newRow("two answers asking for one name both stay")
            << L{Verbs[0],
                 ":DAN\xC7"
                 "AR:DANCE:",
                 Verbs[3], ":ABRIR:ABRA:EMPURRAR:EMPURRE:"}
            << Nouns << false << L{"002001000.txt 004001000.txt", "002002003.txt 004002003.txt"}
            << L{"002002000.txt", "003002000.txt", "004003000.txt"};
        QTest::newRow("a verb gone stays, and says so")
            << L{Verbs[0], Verbs[1], Verbs[2]} << Nouns << false << L{} << L{"004003000.txt"};
        QTest::newRow("with the old lists, the answer without a phrase follows its words")
            << L{Verbs[0], Verbs[2], Verbs[1], Verbs[3]} << Nouns << true
            << L{"002001000.txt 003001000.txt", "002002000.txt 003002000.txt", "002002003.txt 003002003.txt",
                 "003002000.txt 002002000.txt", "003003000.txt 002003000.txt"}
            << L{};
        // EMPURRAR and EMPURRE in two entries now: the phrases say which, the answer without one stays.
        QTest::newRow("with the old lists, a split entry is ambiguous")
            << L{Verbs[0], Verbs[1], ":EMPURRAR:", ":EMPURRE:", Verbs[3]} << Nouns << true
            << L{"003002000.txt 004002000.txt", "004003000.txt 005003000.txt"} << L{"003003000.txt"};
    }

    void plan() {
        QFETCH(std::vector<std::string>, verbs);
        QFETCH(std::vector<std::string>, nouns);
        QFETCH(bool, fromOld);
        QFETCH(std::vector<std::string>, moves);
        QFETCH(std::vector<std::string>, staying);
        const Folder &folder = Adventure;
        const VocabularyLists lists = Lists(verbs, nouns);
        const ListsMapping mapping = MapLists(Lists(Verbs, Nouns), lists);
        const Renumbering plan = PlanRenumbering(FilesOf(folder), lists, fromOld ? &mapping : nullptr, "");
        std::vector<std::string> planned;
        for (const AnswerMove &move : plan.moves)
            planned.push_back(move.from + " " + move.to);
        QCOMPARE(planned, moves);
        std::vector<std::string> stays;
        for (const Finding &finding : plan.staying)
            stays.push_back(finding.file);
        QCOMPARE(stays, staying);
        // After the moves, each phrase that names its answer finds it where it asks.
        for (const auto &[name, bytes] : Applied(folder, plan.moves)) {
            const std::optional<std::string> phrase = MadeForPhrase(name, bytes.substr(0, bytes.find('\r')));
            if (!phrase || std::find(staying.begin(), staying.end(), name) != staying.end())
                continue;
            const PhraseTarget target = ReadPhraseTarget(*phrase, ResponseFileCodes(name).front(), lists);
            if (target.goneWord.empty())
                QCOMPARE(target.name, name);
        }
    }

    void findingsSayWhy() {
        const Renumbering plan =
            PlanRenumbering({{"002001000.txt", "// ABRA O BA\xDA"},
                             {"003001000.txt", "msg x"},
                             {"004003000.txt", "// PEGUE A CHAVE"},
                             {"001000000.txt", "// OLHE"}},
                            Lists({Verbs[0], Verbs[3], Verbs[1]}, Nouns), nullptr, "av/");
        std::vector<std::string> texts;
        for (const Finding &finding : MisplacedAnswers(plan, "av/"))
            texts.push_back(FormatFinding(finding));
        QCOMPARE(texts, (std::vector<std::string>{
                            "av/002001000.txt:1: error: made for \"ABRA O BA\xC3\x9A\", which now asks for "
                            "003001000.txt; a file that stays holds that name, so this one stays too",
                            "av/004003000.txt:1: error: made for \"PEGUE A CHAVE\", which now asks for "
                            "002003000.txt (kwirp-check --renumber renames it)"}));
    }

    void journal() {
        const RenumberJournal journal{
            2, {{"001000000.txt", "002000000.txt", "OLHE"}, {"002000000.txt", "001000000.txt", ""}}};
        const RenumberJournal read = ReadJournal(JournalText(journal));
        QCOMPARE(read.phase, 2);
        QCOMPARE(read.moves.size(), std::size_t{2});
        QCOMPARE(read.moves[0].phrase, std::string("OLHE"));
        QCOMPARE(read.moves[1].to, std::string("001000000.txt"));
        // Only answers' names, within the folder: a journal never moves anything else.
        for (const std::string text : {"", "kwirp renumbering\nphase 3\n",
                                       "kwirp renumbering\nphase 1\n../001000000.txt 002000000.txt\n",
                                       "kwirp renumbering\nphase 1\n001000000.txt /etc/passwd\n",
                                       "kwirp renumbering\nphase 1\n001000000.txt verbos.txt\n",
                                       "kwirp renumbering\nphase 1\n001000000.txt 001000000.txt\n",
                                       "kwirp renumbering\nphase 1\n001000000.txt\n",
                                       "kwirp renumbering\nphase 1\n001000000.txt 002000000.txt"}) {
            QVERIFY_THROWS_EXCEPTION(ToolError, ReadJournal(text));
        }
        try {
            ReadJournal("kwirp renumbering\nphase 1\n001000000.txt /etc/passwd\n");
            QFAIL("a journal naming a file outside the folder was read");
        } catch (const ToolError &error) {
            QCOMPARE(
                std::string(error.what()),
                std::string("kwirp-renumber.journal:3: this is not a renumbering's journal that kwirp-check "
                            "wrote; if no renumbering was stopped, remove it."));
        }
        QCOMPARE(ReadJournal("kwirp renumbering\nphase 1\n").moves.size(), std::size_t{0});
    }

    // The steps taken in a real folder, stopped or failing at each operation in turn: the folder then holds
    // every answer once, and running again ends exactly where an unbroken run does.
    void stoppedAnywhere_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("fromOld");
        QTest::newRow("killed") << true << false;
        QTest::newRow("an operation fails") << false << false;
        QTest::newRow("killed, with the old lists") << true << true;
    }
    void stoppedAnywhere() {
        QFETCH(bool, stop);
        QFETCH(bool, fromOld);
        // The adventure, and an answer without a phrase that --from alone moves.
        Folder start = Adventure;
        start["004001000.txt"] = Answer("", "Pegar o ba\xFA.");
        // A cycle of three verbs, and a noun inserted first.
        const VocabularyLists lists =
            Lists({Verbs[0], Verbs[3], Verbs[1], Verbs[2]}, {":MESA:", Nouns[0], Nouns[1], Nouns[2]});
        const ListsMapping mapping = MapLists(Lists(Verbs, Nouns), lists);
        const ListsMapping *old = fromOld ? &mapping : nullptr;

        Folder expected;
        {
            ScratchDirectory scratch;
            WriteFolder(start);
            RenumberWorkingFolder(lists, old, "", WorkingFolder());
            expected = ReadFolder();
        }
        QVERIFY(expected != start);
        QCOMPARE(Texts(expected), Texts(start));
        int points = 0;
        for (int faultAt = 1;; ++faultAt) {
            ScratchDirectory scratch;
            WriteFolder(start);
            FaultyFolder faulty(faultAt, stop);
            bool stopped = true;
            try {
                RenumberWorkingFolder(lists, old, "", faulty);
                stopped = false;
            } catch (const FaultyFolder::Killed &) {
            } catch (const ToolError &error) {
                // What to do next: nothing, or run it again.
                const std::string said = error.what();
                QVERIFY2(said.find("kwirp-check --renumber") != std::string::npos ||
                             said.ends_with("Nothing was renamed."),
                         error.what());
            }
            if (!stopped)
                break;
            ++points;
            // All or nothing: the folder as it was, or as the whole run leaves it, or holding the journal,
            // which kwirp-check --renumber alone finishes.
            const Folder broken = ReadFolder();
            const QString where = QString("fault at %1").arg(faultAt);
            QVERIFY2(Texts(broken) == Texts(start), qPrintable(where));
            if (broken.contains(std::string(RenumberJournalFile)))
                RenumberWorkingFolder(lists, nullptr, "", WorkingFolder());
            else if (broken != expected)
                QVERIFY2(broken == start, qPrintable(where));
            if (ReadFolder() == start)
                RenumberWorkingFolder(lists, old, "", WorkingFolder());
            QVERIFY2(ReadFolder() == expected, qPrintable(where));
        }
        QVERIFY(points > 10);
        qInfo("stopped at %d points", points);
    }

    // A file that appears in the way between the plan and the move is never replaced.
    void neverReplaces() {
        ScratchDirectory scratch;
        WriteFolder({{"001000000.txt", Answer("OLHE", "A")}, {MovingName("001000000.txt"), "intruso"}});
        const std::vector<RenumberStep> steps = RenumberSteps({{"001000000.txt", "002000000.txt", "OLHE"}});
        try {
            TakeRenumberSteps(steps, WorkingFolder());
            QFAIL("a file in the way was replaced");
        } catch (const ToolError &error) {
            QVERIFY2(std::string(error.what())
                             .find("another file is in the way at kwirp-renumber.001000000.txt") !=
                         std::string::npos,
                     error.what());
        }
        const Folder after = ReadFolder();
        QCOMPARE(after.at("001000000.txt"), Answer("OLHE", "A"));
        QCOMPARE(after.at(MovingName("001000000.txt")), std::string("intruso"));
    }
};

QTEST_GUILESS_MAIN(TestRenumbering)
#include "tst_renumbering.moc"
