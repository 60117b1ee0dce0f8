/*
 * Serves response files from the working directory or from a map in memory, behind one interface.
 * The first forwards each call to the file system; the second hands its stored bytes to
 * ScriptOfBytes, which cuts the lines and refuses overlong text.
 */
#include "filesources.h"

#include <cerrno>

namespace kwirp {
namespace {

class WorkingDirectory final : public ResponseFiles {
  public:
    bool exists(const std::string &name) override { return ResponseFileExists(name); }
    LoadedScript load(const std::string &name) override { return LoadResponseFile(name); }
};

} // namespace

ResponseFiles &WorkingDirectoryFiles() {
    static WorkingDirectory files;
    return files;
}

void FilesInMemory::set(std::string name, std::string bytes) {
    m_files.insert_or_assign(std::move(name), std::move(bytes));
}

bool FilesInMemory::remove(std::string_view name) {
    const auto file = m_files.find(name);
    if (file == m_files.end())
        return false;
    m_files.erase(file);
    return true;
}

bool FilesInMemory::exists(const std::string &name) {
    return m_files.contains(name);
}

LoadedScript FilesInMemory::load(const std::string &name) {
    const auto file = m_files.find(name);
    if (file == m_files.end()) {
        LoadedScript missing;
        missing.name = name;
        missing.outcome = LoadOutcome::Missing;
        missing.systemError = ENOENT;
        return missing;
    }
    // No more than a load reads of a file in a folder.
    const std::string_view bytes = file->second;
    // The extra byte gives an overlong text away: with capacity 4 and ten bytes, five go on, and 5
    // > 4 is refused unless a NUL is among them.
    const std::string_view read = bytes.size() > m_capacity ? bytes.substr(0, m_capacity + 1) : bytes;
    return ScriptOfBytes(name, std::string(read), bytes.size(), m_capacity);
}

} // namespace kwirp
