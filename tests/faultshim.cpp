// Preloaded into a process under test to stand in for disks and folders that
// misbehave, each only while its variable is set:
// - QUINTORA_FAIL_SYNC: fdatasync and fsync fail with EIO, as on a disk that
//   could not write the data back;
// - QUINTORA_REFUSE_NEW_IN=FOLDER: creating a file in FOLDER fails with
//   EACCES, as a folder the user may not write does, even for root;
// - QUINTORA_WRITE_NOTHING: write and pwrite to a regular file take nothing
//   and report no error, as a driver at its end may;
// - QUINTORA_FAIL_FALLOCATE: reserving space fails with ENOSPC, as on a full
//   disk;
// - QUINTORA_COW_FS: every file system says it is btrfs, one that writes
//   each change to new blocks.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using SyncFn = int (*)(int);

int Sync(const char *name, int fd)
{
    if (std::getenv("QUINTORA_FAIL_SYNC")) {
        errno = EIO;
        return -1;
    }
    const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

// Whether opening `path` with `flags` would make a new file in the refused folder.
bool Refused(const char *path, int flags)
{
    const char *folder = std::getenv("QUINTORA_REFUSE_NEW_IN");
    if (!folder || !*folder || !path)
        return false;
    const std::string p(path);
    // A file with no name yet, to be linked into the folder later.
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return p == folder;
    if (!(flags & O_CREAT))
        return false;
    const std::string::size_type slash = p.rfind('/');
    if (slash == std::string::npos || p.substr(0, slash) != folder)
        return false;
    struct stat st {};
    return ::stat(path, &st) != 0; // an existing file opens as before
}

using OpenFn = int (*)(const char *, int, ...);
using OpenAtFn = int (*)(int, const char *, int, ...);

int Open(const char *name, const char *path, int flags, mode_t mode)
{
    if (Refused(path, flags)) {
        errno = EACCES;
        return -1;
    }
    const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, name));
    return real(path, flags, mode);
}

int OpenAt(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    if (path && path[0] == '/' && Refused(path, flags)) {
        errno = EACCES;
        return -1;
    }
    const auto real = reinterpret_cast<OpenAtFn>(dlsym(RTLD_NEXT, name));
    return real(dirfd, path, flags, mode);
}

mode_t ModeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

bool TakesNothing(int fd)
{
    struct stat st {};
    return std::getenv("QUINTORA_WRITE_NOTHING") && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

extern "C" int fdatasync(int fd) { return Sync("fdatasync", fd); }
extern "C" int fsync(int fd) { return Sync("fsync", fd); }

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return Open("open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return Open("open64", path, flags, mode);
}

extern "C" int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenAt("openat", dirfd, path, flags, mode);
}

extern "C" int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenAt("openat64", dirfd, path, flags, mode);
}

extern "C" ssize_t write(int fd, const void *buf, size_t count)
{
    if (count > 0 && TakesNothing(fd))
        return 0;
    using WriteFn = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    return real(fd, buf, count);
}

extern "C" ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    if (count > 0 && TakesNothing(fd))
        return 0;
    using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
    static const auto real = reinterpret_cast<PwriteFn>(dlsym(RTLD_NEXT, "pwrite"));
    return real(fd, buf, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    return pwrite(fd, buf, count, offset);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (std::getenv("QUINTORA_FAIL_FALLOCATE")) {
        errno = ENOSPC;
        return -1;
    }
    using FallocateFn = int (*)(int, int, off_t, off_t);
    static const auto real = reinterpret_cast<FallocateFn>(dlsym(RTLD_NEXT, "fallocate"));
    return real(fd, mode, offset, length);
}

extern "C" int fallocate64(int fd, int mode, off_t offset, off_t length) { return fallocate(fd, mode, offset, length); }

extern "C" int fstatfs(int fd, struct statfs *buf)
{
    using FstatfsFn = int (*)(int, struct statfs *);
    static const auto real = reinterpret_cast<FstatfsFn>(dlsym(RTLD_NEXT, "fstatfs"));
    const int result = real(fd, buf);
    if (result == 0 && std::getenv("QUINTORA_COW_FS"))
        buf->f_type = 0x9123683E;
    return result;
}

// On 64-bit systems the two structures are one.
extern "C" int fstatfs64(int fd, struct statfs64 *buf) { return fstatfs(fd, reinterpret_cast<struct statfs *>(buf)); }
