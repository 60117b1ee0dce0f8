/*
 * Measures programs from outside and from within, and turns the samples into a printed comparison.
 * A benchmark starts a child with RunChild, picks numbers out of its output with Field, condenses
 * them with Summarise and hands the medians to a Report. Memory figures come from the kernel's
 * status file for the calling process, so a child has to read and print its own. Reports share one
 * count of missed goals for the whole process, and ScratchFolder changes the working directory for
 * the whole process as well.
 */
#include "benchsupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kwirp::bench {
namespace {

// Finds the line where the key is directly followed by a colon, so a longer name that begins with
// the key does not match. From "VmRSS:    51200 kB" strtoll skips the blanks, stops at the unit
// and gives 51200.
std::int64_t StatusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return 0;
}

std::string Formatted(double value) {
    char text[32];
    const double magnitude = std::fabs(value);
    // Fewer decimals as the number grows, to keep about four significant digits: 1234.6 prints as
    // 1235, 123.46 as 123.5, 12.346 as 12.35 and 1.2346 as 1.235.
    const int decimals = magnitude >= 1000 ? 0 : magnitude >= 100 ? 1 : magnitude >= 10 ? 2 : 3;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string WithUnit(double value, const std::string &unit) {
    return Formatted(value) + " " + unit;
}

std::string GoalText(const Figure &figure) {
    switch (figure.goal.kind) {
    case Goal::Kind::RatioAtMost:
        return "<= " + Formatted(figure.goal.limit) + "x";
    case Goal::Kind::ValueAtMost:
        return "<= " + WithUnit(figure.goal.limit, figure.unit);
    case Goal::Kind::None:
        break;
    }
    return {};
}

// Empty for a figure without a goal.
std::string Verdict(const Figure &figure, double ratio) {
    switch (figure.goal.kind) {
    case Goal::Kind::RatioAtMost:
        // The unrounded ratio decides, so 1.1504 misses a limit of 1.15 although the table shows
        // it as 1.150x.
        return ratio <= figure.goal.limit ? "met" : "MISSED";
    case Goal::Kind::ValueAtMost:
        return figure.value <= figure.goal.limit ? "met" : "MISSED";
    case Goal::Kind::None:
        break;
    }
    return {};
}

int missedGoals = 0;

} // namespace

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Summary Summarise(std::vector<double> samples) {
    Summary summary;
    if (samples.empty())
        return summary;
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1 and is rounded up: with 25 samples, p10 is 2.5, so the 3rd smallest,
    // and p90 is 22.5, so the 23rd. The clamp keeps the rank within the samples before 1 is taken
    // off for the index.
    const auto rank = [&](double fraction) {
        const auto index =
            static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
        return samples[std::clamp<std::size_t>(index, 1, samples.size()) - 1];
    };
    summary.p10 = rank(0.10);
    summary.p90 = rank(0.90);
    summary.p99 = rank(0.99);
    summary.max = samples.back();
    const std::size_t middle = samples.size() / 2;
    // An even count has no middle sample, so the two around the middle are averaged: indices 14
    // and 15 of 30.
    summary.median = samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    return summary;
}

std::int64_t ResidentKiB() {
    return StatusKiB("VmRSS");
}

std::int64_t AnonymousResidentKiB() {
    return StatusKiB("RssAnon");
}

std::int64_t PeakResidentKiB() {
    return StatusKiB("VmHWM");
}

bool ResetPeakResident() {
    // Writing 5 to clear_refs resets the peak resident size (Linux 4.0 and later).
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The byte may sit in the stream's buffer until this flush, so a refusal by the kernel shows
    // in the stream's state only afterwards.
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

std::string RunChild(const std::vector<std::string> &argv, std::int64_t &startNs) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child's program; the copy that dup2 makes as
    // its standard output does not inherit the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    // These pointers lead into the caller's strings, which outlive the call, and the list must end
    // with a null pointer.
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    pid_t child = 0;
    // Read after the pipe and arguments are ready, so that the measured time covers creating the
    // process but not this preparation.
    startNs = NowNs();
    const int spawned = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end is closed before reading starts; while it stayed open, read would
    // never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        throw std::system_error(spawned, std::generic_category(), "cannot start " + argv[0]);
    }

    std::string output;
    char buffer[4096];
    // The output is drained before waiting for the child: one that wrote more than the pipe holds
    // would block, and waiting first would then never end.
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status, so WIFEXITED is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed; it printed: " + output);
    return output;
}

double Field(std::string_view output, std::string_view key) {
    const std::string wanted = std::string(key) + "=";
    std::size_t at = output.find(wanted);
    // A match counts only at the start or after a space or newline, so looking for "kib" passes
    // over "rss_kib=".
    while (at != std::string_view::npos && at > 0 && output[at - 1] != ' ' && output[at - 1] != '\n')
        at = output.find(wanted, at + 1);
    if (at == std::string_view::npos)
        throw std::runtime_error("no " + std::string(key) + " in: " + std::string(output));
    return std::strtod(std::string(output.substr(at + wanted.size())).c_str(), nullptr);
}

// Follows the kernel's link to the running executable, so the answer does not depend on the
// working directory, which ScratchFolder changes.
std::string OwnFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

ScratchFolder::ScratchFolder() : m_previous(std::filesystem::current_path().string()) {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kwirp-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder");
    m_path = pattern;
    std::filesystem::current_path(m_path);
}

ScratchFolder::~ScratchFolder() {
    // The overloads taking an error code do not throw on a file system error, which a destructor
    // must not let out. The old directory is restored before the folder is removed.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::Write(const std::string &name, std::string_view bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + name);
}

Report::Report(std::string title) : m_title(std::move(title)) {
    std::printf("\n%s\n", m_title.c_str());
    // The widths here must match those in Add, or the headings no longer stand over their columns.
    std::printf("  %-38s %13s   %-26s %13s %8s   %-12s %s\n", "figure", "KWIRP", "baseline", "", "ratio",
                "goal", "");
}

void Report::Add(const Figure &figure) {
    // Without a positive baseline there is nothing to divide by, and the table shows "-" for the
    // ratio.
    const double ratio = figure.baseline > 0 ? figure.value / figure.baseline : 0;
    const std::string ratioText = figure.baseline > 0 ? Formatted(ratio) + "x" : "-";
    const std::string verdict = Verdict(figure, ratio);
    if (verdict == "MISSED")
        ++missedGoals;
    std::printf("  %-38s %13s   %-26s %13s %8s   %-12s %s\n", figure.name.c_str(),
                WithUnit(figure.value, figure.unit).c_str(), figure.baselineName.c_str(),
                WithUnit(figure.baseline, figure.unit).c_str(), ratioText.c_str(), GoalText(figure).c_str(),
                verdict.c_str());
    std::fflush(stdout);

    // Opened in append mode for each figure, so rows from several reports and programs collect in
    // one file. No heading row is written.
    if (const char *path = std::getenv("KWIRP_BENCH_MARKDOWN"); path != nullptr && *path != '\0') {
        std::ofstream markdown(path, std::ios::app);
        markdown << "| " << m_title << " | " << figure.name << " | " << WithUnit(figure.value, figure.unit)
                 << " | " << figure.baselineName << ": " << WithUnit(figure.baseline, figure.unit) << " | "
                 << ratioText << " | " << GoalText(figure) << " | " << verdict << " |\n";
    }
}

void Report::Note(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::printf("  %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

int Report::Missed() {
    return missedGoals;
}

} // namespace kwirp::bench
