/*
 * Reads a whole data file into memory and tells a missing file from a refused one, giving the
 * reason as text. The file is opened first and then examined through the open descriptor, so the
 * checks and the reads concern the same file even if the path is replaced meanwhile. The caller's
 * text changes only on success, as the last step.
 */
#include "engine/data/read_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brakmoor {
namespace {

// Closes the descriptor on every return path; a copy would close the same number twice, so copying
// is deleted.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string TooLarge() { return "is larger than the 4 MiB a data file may hold"; }

}  // namespace

FileRead ReadDataFile(const std::string& path, std::string& text, std::string& whyNot) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // Kept at once, since building the message may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            whyNot = "no such file";
            return FileRead::Missing;
        }
        whyNot = error == ELOOP ? "is a link that leads back to itself (a loop)"
                                : std::string("cannot open the file: ") + std::strerror(error);
        return FileRead::Refused;
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        whyNot = std::string("cannot read the file: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    if (S_ISDIR(info.st_mode)) {
        whyNot = "is a directory, not a file";
        return FileRead::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        whyNot = "is not a regular file (a device, pipe or socket)";
        return FileRead::Refused;
    }
    if (static_cast<unsigned long long>(info.st_size) > kMaxDataFileBytes) {
        whyNot = TooLarge();
        return FileRead::Refused;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    // A 10-byte file fills the buffer, which grows to 4106 bytes; the next read returns 0 and ends
    // the loop. There is always room to read into, so 0 can only mean end of file.
    while (true) {
        // One byte of room past the size on record tells a file that grew meanwhile.
        if (filled == bytes.size()) bytes.resize(std::min(bytes.size() + 4096, kMaxDataFileBytes + 1));
        const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            whyNot = std::string("cannot read the file: ") + std::strerror(errno);
            return FileRead::Refused;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled > kMaxDataFileBytes) {
            whyNot = TooLarge();
            return FileRead::Refused;
        }
    }
    // Cuts the unused tail, also when the file shrank after fstat.
    bytes.resize(filled);
    text = std::move(bytes);
    return FileRead::Ok;
}

// Missing and refused files both give false, and the reason is dropped.
bool ReadTextFile(const std::string& path, std::string& text) {
    std::string whyNot;
    return ReadDataFile(path, text, whyNot) == FileRead::Ok;
}

}  // namespace brakmoor
