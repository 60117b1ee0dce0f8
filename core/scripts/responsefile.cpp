#include "responsefile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwirp {
namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

// Closes the descriptor on every way out of the load.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

  private:
    const int m_fd;
};

// Reads an open file until a read brings a NUL (what ScriptOfBytes needs of it), and never more than `limit`
// bytes. False on a read error. `sizeHint` is the size the file had when it was opened: the first read asks
// for one byte more, and after a short read, which is nearly always the end, one byte confirms it. So a small
// file costs a buffer its own size, not a whole chunk zeroed and faulted in for every command; a file that
// turns out longer than its hint goes on in whole chunks.
bool ReadText(int fd, std::size_t limit, std::size_t sizeHint, std::string &text) {
    std::size_t wanted = std::min(sizeHint, limit - 1) + 1;
    while (text.size() < limit) {
        const std::size_t start = text.size();
        wanted = std::min(wanted, limit - start);
        text.resize(start + wanted);
        const ssize_t got = ::read(fd, text.data() + start, wanted);
        if (got < 0 && errno == EINTR) {
            text.resize(start);
            continue;
        }
        if (got < 0)
            return false;
        text.resize(start + static_cast<std::size_t>(got));
        if (got == 0)
            return true;
        if (std::string_view(text).substr(start).find('\0') != std::string_view::npos)
            return true;
        wanted = static_cast<std::size_t>(got) < wanted ? 1 : ReadChunk;
    }
    return true;
}

} // namespace

bool ResponseFileExists(const std::string &name) {
    struct stat status = {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string LoadedScript::error() const {
    switch (outcome) {
    case LoadOutcome::Loaded:
        return {};
    case LoadOutcome::OverCapacity:
        return "Text exceeds memo capacity";
    case LoadOutcome::Missing:
    case LoadOutcome::NotRegularFile:
    case LoadOutcome::Unreadable:
        break;
    }
    return "Cannot open file " + name;
}

LoadedScript LoadResponseFile(const std::string &name, std::size_t capacity) {
    LoadedScript script;
    script.name = name;
    const auto fail = [&script](LoadOutcome outcome, int systemError) {
        script.outcome = outcome;
        script.systemError = systemError;
        return script;
    };
    // O_NONBLOCK: a FIFO swapped in after the existence test must not hang the window waiting for a writer.
    // POSIX has no share mode that keeps writers out while we read, as Windows has; the read is one pass
    // and bounded instead.
    const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        const int reason = errno;
        // A socket cannot be opened at all: it is as much not a file as a folder or a pipe.
        struct stat status = {};
        if (reason == ENOENT || reason == ENOTDIR || ::stat(name.c_str(), &status) != 0)
            return fail(LoadOutcome::Missing, reason);
        return fail(S_ISREG(status.st_mode) ? LoadOutcome::Unreadable : LoadOutcome::NotRegularFile, reason);
    }
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        return fail(LoadOutcome::Unreadable, errno);
    if (!S_ISREG(status.st_mode))
        return fail(LoadOutcome::NotRegularFile, 0);

    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    script.fileSize = size;
    std::string text;
    text.reserve(std::min(size, capacity) + 1);
    if (!ReadText(file.get(), capacity + 1, size, text))
        return fail(LoadOutcome::Unreadable, errno);
    return ScriptOfBytes(name, std::move(text), size, capacity);
}

LoadedScript ScriptOfBytes(std::string name, std::string bytes, std::uintmax_t fileSize,
                           std::size_t capacity) {
    LoadedScript script;
    script.name = std::move(name);
    script.fileSize = fileSize;
    const std::size_t nul = bytes.find('\0');
    const std::size_t length = std::min(nul, bytes.size());
    if (length > capacity) {
        script.outcome = LoadOutcome::OverCapacity;
        return script;
    }
    bytes.resize(length);
    script.endsAtNul = nul != std::string::npos;
    script.lines = SplitScriptLines(bytes);
    script.text = std::move(bytes);
    return script;
}

std::string_view TextBeforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::vector<std::string> SplitScriptLines(std::string_view text) {
    text = TextBeforeNul(text);
    std::vector<std::string> lines;
    // The next CR and the next LF, each found with memchr and kept until passed: one pass over the text
    // for each, where find_first_of would call memchr on its two-character set for every byte.
    std::size_t cr = text.find('\r');
    std::size_t lf = text.find('\n');
    std::size_t start = 0;
    while (start < text.size()) {
        if (cr < start)
            cr = text.find('\r', start);
        if (lf < start)
            lf = text.find('\n', start);
        const std::size_t end = std::min({cr, lf, text.size()});
        lines.emplace_back(text.substr(start, end - start));
        if (end == text.size())
            break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

} // namespace kwirp
