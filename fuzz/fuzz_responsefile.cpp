// Response files, from bytes to script lines: the split on its own, and the whole load of a real file.
//
// Input: the bytes of a response file. Each is loaded at the script view's capacity and at capacities right
// at the length of its text, where the read must stop.
#include "fuzzcheck.h"

#include "responsefile.h"

#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace kwirp;

namespace {

// An anonymous file in memory, opened afresh by name for every load, as a response file in the working
// directory would be.
class MemoryFile {
  public:
    MemoryFile()
        : m_fd(::memfd_create("kwirp-fuzz", MFD_CLOEXEC)), m_name("/proc/self/fd/" + std::to_string(m_fd)) {
        FUZZ_REQUIRE(m_fd >= 0);
    }
    const std::string &write(std::string_view bytes) {
        FUZZ_REQUIRE(::ftruncate(m_fd, 0) == 0);
        FUZZ_REQUIRE(::pwrite(m_fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
        return m_name;
    }

  private:
    const int m_fd;
    const std::string m_name;
};

void CheckLines(std::string_view bytes, const std::vector<std::string> &lines) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::string joined;
    for (const std::string &line : lines) {
        FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += line;
    }
    // Every byte of the text before its first NUL is in a line, but the line breaks; nothing after the NUL
    // is, and nothing is invented.
    std::string unbroken;
    for (const char c : text) {
        if (c != '\r' && c != '\n')
            unbroken += c;
    }
    FUZZ_REQUIRE(joined == unbroken);
    // One line per line break, CR LF being one; a last line needs no break of its own.
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    }
    const bool unterminated = !text.empty() && text.back() != '\r' && text.back() != '\n';
    FUZZ_REQUIRE(lines.size() == breaks + (unterminated ? 1 : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static MemoryFile file;
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::size_t textLength = bytes.find('\0') == std::string_view::npos ? size : bytes.find('\0');

    const std::vector<std::string> lines = SplitScriptLines(bytes);
    CheckLines(bytes, lines);

    const std::string &name = file.write(bytes);
    for (const std::size_t capacity : {ScriptViewCapacity, textLength, textLength - 1, textLength / 2}) {
        if (capacity > ScriptViewCapacity)
            continue; // textLength - 1 of an empty text
        const LoadedScript script = LoadResponseFile(name, capacity);
        if (textLength <= capacity) {
            FUZZ_REQUIRE(script.error().empty());
            FUZZ_REQUIRE(script.lines == lines);
        } else {
            FUZZ_REQUIRE(script.error() == "Text exceeds memo capacity");
            FUZZ_REQUIRE(script.lines.empty());
        }
    }
    return 0;
}
