/*
 * Enters the adventure's folder and reads files whole, turning each failure it detects into a
 * ToolError that quotes the path. EnterFolder changes the working directory of the whole process,
 * so relative paths given to ReadFileBytes afterwards are looked up in that folder.
 */
#include "toolfiles.h"

#include "shownbytes.h"
#include "toolerror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace kwirp {
namespace {

std::string Reason(const std::error_code &error) {
    return error.message();
}

} // namespace

void EnterFolder(const std::string &folder) {
    if (folder.empty())
        return;
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // Tested before error, which may be set for a missing path as well; the other order would lose
    // the plainer message.
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError("there is no folder " + Quoted(folder) + ".");
    if (error)
        throw ToolError("cannot reach the folder " + Quoted(folder) + ": " + Reason(error) + ".");
    if (status.type() != std::filesystem::file_type::directory)
        throw ToolError(Quoted(folder) + " is not a folder; give the folder that holds the response files.");
    if (::chdir(folder.c_str()) != 0)
        throw ToolError("cannot enter the folder " + Quoted(folder) + ": " + std::strerror(errno) + ".");
}

// Returns at most limit bytes and cuts a longer file without a word, so a caller that must notice
// has to allow for one byte more than it accepts.
std::string ReadFileBytes(const std::string &path, std::uintmax_t limit) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError("there is no file " + Quoted(path) + ".");
    if (status.type() == std::filesystem::file_type::directory)
        throw ToolError(Quoted(path) + " is a folder, not a file.");
    // Refused before opening, since opening a pipe could block. When error is set the type is not
    // known, and the failure is reported with its reason below.
    if (!error && status.type() != std::filesystem::file_type::regular)
        throw ToolError(Quoted(path) + " is not a regular file.");
    std::ifstream file(path, std::ios::binary);
    if (error || !file)
        throw ToolError("cannot read " + Quoted(path) + ": " +
                        (error ? Reason(error) : std::strerror(errno)) + ".");
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() < limit) {
        // With a limit of 100000 the first read asks for 65536 bytes and the second for 34464.
        const auto wanted =
            static_cast<std::streamsize>(std::min<std::uintmax_t>(sizeof buffer, limit - bytes.size()));
        file.read(buffer, wanted);
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        // A short last read sets the fail bit together with eof, so eof is tested first; its bytes
        // are already appended.
        if (file.eof())
            break;
        if (!file)
            throw ToolError("cannot read " + Quoted(path) + ": " + std::strerror(errno) + ".");
    }
    return bytes;
}

} // namespace kwirp
