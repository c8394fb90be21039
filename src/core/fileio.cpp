#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quintora {

namespace {

QString Shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Why a path that exists cannot be read or replaced as a file, or empty when
// it is a regular file.
QString NotARegularFile(const QString &path, mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("\u00ab%1\u00bb es una carpeta, no un fichero").arg(Shown(path));
    if (!S_ISREG(mode))
        return QStringLiteral("\u00ab%1\u00bb no es un fichero normal").arg(Shown(path));
    return QString();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, saying whether the system took the close.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

int Retried(int (*call)(int), int fd)
{
    int result;
    do
        result = call(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

QString SystemReason(int code)
{
    switch (code) {
    case ENOENT:
        return QStringLiteral("no existe el fichero o la carpeta");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case ELOOP:
        return QStringLiteral("demasiados niveles de enlaces simb\u00f3licos");
    case ENAMETOOLONG:
        return QStringLiteral("nombre demasiado largo");
    case ENOSPC:
        return QStringLiteral("no queda espacio en el dispositivo");
    case EDQUOT:
        return QStringLiteral("se ha superado la cuota de disco");
    case EROFS:
        return QStringLiteral("sistema de ficheros de solo lectura");
    case EIO:
        return QStringLiteral("error de entrada/salida");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("demasiados ficheros abiertos");
    case EFBIG:
        return QStringLiteral("fichero demasiado grande");
    case EBADF:
    case EPIPE:
        return QStringLiteral("la salida est\u00e1 cerrada");
    default:
        return qt_error_string(code);
    }
}

ReadOutcome ReadRegularFile(const QString &path, qint64 maxSize)
{
    ReadOutcome out;
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening, so a FIFO is never opened at all; looked at
    // again on the open descriptor, in case the path changed in between.
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        out.error = NotARegularFile(path, st.st_mode);
        if (!out.error.isEmpty())
            return out;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        out.error = SystemReason(errno);
        return out;
    }
    if (::fstat(fd.get(), &st) != 0) {
        out.error = SystemReason(errno);
        return out;
    }
    out.error = NotARegularFile(path, st.st_mode);
    if (!out.error.isEmpty())
        return out;
    if (st.st_size > maxSize) {
        out.status = ReadOutcome::TooBig;
        out.error.clear();
        return out;
    }

    // The size may change while reading (a file that grows): at most one byte
    // past the limit is read, enough to know the file is too big.
    QByteArray bytes(maxSize + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            out.error = SystemReason(errno);
            return out;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxSize) {
        out.status = ReadOutcome::TooBig;
        return out;
    }
    bytes.truncate(total);
    out.status = ReadOutcome::Ok;
    out.bytes = bytes;
    return out;
}

namespace {

QString CutShort() { return QStringLiteral("no se pudo escribir todo el fichero"); }

// Writes all of `bytes` from the start of `fd`; why it stopped, or nothing. A write
// that takes nothing without an error would loop for ever and leave errno
// stale, so it stops with a reason of its own.
QString WriteAll(int fd, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemReason(errno);
        if (n == 0)
            return CutShort();
        done += n;
    }
    return QString();
}

// File systems that write every change to new blocks: a reservation there
// holds no room for the blocks an overwrite takes.
bool CopiesOnWrite(int fd)
{
    constexpr long kBtrfs = 0x9123683E, kZfs = 0x2FC12FC1, kBcachefs = 0xCA451A4E;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return true; // unknown: the unsafe side is not taken
    const long type = long(fs.f_type);
    return type == kBtrfs || type == kZfs || type == kBcachefs;
}

// Reserves room on the disk for the first `size` bytes of `fd` without
// changing what the file holds: blocks shared with a copy of the file (a
// reflink) are made its own, the rest allocated. 0 or the system's error
// code; EOPNOTSUPP when the file system cannot reserve.
int Reserve(int fd, qint64 oldSize, qint64 size)
{
    auto call = [fd](int mode, qint64 length) {
        int code;
        do
            code = ::fallocate(fd, mode, 0, off_t(length)) == 0 ? 0 : errno;
        while (code == EINTR);
        return code;
    };
    const qint64 overwritten = std::min(oldSize, size);
    if (overwritten > 0) {
        const int code = call(FALLOC_FL_UNSHARE_RANGE, overwritten);
        if (code != 0 && code != EOPNOTSUPP && code != EINVAL && code != ENOSYS)
            return code; // where nothing can be shared, there is nothing to unshare
    }
    const int code = call(FALLOC_FL_KEEP_SIZE, size);
    return code == ENOSYS ? EOPNOTSUPP : code;
}

const QString kNoSafeOverwrite = QStringLiteral(
    "la carpeta no admite ficheros nuevos y este sistema de ficheros no permite reescribir el fichero sin "
    "riesgo de perderlo");

// The folder refuses a new file but the file itself may be written: it is
// overwritten in place, only where its whole new size can be reserved first,
// so that a full disk or a size limit refuses before a byte of the old
// content is touched. A failing disk may still stop the write half-way.
bool WriteInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The size limit would let the write start and stop it past the limit.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && rlim_t(bytes.size()) > limit.rlim_cur)
        return fail(SystemReason(EFBIG));
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return fail(SystemReason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(SystemReason(errno));
    const QString why = NotARegularFile(path, st.st_mode);
    if (!why.isEmpty())
        return fail(why);
    if (CopiesOnWrite(fd.get()))
        return fail(kNoSafeOverwrite);
    if (!bytes.isEmpty()) {
        const int code = Reserve(fd.get(), st.st_size, bytes.size());
        if (code == EOPNOTSUPP)
            return fail(kNoSafeOverwrite);
        if (code != 0)
            return fail(SystemReason(code));
    }
    QString stopped = WriteAll(fd.get(), bytes);
    if (stopped.isEmpty() && ::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        stopped = SystemReason(errno);
    if (stopped.isEmpty() && Retried(::fdatasync, fd.get()) != 0)
        stopped = SystemReason(errno);
    if (stopped.isEmpty() && !fd.close())
        stopped = SystemReason(errno);
    return stopped.isEmpty() ? true : fail(stopped);
}

// Whether `path` is an existing regular file this process may write, in a
// folder that refuses new files: told by trying to make one there, as the
// save itself would.
bool WritableFileInShutFolder(const QString &path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(native.constData(), W_OK) != 0)
        return false;
    const QByteArray probe = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.quintora-probe-"
                             + QByteArray::number(qint64(::getpid())) + '-'
                             + QByteArray::number(quint64(st.st_ino));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) { // it takes new files after all: the save failed for another reason
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

} // namespace

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A device or a FIFO would be replaced by a regular file (a device node
    // renamed away, as root), or block the caller until a reader comes.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        const QString why = NotARegularFile(path, st.st_mode);
        if (!why.isEmpty())
            return fail(why);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Qt's own fallback would truncate the old file before knowing the
        // new one fits; ours reserves the space first.
        if (WritableFileInShutFolder(path))
            return WriteInPlace(path, bytes, error);
        return fail(file.errorString());
    }
    // Written through the descriptor: Qt reports a write that took nothing
    // with whatever reason an earlier call left behind.
    const QString stopped = WriteAll(file.handle(), bytes);
    if (!stopped.isEmpty())
        return fail(stopped); // the temporary file goes with `file`
    // The commit ignores a failed sync and would rename over the old file a
    // new one the disk may not hold; synced here, the close that follows has
    // nothing left to report.
    if (Retried(::fdatasync, file.handle()) != 0)
        return fail(SystemReason(errno));
    if (!file.commit())
        return fail(file.errorString());
    // The rename itself reaches the disk with the folder; the file is in
    // place whatever this says, so a failure here changes nothing reported.
    Descriptor folder(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        Retried(::fsync, folder.get());
    return true;
}

QString SaveFailedMessage(const QString &path, const QString &why)
{
    return QStringLiteral("No se pudo guardar \u00ab%1\u00bb: %2").arg(Shown(path), why);
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace quintora
