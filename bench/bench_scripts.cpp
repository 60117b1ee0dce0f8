// Large scripts: a response file at the script view's capacity, as many short lines and as one long line,
// loaded by Enter and shown in the window, against a bare QPlainTextEdit given the same text. The first load
// of each runs in a process of its own, so that its peak memory is its own; the loads after it are timed in
// one process where the two take turns.
#include "benchsupport.h"
#include "cp1252.h"
#include "responsefile.h"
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
#include <memory>
#include <sstream>

using namespace kwirp::bench;

namespace {

constexpr double NsPerMs = 1e6;
constexpr int ScrollSteps = 40; // from the top, or the left, to the end

// For each shape, Runs times: a process for the first load of each subject, with its scroll and peak
// memory, and a process where both take Loads turns. --smoke makes both as small as they go, to show that
// the benchmark still runs.
int Runs = 5;
int Loads = 20;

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

// What is measured: the KWIRP window, loading the script by Enter, or a bare QPlainTextEdit set up as the
// window's script view is, given the same text.
class Subject {
  public:
    virtual ~Subject() = default;
    // One load and the repaint after it, each timed as the block it is.
    virtual Blocks Load() = 0;
    virtual QPlainTextEdit &View() = 0;
};

class Kwirp final : public Subject {
  public:
    Kwirp() {
        StopOnErrorDialog(m_form);
        ShowAndSettle(m_form);
    }
    Blocks Load() override {
        TypePhrase(m_form, QStringLiteral("PEGUE"));
        Blocks blocks;
        blocks.handlerNs = TimeNs([&] { PressEnter(m_form); });
        blocks.paintNs = TimeNs(PaintPending);
        if (m_form.Memo1->document()->characterCount() < static_cast<int>(kwirp::ScriptViewCapacity / 2))
            throw std::runtime_error("the script was not shown");
        return blocks;
    }
    QPlainTextEdit &View() override { return *m_form.Memo1; }
    const TForm1 &Form() const { return m_form; }

  private:
    TForm1 m_form;
};

class Bare final : public Subject {
  public:
    Bare(const TForm1 &form, const std::string &script) : m_text(ViewText(script)) {
        m_view.setFont(form.Memo1->font());
        m_view.setLineWrapMode(form.Memo1->lineWrapMode());
        m_view.setVerticalScrollBarPolicy(form.Memo1->verticalScrollBarPolicy());
        m_view.resize(form.Memo1->size());
        ShowAndSettle(m_view);
    }
    Blocks Load() override {
        Blocks blocks;
        blocks.handlerNs = TimeNs([&] { m_view.setPlainText(m_text); });
        blocks.paintNs = TimeNs(PaintPending);
        return blocks;
    }
    QPlainTextEdit &View() override { return m_view; }

