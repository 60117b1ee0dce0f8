// Preloaded into a tool (LD_PRELOAD), this counts the calls that change files: renames, links, unlinks,
// opens for writing, writes to regular files and syncs. The call numbered KWIRP_FAULT_AT either kills the
// process at once (KWIRP_FAULT=kill, as a power cut or kill -9 would) or fails with an errno
// (KWIRP_FAULT=EIO or ENOSPC) without being made. Each is announced on standard error first, so that the
// driver knows the run reached it. A renameat2 made through syscall() is counted too; with
// KWIRP_FAULT_NO_RENAMEAT2 set, it fails with EINVAL, uncounted, as on a file system that cannot refuse to
// replace a file. The libc entry points
// that other calls go through inside libc (fopen's open, remove's unlink) are counted where the program
// calls them.
// The calls are defined here in place of libc's, which fortified headers would inline over.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};

long FaultAt() {
    static const long at = [] {
        const char *text = std::getenv("KWIRP_FAULT_AT");
        return text ? std::strtol(text, nullptr, 10) : 0L;
    }();
    return at;
}

// The errno the faulting call fails with; 0 for a kill.
int FaultErrno() {
    static const int error = [] {
        const char *text = std::getenv("KWIRP_FAULT");
        if (!text || std::strcmp(text, "kill") == 0)
            return 0;
        if (std::strcmp(text, "ENOSPC") == 0)
            return ENOSPC;
        return EIO;
    }();
    return error;
}

bool NoRenameat2() {
    static const bool none = std::getenv("KWIRP_FAULT_NO_RENAMEAT2") != nullptr;
    return none;
}

template <typename Function> Function Real(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Counts one file-changing call; true when this one is to fail (errno is then set). A kill does not return.
bool Fault(const char *what) {
    const long number = ++calls;
    if (number != FaultAt())
        return false;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "faultshim: call %ld (%s): %s\n", number, what,
                                     FaultErrno() ? std::strerror(FaultErrno()) : "killed");
    // Straight to the system, past this file's own write and any buffering.
    static const auto realWrite = Real<ssize_t (*)(int, const void *, size_t)>("write");
    if (length > 0 && realWrite)
        (void)realWrite(STDERR_FILENO, line, static_cast<size_t>(length));
    if (!FaultErrno())
        raise(SIGKILL);
    errno = FaultErrno();
    return true;
}

bool Writing(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

bool WritingMode(const char *mode) {
    return mode && std::strpbrk(mode, "wa+") != nullptr;
}

// Writes to the terminal or a pipe change no file, and are not counted.
bool RegularFile(int fd) {
    struct stat status{};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// open's mode argument is there only when a file may be made.
mode_t ModeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" {

int rename(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("rename");
    return Fault("rename") ? -1 : real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) {
    static const auto real = Real<int (*)(int, const char *, int, const char *)>("renameat");
    return Fault("renameat") ? -1 : real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
    static const auto real = Real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (NoRenameat2()) {
        errno = EINVAL;
        return -1;
    }
    return Fault("renameat2") ? -1 : real(fromDir, from, toDir, to, flags);
}

// Only renameat2 is looked at; every other call goes on with as many arguments as a call can have.
long syscall(long number, ...) {
    static const auto real = Real<long (*)(long, ...)>("syscall");
    va_list arguments;
    va_start(arguments, number);
    long argument[6];
    for (long &each : argument)
        each = va_arg(arguments, long);
    va_end(arguments);
    if (number == SYS_renameat2 && NoRenameat2()) {
        errno = EINVAL;
        return -1;
    }
    if (number == SYS_renameat2 && Fault("syscall renameat2"))
        return -1;
    return real(number, argument[0], argument[1], argument[2], argument[3], argument[4], argument[5]);
}

int link(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("link");
    return Fault("link") ? -1 : real(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) {
    static const auto real = Real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return Fault("linkat") ? -1 : real(fromDir, from, toDir, to, flags);
}

int unlink(const char *name) {
    static const auto real = Real<int (*)(const char *)>("unlink");
    return Fault("unlink") ? -1 : real(name);
}

int unlinkat(int dir, const char *name, int flags) {
    static const auto real = Real<int (*)(int, const char *, int)>("unlinkat");
    return Fault("unlinkat") ? -1 : real(dir, name, flags);
}

int remove(const char *name) {
    static const auto real = Real<int (*)(const char *)>("remove");
    return Fault("remove") ? -1 : real(name);
}

int open(const char *name, int flags, ...) {
    static const auto real = Real<int (*)(const char *, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Writing(flags) && Fault("open") ? -1 : real(name, flags, mode);
}

int open64(const char *name, int flags, ...) {
    static const auto real = Real<int (*)(const char *, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Writing(flags) && Fault("open64") ? -1 : real(name, flags, mode);
}

int openat(int dir, const char *name, int flags, ...) {
    static const auto real = Real<int (*)(int, const char *, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Writing(flags) && Fault("openat") ? -1 : real(dir, name, flags, mode);
}

int openat64(int dir, const char *name, int flags, ...) {
    static const auto real = Real<int (*)(int, const char *, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Writing(flags) && Fault("openat64") ? -1 : real(dir, name, flags, mode);
}

int creat(const char *name, mode_t mode) {
    static const auto real = Real<int (*)(const char *, mode_t)>("creat");
    return Fault("creat") ? -1 : real(name, mode);
}

int creat64(const char *name, mode_t mode) {
    static const auto real = Real<int (*)(const char *, mode_t)>("creat64");
    return Fault("creat64") ? -1 : real(name, mode);
}

FILE *fopen(const char *name, const char *mode) {
    static const auto real = Real<FILE *(*)(const char *, const char *)>("fopen");
    return WritingMode(mode) && Fault("fopen") ? nullptr : real(name, mode);
}

FILE *fopen64(const char *name, const char *mode) {
    static const auto real = Real<FILE *(*)(const char *, const char *)>("fopen64");
    return WritingMode(mode) && Fault("fopen64") ? nullptr : real(name, mode);
}

ssize_t write(int fd, const void *bytes, size_t size) {
    static const auto real = Real<ssize_t (*)(int, const void *, size_t)>("write");
    return RegularFile(fd) && Fault("write") ? -1 : real(fd, bytes, size);
}

ssize_t writev(int fd, const struct iovec *parts, int count) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return RegularFile(fd) && Fault("writev") ? -1 : real(fd, parts, count);
}

ssize_t pwrite(int fd, const void *bytes, size_t size, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return RegularFile(fd) && Fault("pwrite") ? -1 : real(fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void *bytes, size_t size, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    return RegularFile(fd) && Fault("pwrite64") ? -1 : real(fd, bytes, size, offset);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return Fault("fsync") ? -1 : real(fd);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    return Fault("fdatasync") ? -1 : real(fd);
}

int syncfs(int fd) {
    static const auto real = Real<int (*)(int)>("syncfs");
    return Fault("syncfs") ? -1 : real(fd);
}

} // extern "C"
