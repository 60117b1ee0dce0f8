// Large scripts: a response file at the script view's capacity, as many short lines and as one long line,
// loaded by Enter and shown in the window, against a bare QPlainTextEdit given the same text. Each run is a
// process of its own, so that its peak memory is its own; KWIRP and the bare widget take turns.
#include "../console/cp1252.h"
#include "../scripts/responsefile.h"
#include "benchsupport.h"
#include "windowbench.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>

using namespace kwirp::bench;

namespace {

constexpr double NsPerMs = 1e6;
constexpr int ScrollSteps = 40; // from the top, or the left, to the end

// Processes of each kind for each shape, and loads in each process; the first load of a process is
// scrolled through, and its peak memory reported. --smoke makes both as small as they go, to show that the
// benchmark still runs.
int Runs = 7;
int Loads = 16;

// Windows-1252 text of exactly the view's capacity: lines of a msg command each, or one msg line.
std::string ScriptText(bool oneLine) {
    const std::size_t capacity = kwirp::ScriptViewCapacity;
    std::string text;
    text.reserve(capacity);
    if (oneLine) {
        text = "msg ";
        while (text.size() < capacity)
            text += "Voc\xEA pegou a mala de couro. ";
    } else {
        for (int i = 1; text.size() < capacity; ++i)
            text += "msg Linha " + std::to_string(i) + ": voc\xEA pegou a mala de couro.\r\n";
    }
    text.resize(capacity);
    return text;
}

// The text as the script view ends up holding it, for the bare widget.
QString ViewText(const std::string &script) {
    QString text;
    for (const std::string &line : kwirp::SplitScriptLines(script)) {
        if (!text.isEmpty())
            text += u'\n';
        text += kwirp::FromCp1252(line);
    }
    return text;
}

struct Blocks {
    std::int64_t handlerNs = 0; // what runs before the first repaint: Enter, or setPlainText
    std::int64_t paintNs = 0;
    std::int64_t longestScrollNs = 0;
};

// Scrolls `view` from start to end in even steps, each repainted before the next, and gives the longest.
std::int64_t LongestScroll(QPlainTextEdit &view, bool oneLine) {
    QScrollBar &bar = oneLine ? *view.horizontalScrollBar() : *view.verticalScrollBar();
    std::int64_t longest = 0;
    for (int step = 1; step <= ScrollSteps; ++step) {
        const int value = static_cast<int>(static_cast<std::int64_t>(bar.maximum()) * step / ScrollSteps);
        longest = std::max(longest, TimeNs([&] {
                               bar.setValue(value);
                               PaintPending();
                           }));
    }
    bar.setValue(0);
    PaintPending();
    return longest;
}

// One run of KWIRP or of the bare widget; prints its figures for the parent.
int Child(bool oneLine, bool bare) {
    const std::string script = ScriptText(oneLine);
    const ScratchFolder folder;
    ScratchFolder::Write("001000000.txt", script); // PEGUE
    std::vector<Blocks> loads;
    std::int64_t residentBefore = 0;
    std::int64_t peak = 0;

    if (bare) {
        // The same widget as the script view, set up alike. The window it is copied from is never shown, and
        // stays, so that the memory it would free cannot serve the load measured here.
        const TForm1 form;
        QPlainTextEdit view;
        view.setFont(form.Memo1->font());
        view.setLineWrapMode(form.Memo1->lineWrapMode());
        view.setVerticalScrollBarPolicy(form.Memo1->verticalScrollBarPolicy());
        view.resize(form.Memo1->size());
        const QString text = ViewText(script);
        ShowAndSettle(view);
        residentBefore = ResidentKiB();
        ResetPeakResident();
        for (int i = 0; i < Loads; ++i) {
            Blocks blocks;
            blocks.handlerNs = TimeNs([&] { view.setPlainText(text); });
            blocks.paintNs = TimeNs(PaintPending);
            if (i == 0) {
                blocks.longestScrollNs = LongestScroll(view, oneLine);
                peak = PeakResidentKiB();
            }
            loads.push_back(blocks);
        }
        if (view.document()->characterCount() < static_cast<int>(text.size()))
            throw std::runtime_error("the bare view lost text");
    } else {
        TForm1 form;
        StopOnErrorDialog(form);
        ShowAndSettle(form);
        residentBefore = ResidentKiB();
        ResetPeakResident();
        for (int i = 0; i < Loads; ++i) {
            TypePhrase(form, QStringLiteral("PEGUE"));
            Blocks blocks;
            blocks.handlerNs = TimeNs([&] { PressEnter(form); });
            blocks.paintNs = TimeNs(PaintPending);
            if (i == 0) {
                blocks.longestScrollNs = LongestScroll(*form.Memo1, oneLine);
                peak = PeakResidentKiB();
            }
            loads.push_back(blocks);
        }
        if (form.Memo1->document()->characterCount() < static_cast<int>(kwirp::ScriptViewCapacity / 2))
            throw std::runtime_error("the script was not shown");
    }

    // Every load's figures go to the parent, which pools them over the runs.
    std::printf("scroll_ns=%" PRId64 " peak_kib=%" PRId64 "\n", loads.front().longestScrollNs,
                std::max<std::int64_t>(peak - residentBefore, 0));
    for (const Blocks &blocks : loads)
        std::printf("handler_ns=%" PRId64 " paint_ns=%" PRId64 "\n", blocks.handlerNs, blocks.paintNs);
    return 0;
}

struct Samples {
    std::vector<double> firstLoadMs;
    std::vector<double> loadMs;
    std::vector<double> handlerMs;
    std::vector<double> paintMs;
    std::vector<double> scrollMs;
    std::vector<double> peakKiB;
};

void RunOnce(const char *shape, const char *subject, Samples &samples) {
    std::int64_t ignored = 0;
    const std::string output = RunChild(
        {OwnFolder() + "/kwirp_bench_scripts", "--child", shape, subject, std::to_string(Loads)}, ignored);
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);
    samples.scrollMs.push_back(Field(line, "scroll_ns") / NsPerMs);
    samples.peakKiB.push_back(Field(line, "peak_kib"));
    for (bool first = true; std::getline(lines, line); first = false) {
        const double handler = Field(line, "handler_ns") / NsPerMs;
        const double paint = Field(line, "paint_ns") / NsPerMs;
        (first ? samples.firstLoadMs : samples.loadMs).push_back(handler + paint);
        if (!first) {
            samples.handlerMs.push_back(handler);
            samples.paintMs.push_back(paint);
        }
    }
}

