// One command, from Enter to the frame that shows the answer, on the demo's typical response file, against
// the raw cost of finding and reading that file; how the time splits between the core and the widgets; and
// how the parser's cost grows with the vocabulary, up to an Enter at 10,000 entries.
#include "benchsupport.h"
#include "commandcycle.h"
#include "console.h"
#include "cp1252.h"
#include "headlessconsole.h"
#include "phraseparser.h"
#include "windowbench.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kwirp::bench;
using kwirp::Vocabulary;

namespace {

constexpr double NsPerUs = 1e3;
constexpr double NsPerMs = 1e6;
constexpr double Frame60HzMs = 16;

// The floor under every command that answers from a file: find the file, and read it whole in one read
// sized by what stat said, trusting the short read to be the end.
std::size_t RawStatAndRead(const char *name) {
    static char buffer[kwirp::ScriptViewCapacity + 1];
    struct stat status = {};
    if (::stat(name, &status) != 0)
        return 0;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    const auto wanted = std::min(static_cast<std::size_t>(status.st_size) + 1, sizeof buffer);
    const ssize_t got = ::read(fd, buffer, wanted);
    ::close(fd);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::string ReadWhole(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<double> Scaled(const std::vector<std::int64_t> &ns, double unit) {
    std::vector<double> scaled;
    scaled.reserve(ns.size());
    for (const std::int64_t value : ns)
        scaled.push_back(static_cast<double>(value) / unit);
    return scaled;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// `count` entries of two synonyms each, ":VERBO1:VERBA1:" and so on.
Vocabulary Generated(std::size_t count, const std::string &first, const std::string &second) {
    Vocabulary entries;
    entries.reserve(count);
    for (std::size_t i = 1; i <= count; ++i)
        entries.push_back(":" + first + std::to_string(i) + ":" + second + std::to_string(i) + ":");
    return entries;
}

// The phrase that costs most at a vocabulary's size: both words are in its last entries, and the article
// between them is in none, so each of the three lookups reads a whole list.
std::string CostliestPhrase(std::size_t count) {
    return "VERBA" + std::to_string(count) + " A COISA" + std::to_string(count);
}

void FillList(QListWidget &list, const Vocabulary &entries) {
    list.clear();
    for (const std::string &entry : entries)
        list.addItem(QString::fromStdString(entry));
}

struct CommandTimes {
    std::vector<std::int64_t> raw;
    std::vector<std::int64_t> core;
    std::vector<std::int64_t> window;
};

// Interleaves the raw read, the core cycle and the window's Enter, so that drift falls on all three alike.
CommandTimes TimeCommands(TForm1 &form, kwirp::HeadlessConsole &console, const std::string &phrase,
                          const std::string &fileName, int rounds) {
    kwirp::CommandCycle cycle(console);
    const QString typed = QString::fromStdString(phrase);
    CommandTimes times;
    const auto raw = [&] { times.raw.push_back(TimeNs([&] { RawStatAndRead(fileName.c_str()); })); };
    const auto core = [&] {
        console.phrase = phrase;
        times.core.push_back(TimeNs([&] { cycle.RunCommand(); }));
    };
    // The raw read and the core each follow a window's Enter, as a player's next command does: whatever
    // ran just before leaves the caches in the same state for both.
    for (int i = 0; i < rounds; ++i) {
        times.window.push_back(EnterNs(form, typed));
        i % 2 == 0 ? raw() : core();
        times.window.push_back(EnterNs(form, typed));
        i % 2 == 0 ? core() : raw();
    }
    // Both must have found the file and run it, and agree on the answer.
    if (console.message.empty() || console.message == kwirp::UnknownCommandMessage ||
        console.message != kwirp::ToCp1252(form.Mensag->text()))
        throw std::runtime_error("the command was not answered from " + fileName);
    return times;
}

void OneCommand(TForm1 &form, const std::string &demoFile, int rounds) {
    const std::string fileName = "001001000.txt";
    ScratchFolder::Write(fileName, demoFile);
    // The core alone: the console the authors' tools play on, which holds texts and paints nothing.
    kwirp::HeadlessConsole console(form.verbs(), form.nouns());
    const CommandTimes times = TimeCommands(form, console, "PEGUE A MALA", fileName, rounds);

    const Summary raw = Summarise(Scaled(times.raw, NsPerUs));
    const Summary core = Summarise(Scaled(times.core, NsPerUs));
    const Summary window = Summarise(Scaled(times.window, NsPerUs));
    Report report("One command: PEGUE A MALA, Enter to the answer painted, " +
                  std::to_string(demoFile.size()) + "-byte response file (" + std::to_string(rounds) +
                  " interleaved rounds)");
    report.Add({"Enter to message shown, median", window.median / 1e3, "raw stat + read", raw.median / 1e3,
                "ms", Goal::None()});
    report.Add({"Enter to message shown, p99", window.p99 / 1e3, "raw stat + read", raw.p99 / 1e3, "ms",
                Goal::ValueAtMost(Frame60HzMs)});
    report.Add({"core alone (parse to run), median", core.median, "raw stat + read", raw.median, "us",
                Goal::RatioAtMost(3)});
    report.Add({"core alone (parse to run), p99", core.p99, "raw stat + read", raw.p99, "us", Goal::None()});

    // Where the window's share goes: painting, mostly.
    const double widgets = window.median - core.median;
    report.Note("split of the median Enter: core " + Fixed(core.median, 1) + " us (" +
                Fixed(100 * core.median / window.median, 1) + "%), widgets " + Fixed(widgets, 1) + " us (" +
                Fixed(100 * widgets / window.median, 1) + "%)");
}

struct ParseCost {
    double parseNs = 0;
    double floorNs = 0;
};

// The parser's cost per phrase, and the floor: one search for each of the phrase's words through the same
// bytes held as one text, which any lookup in an unindexed list must at least read.
ParseCost TimeParse(const Vocabulary &verbs, const Vocabulary &nouns, const std::string &phrase) {
    std::string verbText;
    std::string nounText;
    for (const std::string &entry : verbs)
        verbText += entry;
    for (const std::string &entry : nouns)
        nounText += entry;
    std::istringstream words(phrase);
    std::vector<std::string> keys;
    for (std::string word; words >> word;)
        keys.push_back(":" + word + ":");

    const auto timePerCall = [](auto &&work) {
        std::vector<double> rounds;
        for (int round = 0; round < 5; ++round) {
            int calls = 0;
            const std::int64_t start = NowNs();
            std::int64_t elapsed = 0;
            do {
                work();
                ++calls;
                elapsed = NowNs() - start;
            } while (elapsed < 40'000'000 || calls < 10);
            rounds.push_back(static_cast<double>(elapsed) / calls);
        }
        return Summarise(rounds).median;
    };
    volatile std::size_t sink = 0;
    ParseCost cost;
    cost.parseNs = timePerCall([&] {
        const kwirp::CommandCodes codes = kwirp::ParsePhrase(phrase, verbs, nouns, 0);
        sink = sink + static_cast<std::size_t>(codes.Noun1Code);
    });
    // memmem, the C library's substring search, rather than std::string::find, which stops at every colon.
    const auto search = [](const std::string &text, const std::string &key) {
        return ::memmem(text.data(), text.size(), key.data(), key.size()) != nullptr;
    };
    cost.floorNs = timePerCall([&] {
        sink = sink + search(verbText, keys.front());
        for (std::size_t i = 1; i < keys.size(); ++i)
            sink = sink + search(nounText, keys[i]);
    });
    return cost;
}

void Scaling(TForm1 &form, const std::string &demoFile, int rounds) {
    Report report("Scaling: parser cost per phrase with growing vocabularies (both lists of the same size)");
    const ParseCost shipped = TimeParse(form.verbs(), form.nouns(), "PEGUE A MALA");
    report.Add({"parse, shipped lists (1 + 1 entries)", shipped.parseNs / NsPerUs, "memmem per word",
                shipped.floorNs / NsPerUs, "us", Goal::None()});
    std::string perEntry;
    for (const std::size_t count : {std::size_t{100}, std::size_t{1000}, std::size_t{10000}}) {
        const ParseCost cost = TimeParse(Generated(count, "VERBO", "VERBA"),
                                         Generated(count, "NOME", "COISA"), CostliestPhrase(count));
        report.Add({"parse, " + std::to_string(count) + " entries, worst phrase", cost.parseNs / NsPerUs,
                    "memmem per word", cost.floorNs / NsPerUs, "us", Goal::None()});
        perEntry += (perEntry.empty() ? "" : ", ") +
                    Fixed(cost.parseNs / (3.0 * static_cast<double>(count)), 2) + " ns at " +
                    std::to_string(count);
        if (count == 10000)
            report.Note("throughput at 10,000 entries: " + Fixed(1e9 / cost.parseNs, 0) +
                        " phrases/s; shipped lists: " + Fixed(1e9 / shipped.parseNs, 0) + " phrases/s");
    }
    report.Note("cost per entry read (three whole lists a phrase): " + perEntry);

    // A player's Enter with 10,000 entries in each list, the words in the last ones.
    constexpr std::size_t Large = 10000;
    const Vocabulary verbs = Generated(Large, "VERBO", "VERBA");
    const Vocabulary nouns = Generated(Large, "NOME", "COISA");
    FillList(*form.Verbos, verbs);
    FillList(*form.Palavs, nouns);
    const kwirp::WordCode last = static_cast<kwirp::WordCode>(Large);
    const std::string fileName = kwirp::ResponseFileName({last, last, 0});
    ScratchFolder::Write(fileName, demoFile);
    kwirp::HeadlessConsole console(verbs, nouns);
    const CommandTimes times = TimeCommands(form, console, CostliestPhrase(Large), fileName, rounds);
    const Summary core = Summarise(Scaled(times.core, NsPerMs));
    const Summary window = Summarise(Scaled(times.window, NsPerMs));
    Report enter("Enter with 10,000 entries in each list, worst phrase (" + std::to_string(rounds) +
                 " rounds)");
    enter.Add({"Enter to message shown, p99", window.p99, "core alone, p99", core.p99, "ms",
               Goal::ValueAtMost(Frame60HzMs)});
    enter.Add({"Enter to message shown, median", window.median, "core alone, median", core.median, "ms",
               Goal::None()});

    // Where an Enter at this size goes: the window keeps its lists converted, so the parse is what grows.
    enter.Note("of the median Enter: parsing " +
               Fixed(TimeParse(verbs, nouns, CostliestPhrase(Large)).parseNs / NsPerMs, 2) + " ms");
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    int rounds = 2000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(10, std::atoi(argv[i + 1]));
    }
    try {
        const std::string demoFile = ReadWhole(KWIRP_DEMO_DIR "/001001000.txt");
        const ScratchFolder folder;
        TForm1 form;
        StopOnErrorDialog(form);
        ShowAndSettle(form);
        OneCommand(form, demoFile, rounds);
        Scaling(form, demoFile, std::max(10, rounds / 10));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kwirp_bench_command: %s\n", error.what());
        return 1;
    }
}
