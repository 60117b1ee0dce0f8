/*
 * Wraps the POSIX calls for entering a folder and for reading or replacing a file, and turns their
 * failures into ToolErrors. EnterFolder and ReadFileBytes look at the path's type first, so that
 * common mistakes get a message of their own and the rest fall back on the system's reason.
 * WriteFileAtomically goes through WriteAll, which returns an errno instead of throwing, so that
 * the temporary file can be closed and removed before the exception leaves.
 */
#include "adventurefiles.h"

#include "shownbytes.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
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
    // Tested before `error`, because a missing path can set that as well and would then get the
    // vaguer message below.
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError(Format(Tr("there is no folder %s."), {Quoted(folder)}));
    if (error)
        throw ToolError(Format(Tr("cannot reach the folder %s: %s."), {Quoted(folder), Reason(error)}));
    if (status.type() != std::filesystem::file_type::directory)
        throw ToolError(Format(Tr("%s is not a folder; give the folder that holds the response files."),
                               {Quoted(folder)}));
    if (::chdir(folder.c_str()) != 0) {
        const int reason = errno;
        throw ToolError(
            Format(Tr("cannot enter the folder %s: %s."), {Quoted(folder), std::strerror(reason)}));
    }
}

std::string ReadFileBytes(const std::string &path, std::uintmax_t limit) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError(Format(Tr("there is no file %s."), {Quoted(path)}));
    if (status.type() == std::filesystem::file_type::directory)
        throw ToolError(Format(Tr("%s is a folder, not a file."), {Quoted(path)}));
    // On an error the type says nothing, so that case goes on to the message with the reason. A
    // FIFO is turned away here because opening one for reading would wait for a writer.
    if (!error && status.type() != std::filesystem::file_type::regular)
        throw ToolError(Format(Tr("%s is not a regular file."), {Quoted(path)}));
    // POSIX reads rather than a stream, whose locale machinery the studio would carry for nothing.
    const int fd = error ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::string reason = error ? Reason(error) : std::strerror(errno);
        throw ToolError(Format(Tr("cannot read %s: %s."), {Quoted(path), reason}));
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() < limit) {
        // With a limit of 100000 the first read asks for 65536 bytes and, if it gets them all, the
        // second for 34464, so the result cannot exceed the limit.
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buffer, limit - bytes.size()));
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            throw ToolError(Format(Tr("cannot read %s: %s."), {Quoted(path), reason}));
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

int WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part: if 4 of 10 bytes go out, the next call starts at offset 4
        // and asks for 6.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

void WriteFileAtomically(const std::string &path, std::string_view bytes, const std::string &shownName,
                         std::string_view failure) {
    const auto fail = [&](const std::string &reason) {
        throw ToolError(Format(failure, {Quoted(shownName), reason}));
    };
    // Beside the target, because rename cannot cross file systems; mkstemp overwrites the X's in
    // this string with the name it chose.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(std::strerror(errno));
    // mkstemp makes a private file; the new one is as readable as the one it replaces, or as any file the
    // author makes.
    struct stat replaced = {};
    if (::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
        ::fchmod(fd, replaced.st_mode & 07777);
    } else {
        // umask tells the old mask only while setting a new one, hence the second call to put it
        // back. With a mask of 022 the file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    int writeError = WriteAll(fd, bytes);
    // On the disk before it takes the old file's name, so that a crash after the rename finds it whole.
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    // Closed even after a failed write; the earlier error is kept, being the one that explains the
    // failure.
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.c_str());
        fail(std::strerror(writeError));
    }
}

} // namespace kwirp