  private:
    const QString m_text;
    QPlainTextEdit m_view;
};

// A process of its own for one subject: its first load, the scroll through it, and its peak memory.
int FirstLoadChild(bool oneLine, bool bare) {
    const std::string script = ScriptText(oneLine);
    const ScratchFolder folder;
    ScratchFolder::Write("001000000.txt", script); // PEGUE
    // The bare view copies its settings from a window that is never shown, and stays, so that the memory
    // it would free cannot serve the load measured here.
    const TForm1 settings;
    std::unique_ptr<Subject> subject;
    if (bare)
        subject = std::make_unique<Bare>(settings, script);
    else
        subject = std::make_unique<Kwirp>();
    const std::int64_t residentBefore = ResidentKiB();
    ResetPeakResident();
    const Blocks first = subject->Load();
    const std::int64_t scrollNs = LongestScroll(subject->View(), oneLine);
    const std::int64_t peak = PeakResidentKiB();
    std::printf("first_ns=%" PRId64 " scroll_ns=%" PRId64 " peak_kib=%" PRId64 "\n",
                first.handlerNs + first.paintNs, scrollNs, std::max<std::int64_t>(peak - residentBefore, 0));
    return 0;
}

// Both subjects in one process, loading in turns, so that whatever else the machine does falls on both
// alike; one line of figures for each load.
int TurnsChild(bool oneLine) {
    const std::string script = ScriptText(oneLine);
    const ScratchFolder folder;
    ScratchFolder::Write("001000000.txt", script); // PEGUE
    Kwirp kwirp;
    Bare bare(kwirp.Form(), script);
    kwirp.Load(); // the first load of each is its own figure, above
    bare.Load();
    for (int i = 0; i < Loads; ++i) {
        const bool kwirpFirst = i % 2 == 0;
        for (Subject *subject : {kwirpFirst ? static_cast<Subject *>(&kwirp) : &bare,
                                 kwirpFirst ? static_cast<Subject *>(&bare) : &kwirp}) {
            const Blocks blocks = subject->Load();
            std::printf("subject=%d handler_ns=%" PRId64 " paint_ns=%" PRId64 "\n", subject == &kwirp ? 1 : 0,
                        blocks.handlerNs, blocks.paintNs);
        }
    }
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

std::string RunSelf(const char *shape, const char *mode) {
    std::int64_t ignored = 0;
    return RunChild({OwnFolder() + "/kwirp_bench_scripts", "--child", shape, mode, std::to_string(Loads)},
                    ignored);
}

void FirstLoad(const char *shape, const char *subject, Samples &samples) {
    const std::string output = RunSelf(shape, subject);
    samples.firstLoadMs.push_back(Field(output, "first_ns") / NsPerMs);
    samples.scrollMs.push_back(Field(output, "scroll_ns") / NsPerMs);
    samples.peakKiB.push_back(Field(output, "peak_kib"));
}

void Turns(const char *shape, Samples &kwirp, Samples &bare) {
    std::istringstream lines(RunSelf(shape, "turns"));
    for (std::string line; std::getline(lines, line);) {
        Samples &samples = Field(line, "subject") != 0 ? kwirp : bare;
        const double handler = Field(line, "handler_ns") / NsPerMs;
        const double paint = Field(line, "paint_ns") / NsPerMs;
        samples.loadMs.push_back(handler + paint);
        samples.handlerMs.push_back(handler);
        samples.paintMs.push_back(paint);
    }
}

void Compare(const char *shape, const std::string &title) {
    Samples kwirp;
    Samples bare;
    for (int run = 0; run < Runs; ++run) {
        FirstLoad(shape, run % 2 == 0 ? "kwirp" : "bare", run % 2 == 0 ? kwirp : bare);
        FirstLoad(shape, run % 2 == 0 ? "bare" : "kwirp", run % 2 == 0 ? bare : kwirp);
        Turns(shape, kwirp, bare);
    }
    Report report(title + " (" + std::to_string(Runs) + " first loads and " + std::to_string(Runs * Loads) +
                  " loads in turns for each)");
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
    report.Add({"longest blocked frame, median", longestBlock(kwirp), "bare QPlainTextEdit",
                longestBlock(bare), "ms", Goal::RatioAtMost(1.1)});
    report.Add({"longest scroll repaint, median", Summarise(kwirp.scrollMs).median, "bare QPlainTextEdit",
                Summarise(bare.scrollMs).median, "ms", Goal::None()});
    report.Add({"peak memory of the first load, median", Summarise(kwirp.peakKiB).median / 1024,
                "bare QPlainTextEdit", Summarise(bare.peakKiB).median / 1024, "MiB", Goal::None()});
    char split[160];
    std::snprintf(
        split, sizeof split,
        "split of a load: KWIRP Enter %.2f ms + paint %.2f ms; bare setPlainText %.2f ms + paint %.2f ms",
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
            const bool oneLine = std::strcmp(argv[2], "line") == 0;
            if (std::strcmp(argv[3], "turns") == 0)
                return TurnsChild(oneLine);
            return FirstLoadChild(oneLine, std::strcmp(argv[3], "bare") == 0);
        }
        if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) {
            Runs = 1;
            Loads = 2;
        }
        Compare("lines", "Large script: 64 KiB as " +
                             std::to_string(kwirp::SplitScriptLines(ScriptText(false)).size()) +
                             " short lines");
        Compare("line", "Large script: 64 KiB as one line");
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kwirp_bench_scripts: %s\n", error.what());
        return 1;
    }
}
