// What every benchmark shares: the clock, summaries of repeated samples, the process's memory as the kernel
// counts it, starting a child program, and the report that prints each figure beside its baseline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp::bench {

// Nanoseconds on the steady clock. On Linux that is CLOCK_MONOTONIC, one clock for every process on the
// machine, so a parent's reading before it starts a child and the child's reading later subtract.
std::int64_t NowNs();

// Nanoseconds spent in `work`.
template <typename Work> std::int64_t TimeNs(Work &&work) {
    const std::int64_t start = NowNs();
    work();
    return NowNs() - start;
}

struct Summary {
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;
};

// Nearest-rank percentiles of the samples, which it sorts.
Summary Summarise(std::vector<double> samples);

// VmRSS, RssAnon and VmHWM from /proc/self/status, in KiB; 0 where the kernel does not say. RssAnon is the
// part that is the process's own (heap, stacks), without the pages of shared libraries and fonts it maps.
std::int64_t ResidentKiB();
std::int64_t AnonymousResidentKiB();
std::int64_t PeakResidentKiB();
// Starts VmHWM afresh from the present resident size, so that a peak reached earlier (start-up, another
// case) does not hide the one being measured. False where the kernel does not allow it.
bool ResetPeakResident();

// Runs `argv` (argv[0] a path) with this process's environment and returns what it wrote to its standard
// output. `startNs` gets the clock just before the child was started. Throws on a failure to start, or when
// the child does not exit with 0.
std::string RunChild(const std::vector<std::string> &argv, std::int64_t &startNs);

// The value of `key=` in a child's "key=value key=value" output; throws when it is missing.
double Field(std::string_view output, std::string_view key);

// The folder that holds this program, so that it finds the programs built beside it.
std::string OwnFolder();

// A fresh folder under the temporary directory, made the working directory while the object lives, and
// removed with what it holds afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // Writes `bytes` to `name` in the folder, as they stand.
    static void Write(const std::string &name, std::string_view bytes);

  private:
    std::string m_path;
    std::string m_previous;
};

// A limit a figure is held to: a ratio to its baseline, or a value in the figure's own unit.
struct Goal {
    enum class Kind { None, RatioAtMost, ValueAtMost };
    Kind kind = Kind::None;
    double limit = 0;

    static Goal None() { return {}; }
    static Goal RatioAtMost(double ratio) { return {Kind::RatioAtMost, ratio}; }
    static Goal ValueAtMost(double value) { return {Kind::ValueAtMost, value}; }
};

// One figure: what KWIRP measured and the baseline measured in the same run, in the same unit.
struct Figure {
    std::string name;
    double value = 0;
    std::string baselineName;
    double baseline = 0;
    std::string unit;
    Goal goal;
};

// Prints figures as an aligned table on the standard output. When KWIRP_BENCH_MARKDOWN names a file, each
// figure is also appended to it as a Markdown table row, which is how docs/MAINTAINING.md's table is made.
class Report {
  public:
    explicit Report(std::string title);
    void Add(const Figure &figure);
    // A line of explanation under the table.
    void Note(std::string_view text);

    // How many figures missed their goal so far, in every report of this process.
    static int Missed();

  private:
    std::string m_title;
};

} // namespace kwirp::bench
