/*
 * Standard-stream helpers for the command-line tool. PrintLine writes text as UTF-8 with a
 * newline, WriteOutput writes a whole buffer to standard output, and ReadStandardInput reads
 * standard input up to a limit. StandardOutputWasClosed finds descriptors 0 to 2 closed and
 * reopens them on /dev/null. Failures carry SystemReason's text, and WriteOutput returns exit code
 * 2 on failure.
 */
#include "io.h"

#include "fileio.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quintora {

void PrintLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
}

int WriteOutput(const QByteArray &bytes)
{
    // write may take only part of the buffer, so the loop resumes at `done` until every byte is
    // out, retrying on EINTR.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing and says nothing stops as surely as an error.
            const QString why = n < 0 ? SystemReason(errno) : QStringLiteral("no se pudo escribir todo");
            PrintLine(stderr, QStringLiteral("No se pudo escribir la salida: ") + why);
            return 2;
        }
        done += n;
    }
    return 0;
}

std::optional<QByteArray> ReadStandardInput(qint64 maxSize, QString *error)
{
    QByteArray bytes;
    char buffer[65536];
    // The loop reads while the size is at most maxSize, so a longer stream comes back longer than
    // maxSize rather than cut down to it.
    while (bytes.size() <= maxSize) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = SystemReason(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

bool StandardOutputWasClosed()
{
    bool stdoutClosed = false;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            stdoutClosed = true;
        // open returns the lowest free descriptor, which is normally fd itself. Only when a lower
        // one was free does dup2 move it into place.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) { // a lower one was free after all
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return stdoutClosed;
}

} // namespace quintora
