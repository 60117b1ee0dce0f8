// Start-up and footprint: from the moment the program is started to its first painted frame, and the
// resident memory at that frame, for the KWIRP window against an empty Qt Widgets window. The two are run
// in turn, so that whatever else the machine does falls on both alike.
#include "benchsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

using namespace kwirp::bench;

namespace {

// One program's results, with one entry per run: RunOnce appends to all three vectors, so the same
// index in each belongs to the same start. Summarise sorts its own copy, so taking a median does
// not disturb that pairing.
struct Samples {
    std::vector<double> frameMs;
    std::vector<double> residentMiB;
    std::vector<double> anonymousMiB;
};

// Starts the program once and waits for it to end. The child prints frame_ns from the same steady
// clock that RunChild reads into startNs, so the two subtract: a start at 5,000,000,000 and a
// frame at 5,080,000,000 give 80 ms. A field missing from the output throws.
void RunOnce(const std::vector<std::string> &command, Samples &samples) {
    std::int64_t startNs = 0;
    const std::string output = RunChild(command, startNs);
    samples.frameMs.push_back((Field(output, "frame_ns") - static_cast<double>(startNs)) / 1e6);
    samples.residentMiB.push_back(Field(output, "rss_kib") / 1024);
    samples.anonymousMiB.push_back(Field(output, "anon_kib") / 1024);
}

std::string Spread(const Summary &summary, const char *unit) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f-%.1f %s", summary.p10, summary.p90, unit);
    return text;
}

} // namespace

int main(int argc, char *argv[]) {
    int runs = 30;
    std::string platform = "offscreen";
    // Options come as pairs of name and value, so the loop steps by two and a last name without a
    // value is ignored. Text that atoi reads as 0 is raised to 1 run, so each summary has at least
    // one sample.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--platform")
            platform = argv[i + 1];
    }

    try {
        const std::vector<std::string> window{OwnFolder() + "/kwirp_probe_window"};
        const std::vector<std::string> bare{OwnFolder() + "/kwirp_probe_bare"};
        const std::vector<std::string> labelled{bare[0], "label"};
        Samples kwirp;
        Samples floor;
        Samples textFloor;
        Samples warmUp;
        // The first start of each reads its libraries and fonts from disk; later ones find them cached.
        RunOnce(window, warmUp);
        // This start warms the bare window too, since both are the same program with a different
        // argument. The warm-up samples are collected but not reported.
        RunOnce(labelled, warmUp);
        for (int i = 0; i < runs; ++i) {
            // Rotate which goes first, so none always follows another's page-cache and CPU state.
            const std::pair<const std::vector<std::string> *, Samples *> order[] = {
                {&window, &kwirp}, {&bare, &floor}, {&labelled, &textFloor}};
            // Round 0 runs window, bare, labelled; round 1 bare, labelled, window; round 2
            // labelled, window, bare; then the pattern repeats.
            for (int j = 0; j < 3; ++j) {
                const auto &[command, samples] = order[(i + j) % 3];
                RunOnce(*command, *samples);
            }
        }

        const Summary kwirpFrame = Summarise(kwirp.frameMs);
        const Summary floorFrame = Summarise(floor.frameMs);
        const Summary textFloorFrame = Summarise(textFloor.frameMs);
        Report startup("Start-up to first painted frame (" + platform + ", " + std::to_string(runs) +
                       " interleaved runs each)");
        // The goal is on the medians: with the bare window at 100 ms, KWIRP meets it up to 115 ms.
        // The row with a label has no goal and is there for comparison.
        startup.Add({"first frame, median", kwirpFrame.median, "bare Qt window", floorFrame.median, "ms",
                     Goal::RatioAtMost(1.15)});
        startup.Add({"first frame, median", kwirpFrame.median, "bare window with a label",
                     textFloorFrame.median, "ms", Goal::None()});
        startup.Note("spread (10th-90th percentile): KWIRP " + Spread(kwirpFrame, "ms") + ", bare window " +
                     Spread(floorFrame, "ms") + ", with a label " + Spread(textFloorFrame, "ms"));

        const Summary kwirpMemory = Summarise(kwirp.residentMiB);
        const Summary floorMemory = Summarise(floor.residentMiB);
        const Summary textFloorMemory = Summarise(textFloor.residentMiB);
        Report footprint("Footprint: resident memory at the first frame (" + platform + ")");
        footprint.Add({"resident memory, median", kwirpMemory.median, "bare Qt window", floorMemory.median,
                       "MiB", Goal::RatioAtMost(1.1)});
        footprint.Add({"resident memory, median", kwirpMemory.median, "bare window with a label",
                       textFloorMemory.median, "MiB", Goal::None()});
        footprint.Add({"own (anonymous) memory, median", Summarise(kwirp.anonymousMiB).median,
                       "bare Qt window", Summarise(floor.anonymousMiB).median, "MiB", Goal::None()});
        footprint.Note(
            "resident memory counts the pages of the shared libraries and fonts a program touches; "
            "its own memory is the heap and stacks alone");
        return 0;
    } catch (const std::exception &error) {
        // A child that fails or leaves out a field ends the whole benchmark here, before a table
        // is printed, because the reports are made after the last run.
        std::fprintf(stderr, "kwirp_bench_startup: %s\n", error.what());
        return 1;
    }
}
