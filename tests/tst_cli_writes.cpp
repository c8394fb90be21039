// quintora-cli's outputs that cannot or must not be written: each is refused
// with exit status 2 and a reason, and the old file stays byte for byte.
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The prefix that runs a command as nobody, so that a folder's missing write
// permission holds; empty when not root; nullopt when it cannot be done.
std::optional<QStringList> AsNobody()
{
    if (::geteuid() != 0)
        return QStringList();
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return std::nullopt;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")};
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

const auto kOpenFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                         | QFile::ReadOther | QFile::ExeOther;
const auto kAnyoneWrites = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                           | QFile::ReadOther | QFile::WriteOther;

} // namespace

class TestCliWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void unwritableOutput_data();
    void unwritableOutput();
    void reportOutputFaults_data();
    void reportOutputFaults();
    void reportIntoFolderThatRefusesNewFiles();
    void inPlaceWrites_data();
    void inPlaceWrites();
    void inPlaceOnAFullDisk();

private:
    QTemporaryDir m_dir;
    QString m_validFile;
};

void TestCliWrites::initTestCase()
{
    QVERIFY2(QFileInfo(kCli).isExecutable(), qPrintable(kCli));
    QVERIFY(m_dir.isValid());
    m_validFile = m_dir.filePath(QStringLiteral("valid.qmt"));
    QVERIFY(WriteBytes(m_validFile, QmtFile(3, "abcdefgh", "01101001")));
}

// Output that cannot be written is an error, never a success.
void TestCliWrites::unwritableOutput_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("solve into /dev/full") << QStringLiteral("exec \"$CLI\" solve \"$IN\" > /dev/full");
    QTest::newRow("solve with stdout closed") << QStringLiteral("exec \"$CLI\" solve \"$IN\" >&-");
    // The file size limit stands for a full disk: writes past it fail.
    QTest::newRow("solve into a full file")
        << QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$CLI\" solve \"$IN\" > \"$DIR/out.txt\"");
    QTest::newRow("help into /dev/full") << QStringLiteral("exec \"$CLI\" --help > /dev/full");
    QTest::newRow("report with stdout closed")
        << QStringLiteral("exec \"$CLI\" report \"$IN\" \"$DIR/closed.pdf\" >&-");
}

void TestCliWrites::unwritableOutput()
{
    QFETCH(QString, line);
    const Run run = RunShell(line, {{QStringLiteral("IN"), m_validFile}, {QStringLiteral("DIR"), m_dir.path()}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("salida")), run.err.constData());
}

// The page replaces its file whole or not at all; a refused output is never
// touched, and the data file is never written over.
void TestCliWrites::reportOutputFaults_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");      // the output as the tool is given it
    QTest::addColumn<QString>("kept");     // a file that must keep its bytes
    QTest::addColumn<QString>("message");  // what stderr starts with

    const QString run = QStringLiteral("exec \"$CLI\" report \"$IN\" \"$OUT\"");
    const QString failed = QStringLiteral("No se pudo guardar el PDF");
    const QString sameFile = QStringLiteral("La salida");
    QTest::newRow("device /dev/full") << run << QStringLiteral("/dev/full") << QString() << failed;
    QTest::newRow("FIFO") << run << QStringLiteral("DIR/out-pipe.pdf") << QString() << failed;
    QTest::newRow("missing folder") << run << QStringLiteral("DIR/none/out.pdf") << QString() << failed;
    QTest::newRow("output is the input") << run << QStringLiteral("IN") << QStringLiteral("IN") << sameFile;
    QTest::newRow("link to the input") << run << QStringLiteral("DIR/in-link.pdf") << QStringLiteral("IN") << sameFile;
    QTest::newRow("hard link to the input") << run << QStringLiteral("DIR/in-hard.pdf") << QStringLiteral("IN") << sameFile;
    QTest::newRow("full disk, old page kept")
        << QStringLiteral("trap '' XFSZ; ulimit -f 4; ") + run << QStringLiteral("DIR/old.pdf")
        << QStringLiteral("DIR/old.pdf") << failed;
    QTest::newRow("sync fails, old page kept")
        << QStringLiteral("QUINTORA_FAIL_SYNC=1 LD_PRELOAD=\"$SHIM\" ") + run << QStringLiteral("DIR/old.pdf")
        << QStringLiteral("DIR/old.pdf") << failed;
    // A write that takes nothing and says nothing: its own reason, not a stale one.
    QTest::newRow("write takes nothing, old page kept")
        << QStringLiteral("QUINTORA_WRITE_NOTHING=1 LD_PRELOAD=\"$SHIM\" ") + run << QStringLiteral("DIR/old.pdf")
        << QStringLiteral("DIR/old.pdf") << failed + QStringLiteral(" en \u00abDIR/old.pdf\u00bb: no se pudo escribir todo el fichero");
}

