// The script runner, from lines to the message line.
//
// Input: script lines at every LF, CR and NUL included, each run on its own and then all together; and the
// same bytes as a response file's lines, which hold neither.
#include "fuzzcheck.h"

#include "responsefile.h"
#include "scriptrunner.h"

#include <optional>
#include <string>

using namespace kwirp;

namespace {

class RecordingMessageLine final : public MessageLine {
  public:
    void setMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// How much of a line the runner reads, as authors are told; spelled out rather than taken from the runner.
constexpr std::size_t LineAsRead = 4096;
static_assert(MaxScriptLineLength == LineAsRead);

// What one line should put in the message line, read off the line as an author writes it: after the
// leading blanks, "msg" and then either the end of the line or a blank and the message.
std::optional<std::string_view> ExpectedMessage(std::string_view line) {
    line = line.substr(0, LineAsRead);
    while (line.starts_with(' '))
        line.remove_prefix(1);
    if (line == "msg")
        return std::string_view{};
    if (line.starts_with("msg "))
        return line.substr(4);
    return std::nullopt;
}

// Runs each line on its own, then all of them; returns what the run left in the message line.
std::optional<std::string> CheckScript(const std::vector<std::string_view> &lines) {
    std::optional<std::string> last;
    for (const std::string_view line : lines) {
        RecordingMessageLine message;
        FUZZ_REQUIRE(ExecuteScriptLine(line, message) == -1); // no line jumps, so every script ends
        const std::optional<std::string_view> expected = ExpectedMessage(line);
        FUZZ_REQUIRE(message.messages.size() == (expected ? 1u : 0u));
        if (!expected)
            continue;
        const std::string &shown = message.messages.front();
        FUZZ_REQUIRE(shown == *expected);
        // The message is the end of the line as the runner reads it.
        const std::string_view read = line.substr(0, LineAsRead);
        FUZZ_REQUIRE(shown.size() + 3 <= read.size() && read.ends_with(shown));
        last = shown;
    }

    std::vector<std::string> script(lines.begin(), lines.end());
    RecordingMessageLine message;
    RunResponseScript(script, message);
    FUZZ_REQUIRE(message.messages.empty() == !last);
    FUZZ_REQUIRE(!last || message.messages.back() == *last);
    return last;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    CheckScript(fuzz::RawLines(bytes));

    const std::vector<std::string> fileLines = SplitScriptLines(bytes);
    const std::optional<std::string> shown =
        CheckScript(std::vector<std::string_view>(fileLines.begin(), fileLines.end()));
    // What a response file shows never breaks the message line, nor carries what follows a NUL.
    FUZZ_REQUIRE(!shown || shown->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    FUZZ_REQUIRE(!shown || bytes.substr(0, bytes.find('\0')).find(*shown) != std::string_view::npos);
    return 0;
}
