
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/errors.h"
#include "platform/files/file_append.h"
#include "platform/files/file_replace.h"
#include "support/child_process.h"
#include "support/scratch_folder.h"

// Every kind of thing that can stand at a written file's name, for a replace and an append, through
// the real writing code: what is written, what is refused with which message, and that the folder
// holds nothing else afterwards.
namespace {

namespace fs = std::filesystem;

const std::string kOld = "Date: 01/02/2023 04:05:06\r\nNote: old\r\n";
// Larger than the room left on the full file system and than the file-size limit below.
const std::string kNew = "Date: 03/04/2024 05:06:07\r\nNote: new\r\n" + std::string(8192, 'w');

// What stands at a name, type for type: a regular file's bytes and mode, a link's text, a
// device's number, a folder's entries (listed under their own names).
struct Entry {
    std::string type;
    std::string content;
    unsigned mode = 0;
    bool operator==(const Entry&) const = default;
};
using FolderState = std::map<std::string, Entry>;

void AddEntries(const fs::path& folder, const std::string& prefix, FolderState& state) {
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = prefix + item.path().filename().string();
        struct stat status {};
        ::lstat(item.path().c_str(), &status);
        Entry entry{"", "", status.st_mode & 07777u};
        if (S_ISREG(status.st_mode)) {
            entry = {"file", ReadFileBytes(item.path()), entry.mode};
        } else if (S_ISLNK(status.st_mode)) {
            entry = {"link", fs::read_symlink(item.path()).string(), 0};
        } else if (S_ISDIR(status.st_mode)) {
            entry.type = "folder";
            AddEntries(item.path(), name + "/", state);
        } else if (S_ISCHR(status.st_mode)) {
            entry = {"character device", std::to_string(status.st_rdev), entry.mode};
        } else if (S_ISFIFO(status.st_mode)) {
            entry.type = "FIFO";
        } else if (S_ISSOCK(status.st_mode)) {
            entry.type = "socket";
        }
        state[name] = entry;
    }
}

FolderState Snapshot(const fs::path& folder) {
    FolderState state;
    AddEntries(folder, "", state);
    return state;
}

struct Target {
    const char* name;
    // Makes what stands at the target's name; returns why the case cannot run here, or nothing.
    std::string (*make)(const fs::path& folder);
    // The name the export is written to, relative to the folder.
    const char* target;
    // The regular file that receives the bytes; empty when the write must fail.
    const char* written;
    // Why the write fails: refused before writing, or failed while writing.
    bool refused;
    const char* reason;
    // Runs in the child before the write.
    void (*inChild)();
};

std::string MakeOld(const fs::path& file) {
    WriteFileBytes(file, kOld);
    ::chmod(file.c_str(), 0644);
    return {};
}

std::string MakeDevice(const fs::path& file) {
    if (::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        return std::string("a device node cannot be made here (root only): ") + std::strerror(errno);
    }
    return {};
}

std::string MakeSocket(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? std::string() : std::string("cannot bind a socket: ") + std::strerror(errno);
}

// A small file system of its own, filled to the last byte after the old file was written.
std::string MakeFullFileSystem(const fs::path& folder) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
        return std::string("cannot mount a small file system: ") + std::strerror(errno);
    }
    MakeOld(disk / "target.txt");
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    while (::write(filler, block.data(), 1) > 0) {
    }
    ::close(filler);
    return {};
}

