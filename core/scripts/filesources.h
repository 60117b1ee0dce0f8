// Where the command cycle reads response files from: the working directory, for the window and the authors'
// tools, or files held in memory, for the page, which carries its adventure inside it and has no file system.
// Both load through the same rules (responsefile.h), so that a file's bytes come to the same outcome from
// either.
#pragma once

#include "responsefile.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kwirp {

class ResponseFiles {
  public:
    virtual ~ResponseFiles() = default;
    virtual bool exists(const std::string &name) = 0;
    virtual LoadedScript load(const std::string &name) = 0;
};

// The working directory's files, read afresh at every command.
ResponseFiles &WorkingDirectoryFiles();

// Files by name, each its bytes as a folder would hold them; they may change between any two commands. A name
// held is a regular file that can be read; any other is Missing.
class FilesInMemory final : public ResponseFiles {
  public:
    explicit FilesInMemory(std::size_t capacity = ScriptViewCapacity) : m_capacity(capacity) {}

    // Holds `bytes` as the file `name`, in place of any it held by that name.
    void set(std::string name, std::string bytes);
    // Forgets the file `name`: false when none was held.
    bool remove(std::string_view name);

    bool exists(const std::string &name) override;
    LoadedScript load(const std::string &name) override;

  private:
    const std::size_t m_capacity;
    std::map<std::string, std::string, std::less<>> m_files;
};

} // namespace kwirp