void TestCliWrites::reportOutputFaults()
{
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(QString, kept);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.qmt"));
    const QByteArray data = QmtFile(3, "abcdefgh", "01101001");
    QVERIFY(WriteBytes(in, data));
    QVERIFY(QFile::link(in, dir.filePath(QStringLiteral("in-link.pdf"))));
    QCOMPARE(::link(QFile::encodeName(in).constData(), QFile::encodeName(dir.filePath(QStringLiteral("in-hard.pdf"))).constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("out-pipe.pdf"))).constData(), 0644), 0);
    const QByteArray oldPage = "%PDF-1.4 an older page, kept whole";
    QVERIFY(WriteBytes(dir.filePath(QStringLiteral("old.pdf")), oldPage));
    auto expand = [&](QString path) {
        return path == QLatin1String("IN") ? in : path.replace(QStringLiteral("DIR"), dir.path());
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QByteArray keptBefore = kept.isEmpty() ? QByteArray() : ReadAll(expand(kept));

    const Run run = RunShell(line, {{QStringLiteral("IN"), in}, {QStringLiteral("OUT"), expand(out)},
                                    {QStringLiteral("SHIM"), QStringLiteral(QUINTORA_FAULTSHIM_PATH)}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).startsWith(expand(message)), run.err.constData());
    if (!kept.isEmpty())
        QCOMPARE(ReadAll(expand(kept)), kept == QLatin1String("IN") ? data : oldPage);
    QCOMPARE(ReadAll(in), data);
    // Nothing new is left behind, and what was there is still what it was.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("out-pipe.pdf"))).isFile());
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// A folder that refuses new files, holding a page the user may write: the
// page is written in place, unless it does not fit; a new page there is refused.
void TestCliWrites::reportIntoFolderThatRefusesNewFiles()
{
    const std::optional<QStringList> prefix = AsNobody(); // root may write anywhere
    if (!prefix)
        QSKIP("setpriv is needed to drop root's rights");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("shut"));
    QVERIFY(QDir().mkpath(folder));
    const QString in = folder + QStringLiteral("/in.qmt");
    const QString page = folder + QStringLiteral("/page.pdf");
    for (const auto &[path, bytes] : {std::pair{in, QmtFile(3, "abcdefgh", "01101001")},
                                      std::pair{page, QByteArray("%PDF-1.4 old")}}) {
        QVERIFY(WriteBytes(path, bytes));
        QVERIFY(QFile::setPermissions(path, kAnyoneWrites));
    }
    const auto open = kOpenFolder;
    QVERIFY(QFile::setPermissions(dir.path(), open));
    QVERIFY(QFile::setPermissions(folder, open));

    auto report = [&](const QString &out) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        const QStringList line = *prefix + QStringList{kCli, QStringLiteral("report"), in, out};
        process.start(line.first(), line.mid(1));
        return RunProcess(process, 120000);
    };
    const Run replaced = report(page);
    QVERIFY(replaced.finished);
    QCOMPARE(replaced.status, 0);
    QVERIFY(ReadAll(page).startsWith("%PDF-"));
    QVERIFY(ReadAll(page).size() > 1000);

    // The size limit stands for a full disk: the page is refused before a
    // byte of the old one is written over.
    const QByteArray before = ReadAll(page);
    QProcess limited;
    limited.setWorkingDirectory(dir.path());
    limited.start(prefix->isEmpty() ? QStringLiteral("/bin/sh") : prefix->first(),
                  prefix->mid(1) + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                              QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" report \"$1\" \"$2\""),
                                              kCli, in, page});
    const Run tooBig = RunProcess(limited, 120000);
    QVERIFY(tooBig.finished);
    QCOMPARE(tooBig.status, 2);
    QVERIFY2(tooBig.err.contains("fichero demasiado grande"), tooBig.err.constData());
    QCOMPARE(ReadAll(page), before);

    const Run refused = report(folder + QStringLiteral("/new.pdf"));
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, 2);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/new.pdf")));
    QVERIFY(QFile::setPermissions(folder, open | QFile::WriteOwner)); // so the folder can go
    QVERIFY(QFile::setPermissions(dir.path(), open | QFile::WriteOwner));
}