void Compare(const char *shape, const std::string &title) {
    Samples kwirp;
    Samples bare;
    for (int run = 0; run < Runs; ++run) {
        if (run % 2 == 0) {
            RunOnce(shape, "kwirp", kwirp);
            RunOnce(shape, "bare", bare);
        } else {
            RunOnce(shape, "bare", bare);
            RunOnce(shape, "kwirp", kwirp);
        }
    }
    Report report(title + " (" + std::to_string(Runs) + " processes each, " + std::to_string(Loads) +
                  " loads in each)");
    report.Add({"load + display, median", Summarise(kwirp.loadMs).median, "bare QPlainTextEdit",
                Summarise(bare.loadMs).median, "ms", Goal::RatioAtMost(1.1)});
    report.Add({"first load in a process, median", Summarise(kwirp.firstLoadMs).median, "bare QPlainTextEdit",
                Summarise(bare.firstLoadMs).median, "ms", Goal::None()});
    // The blocks a player meets: the Enter (for the bare widget, setPlainText), the repaint after it, and
    // the repaints of scrolling through the text.
    const auto longestBlock = [](const Samples &samples) {
        return std::max({Summarise(samples.handlerMs).median, Summarise(samples.paintMs).median,
                         Summarise(samples.scrollMs).median});
    };
    report.Add({"longest blocked frame, median", longestBlock(kwirp), "bare QPlainTextEdit", longestBlock(bare),
                "ms", Goal::RatioAtMost(1.1)});
    report.Add({"longest scroll repaint, median", Summarise(kwirp.scrollMs).median, "bare QPlainTextEdit",
                Summarise(bare.scrollMs).median, "ms", Goal::None()});
    report.Add({"peak memory of the first load, median", Summarise(kwirp.peakKiB).median / 1024,
                "bare QPlainTextEdit", Summarise(bare.peakKiB).median / 1024, "MiB", Goal::None()});
    char split[160];
    std::snprintf(split, sizeof split, "split of a load: KWIRP Enter %.2f ms + paint %.2f ms; bare setPlainText %.2f ms + paint %.2f ms",
                  Summarise(kwirp.handlerMs).median, Summarise(kwirp.paintMs).median, Summarise(bare.handlerMs).median,
                  Summarise(bare.paintMs).median);
    report.Note(split);
}

} // namespace

int main(int argc, char *argv[]) {
    try {
        if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
            QApplication application(argc, argv);
            Loads = std::max(1, std::atoi(argv[4]));
            return Child(std::strcmp(argv[2], "line") == 0, std::strcmp(argv[3], "bare") == 0);
        }
        if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) {
            Runs = 1;
            Loads = 2;
        }
        Compare("lines", "Large script: 64 KiB as " + std::to_string(kwirp::SplitScriptLines(ScriptText(false)).size()) +
                             " short lines");
        Compare("line", "Large script: 64 KiB as one line");
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kwirp_bench_scripts: %s\n", error.what());
        return 1;
    }
}
