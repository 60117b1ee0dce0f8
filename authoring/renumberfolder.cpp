#include "renumberfolder.h"

#include "adventurefiles.h"
#include "toolerror.h"
#include "translation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#endif

namespace kwirp {
namespace {

// The journal's next text is written here and renamed over it, so that the journal is always whole.
std::string NextJournalName() {
    return std::string(RenumberJournalFile) + ".new";
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

class WorkingDirectory final : public FolderOperations {
  public:
    int renameNoReplace(const std::string &from, const std::string &to) override {
#if defined(__linux__) && defined(SYS_renameat2)
        if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
#endif
        // Where the file system cannot refuse to replace: a second name, then the first one goes. Stopped in
        // between, both names hold the same bytes, which the step takes as half done.
        if (::link(from.c_str(), to.c_str()) != 0)
            return errno;
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    }

    // Not WriteFileAtomically: its new file takes a name of its own each time, which a run stopped while
    // writing would leave behind; this one always takes the same, which the next run removes.
    int writeDurably(const std::string &name, std::string_view bytes) override {
        const std::string next = name + ".new";
        const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        int error = WriteAll(fd, bytes);
        if (error == 0)
            error = SyncFile(fd);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && ::rename(next.c_str(), name.c_str()) != 0)
            error = errno;
        if (error != 0) {
            ::unlink(next.c_str());
            return error;
        }
        return syncFolder();
    }

    int remove(const std::string &name) override { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

    int syncFolder() override {
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int error = SyncFile(fd);
        ::close(fd);
        return error;
    }

    bool exists(const std::string &name) override {
        struct stat status{};
        return ::lstat(name.c_str(), &status) == 0;
    }

    bool sameBytes(const std::string &a, const std::string &b) override {
        try {
            constexpr std::uintmax_t Limit = std::uintmax_t{1} << 30;
            return ReadFileBytes(a, Limit) == ReadFileBytes(b, Limit);
        } catch (const ToolError &) {
            return false;
        }
    }
};

[[noreturn]] void Stopped(const std::string &what, const std::string &reason) {
    // TRANSLATORS: %1$s is the step, such as "renaming 001000000.txt to kwirp-renumber.001000000.txt",
    // %2$s why it failed.
    throw ToolError(
        Format(Tr("the renumbering stopped at %1$s: %2$s. Every answer is in the folder once; run "
                  "kwirp-check --renumber again to finish it."),
               {what, reason}));
}

void Move(const RenumberStep &step, FolderOperations &folder) {
    // TRANSLATORS: a step of the renumbering, as "the renumbering stopped at %s" says it.
    const std::string what = Format(Tr("renaming %1$s to %2$s"), {step.from, step.to});
    const bool fromThere = folder.exists(step.from);
    const bool toThere = folder.exists(step.to);
    if (!fromThere && toThere)
        return;
    if (!fromThere)
        Stopped(what, Format(Tr("%s is not in the folder"), {step.from}));
    if (toThere) {
        if (!folder.sameBytes(step.from, step.to))
            Stopped(what, Format(Tr("another file is in the way at %s"), {step.to}));
        if (const int error = folder.remove(step.from); error != 0)
            Stopped(what, std::strerror(error));
        return;
    }
    if (const int error = folder.renameNoReplace(step.from, step.to); error != 0)
        Stopped(what, error == EEXIST ? Format(Tr("another file is in the way at %s"), {step.to})
                                      : std::string(std::strerror(error)));
}

// Says what was done while the journal is still there, so that a run stopped after its journal went has
// said so: the author never runs it again to find the answers moved twice.
void TakeAndAnnounce(std::vector<RenumberStep> steps, FolderOperations &folder, const RenumberRun &run,
                     const std::function<void(const RenumberRun &)> &done) {
    const bool last = !steps.empty() && steps.back().kind == RenumberStep::Kind::RemoveJournal;
    if (last)
        steps.pop_back();
    TakeRenumberSteps(steps, folder);
    if (done)
        done(run);
    if (last)
        TakeRenumberSteps({{RenumberStep::Kind::RemoveJournal, {}, {}, {}}}, folder);
}

} // namespace

FolderOperations &WorkingFolder() {
    static WorkingDirectory folder;
    return folder;
}

void TakeRenumberSteps(const std::vector<RenumberStep> &steps, FolderOperations &folder) {
    using Kind = RenumberStep::Kind;
    const std::string journal(RenumberJournalFile);
    for (const RenumberStep &step : steps) {
        int error = 0;
        switch (step.kind) {
        case Kind::Move:
            Move(step, folder);
            break;
        case Kind::WriteJournal: {
            const bool first = !folder.exists(journal);
            if ((error = folder.writeDurably(journal, step.text)) == 0)
                break;
            if (first)
                // TRANSLATORS: %1$s is the journal's file name, %2$s why it could not be written.
                throw ToolError(Format(Tr("cannot write %1$s: %2$s. Nothing was renamed."),
                                       {journal, std::strerror(error)}));
            Stopped(Format(Tr("writing %s"), {journal}), std::strerror(error));
            break;
        }
        case Kind::SyncFolder:
            if ((error = folder.syncFolder()) != 0)
                Stopped(Tr("making the renames last"), std::strerror(error));
            break;
        case Kind::RemoveJournal:
            if (folder.exists(NextJournalName()))
                folder.remove(NextJournalName());
            if ((error = folder.remove(journal)) != 0 && error != ENOENT)
                Stopped(Format(Tr("removing %s"), {journal}), std::strerror(error));
            // Best made to last, but the renumbering is done: a journal brought back by a loss of power
            // finds each of its renames done, and a second run planned afresh would move answers twice.
            folder.syncFolder();
            break;
        }
    }
}

RenumberRun RenumberWorkingFolder(const VocabularyLists &lists, const ListsMapping *mapping,
                                  const std::string &prefix, FolderOperations &folder,
                                  const std::function<void(const RenumberRun &)> &done) {
    RenumberRun run;
    const std::string journal(RenumberJournalFile);
    // A journal's next text left by a run stopped while writing it: the journal itself, or its absence, is
    // what counts.
    if (folder.exists(NextJournalName()))
        folder.remove(NextJournalName());
    if (const std::optional<RenumberJournal> stopped = StoppedRenumbering()) {
        run.finished = true;
        run.plan.moves = stopped->moves;
        TakeAndAnnounce(FinishingSteps(*stopped), folder, run, done);
        return run;
    }
    run.plan = PlanRenumbering(ListFolderFiles(), lists, mapping, prefix);
    TakeAndAnnounce(RenumberSteps(run.plan.moves), folder, run, done);
    return run;
}

} // namespace kwirp