// Over a file in a folder that refuses new files (the shim refuses them even
// to root), written in place: whole when it fits, shorter files cut to size;
// refused with the old file kept when the size limit, the reservation, a
// copy-on-write file system or the write stops it.
void TestCliWrites::inPlaceWrites_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");    // in $SHUT, holding `oldBytes` first
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said"); // on stderr, when refused

    const QString shim = QStringLiteral("QUINTORA_REFUSE_NEW_IN=\"$SHUT\" LD_PRELOAD=\"$SHIM\" ");
    const QString limit = QStringLiteral("trap '' XFSZ; ulimit -f %1; ");
    const QString report = QStringLiteral("exec \"$CLI\" report \"$IN\" \"$SHUT/$OUT\"");
    const QString exportPla = QStringLiteral("exec \"$CLI\" export \"$IN\" \"$SHUT/$OUT\"");
    QTest::newRow("report fits") << shim + report << QStringLiteral("old.pdf") << 0 << QByteArray();
    QTest::newRow("export, shorter than the old file") << shim + exportPla << QStringLiteral("old.pla") << 0
                                                       << QByteArray();
    QTest::newRow("report past the size limit") << limit.arg(1) + shim + report << QStringLiteral("old.pdf") << 2
                                                << QByteArray("fichero demasiado grande");
    QTest::newRow("export past the size limit") << limit.arg(0) + shim + exportPla << QStringLiteral("old.pla") << 2
                                                << QByteArray("fichero demasiado grande");
    QTest::newRow("write takes nothing") << QStringLiteral("QUINTORA_WRITE_NOTHING=1 ") + shim + report
                                         << QStringLiteral("old.pdf") << 2
                                         << QByteArray("no se pudo escribir todo el fichero");
    QTest::newRow("no room to reserve") << QStringLiteral("QUINTORA_FAIL_FALLOCATE=1 ") + shim + report
                                        << QStringLiteral("old.pdf") << 2
                                        << QByteArray("no queda espacio en el dispositivo");
    QTest::newRow("copy-on-write file system") << QStringLiteral("QUINTORA_COW_FS=1 ") + shim + exportPla
                                               << QStringLiteral("old.pla") << 2
                                               << QByteArray("no permite reescribir el fichero sin riesgo");
}

void TestCliWrites::inPlaceWrites()
{
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(int, status);
    QFETCH(QByteArray, said);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shut = dir.filePath(QStringLiteral("shut"));
    QVERIFY(QDir().mkpath(shut));
    const QString target = shut + QLatin1Char('/') + out;
    const QByteArray oldBytes = QByteArray("an older file, kept whole\n").repeated(200);
    QVERIFY(WriteBytes(target, oldBytes));

    const Run run = RunShell(line, {{QStringLiteral("IN"), m_validFile}, {QStringLiteral("SHUT"), shut},
                                    {QStringLiteral("OUT"), out},
                                    {QStringLiteral("SHIM"), QStringLiteral(QUINTORA_FAULTSHIM_PATH)}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, status);
    QCOMPARE(QDir(shut).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{out});
    if (status != 0) {
        QVERIFY2(run.err.contains(said), run.err.constData());
        QCOMPARE(ReadAll(target), oldBytes);
        return;
    }
    // The same output written the usual way, beside it, is the reference.
    const QString fresh = dir.filePath(out);
    const Run usual = RunCli({out.endsWith(QLatin1String(".pdf")) ? QStringLiteral("report") : QStringLiteral("export"),
                              m_validFile, fresh});
    QCOMPARE(usual.status, 0);
    const QByteArray written = ReadAll(target);
    if (out.endsWith(QLatin1String(".pdf"))) // a page carries its time of making
        QVERIFY(written.startsWith("%PDF-") && written.trimmed().endsWith("%%EOF"));
    else
        QCOMPARE(written, ReadAll(fresh));
}

// A real small file system, full, in a folder nobody may add files to: the
// page in it is refused for want of space and stays as it was. Needs root to
// mount the file system.
void TestCliWrites::inPlaceOnAFullDisk()
{
    const std::optional<QStringList> prefix = AsNobody();
    if (::geteuid() != 0 || !prefix)
        QSKIP("mounting a small file system needs root and setpriv");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(mountPoint));
    if (::mount("quintora-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=256k,mode=0755") != 0)
        QSKIP("this machine does not let a test mount a file system");
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    const QString page = mountPoint + QStringLiteral("/page.pdf");
    const QString in = mountPoint + QStringLiteral("/in.qmt");
    const QByteArray oldPage = "%PDF-1.4 an older page, kept whole";
    QVERIFY(WriteBytes(page, oldPage));
    QVERIFY(WriteBytes(in, ReadAll(m_validFile)));
    QVERIFY(QFile::setPermissions(page, kAnyoneWrites));
    QVERIFY(QFile::setPermissions(dir.path(), kOpenFolder | QFile::WriteOwner));
    // Filled to the last block.
    QFile filler(mountPoint + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    QProcess process;
    const QStringList line = *prefix + QStringList{kCli, QStringLiteral("report"), in, page};
    process.start(line.first(), line.mid(1));
    const Run run = RunProcess(process, 120000);
    QVERIFY(run.finished);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("no queda espacio en el dispositivo"), run.err.constData());
    QCOMPARE(ReadAll(page), oldPage);
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("filler"), QStringLiteral("in.qmt"), QStringLiteral("page.pdf")}));
}

QTEST_GUILESS_MAIN(TestCliWrites)
#include "tst_cli_writes.moc"