void LimitFileSize() {
    // As the program does: the write fails with EFBIG instead of a signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kOld.size() + 100, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

const Target kTargets[] = {
    {"RegularFile", [](const fs::path& f) { return MakeOld(f / "target.txt"); }, "target.txt", "target.txt", false, "", nullptr},
    {"LinkToARegularFile",
     [](const fs::path& f) {
         fs::create_symlink("real.txt", f / "target.txt");
         return MakeOld(f / "real.txt");
     },
     "target.txt", "real.txt", false, "", nullptr},
    {"DanglingLink",
     [](const fs::path& f) {
         fs::create_symlink("missing.txt", f / "target.txt");
         return std::string();
     },
     "target.txt", "missing.txt", false, "", nullptr},
    {"LinkToALink",
     [](const fs::path& f) {
         fs::create_symlink("middle.txt", f / "target.txt");
         fs::create_symlink("real.txt", f / "middle.txt");
         return MakeOld(f / "real.txt");
     },
     "target.txt", "real.txt", false, "", nullptr},
    {"CharacterDevice", [](const fs::path& f) { return MakeDevice(f / "target.txt"); }, "target.txt", "", true,
     "Is a character device, not a regular file", nullptr},
    {"LinkToACharacterDevice",
     [](const fs::path& f) {
         fs::create_symlink("null", f / "target.txt");
         return MakeDevice(f / "null");
     },
     "target.txt", "", true, "Is a character device, not a regular file", nullptr},
    {"NamedPipe",
     [](const fs::path& f) {
         ::mkfifo((f / "target.txt").c_str(), 0600);
         return std::string();
     },
     "target.txt", "", true, "Is a named pipe (FIFO), not a regular file", nullptr},
    {"UnixSocket", [](const fs::path& f) { return MakeSocket(f / "target.txt"); }, "target.txt", "", true,
     "Is a socket, not a regular file", nullptr},
    {"Folder",
     [](const fs::path& f) {
         fs::create_directory(f / "target.txt");
         return MakeOld(f / "target.txt" / "inside.txt");
     },
     "target.txt", "", true, "Is a directory", nullptr},
    {"LinkToAFolder",
     [](const fs::path& f) {
         fs::create_directory(f / "real");
         fs::create_symlink("real", f / "target.txt");
         return MakeOld(f / "real" / "inside.txt");
     },
     "target.txt", "", true, "Is a directory", nullptr},
    {"FullFileSystem", MakeFullFileSystem, "disk/target.txt", "", false, "No space left on device", nullptr},
    {"LargerThanTheFileSizeLimit", [](const fs::path& f) { return MakeOld(f / "target.txt"); }, "target.txt", "",
     false, "File too large", LimitFileSize},
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

// The write's error message ("" on success), from a child process that a hang cannot outlast.
std::string WriteInChild(const Target& target, const std::string& path, bool append) {
    const ChildResult child = RunInChild([&] {
        if (target.inChild) {
            target.inChild();
        }
        try {
            const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(kNew.data()), kNew.size());
            append ? Platform::AppendToFile(path, bytes) : Platform::ReplaceFile(path, bytes);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    });
    if (!WIFEXITED(child.status)) {
        ADD_FAILURE() << "the write did not return: the child ended by signal " << WTERMSIG(child.status)
                      << (WTERMSIG(child.status) == SIGALRM ? " (it hung)" : "");
    }
    return child.output;
}

class WriteTarget : public testing::TestWithParam<std::tuple<Target, bool>> {
protected:
    void TearDown() override {
        ::umount2((folder / "disk").c_str(), MNT_DETACH);
    }
    ScratchFolder folder;
};

TEST_P(WriteTarget, OnlyARegularFileIsWrittenAndNothingElseChanges) {
    const auto& [target, append] = GetParam();
    if (const std::string reason = target.make(folder.Path()); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const FolderState before = Snapshot(folder.Path());
    const std::string path = folder / target.target;

    const std::string message = WriteInChild(target, path, append);

    FolderState expected = before;
    if (*target.written != '\0') {
        EXPECT_EQ(message, "");
        Entry& written = expected[target.written];
        written = {"file", (append ? written.content : std::string()) + kNew, 0600};
    } else {
        const std::string what = !target.refused ? "Cannot write" : append ? "Cannot open" : "Cannot replace";
        EXPECT_EQ(message, what + " '" + path + "': " + target.reason);
    }
    EXPECT_EQ(Snapshot(folder.Path()), expected) << "only the written file changes, and no other entry appears";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteTarget, testing::Combine(testing::ValuesIn(kTargets), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Target, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Append" : "Replace");
    });

}  // namespace
