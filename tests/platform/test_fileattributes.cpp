/*
 * Tests DOS-style attributes kept as text such as "0x22" in the user.DOSATTRIB extended attribute.
 * fileExists counts hidden or system files as absent, setDosAttributes changes only those two
 * bits, and folders stay found even when hidden. setRawAttribute writes exact bytes with setxattr,
 * so each case controls what the platform functions read. initTestCase skips the whole class when
 * the temporary file system refuses user attributes.
 */
#include "platform/FileAttributes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/xattr.h>

namespace {
// Flags 0 lets setxattr create the attribute or replace an existing one.
bool setRawAttribute(const QString& path, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", value.constData(),
                      static_cast<size_t>(value.size()), 0) == 0;
}
} // namespace

class TestFileAttributes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase() {
        m_file = m_dir.filePath(QStringLiteral("probe"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Writing to the probe file doubles as the capability check; QSKIP inside initTestCase
        // skips every test in the class.
        if (!setRawAttribute(m_file, "0x0"))
            QSKIP("the temporary folder's file system does not store user extended attributes");
    }

    void hiddenOrSystemFileCountsAsAbsent_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no attribute") << QByteArray() << true;
        QTest::newRow("archive only") << QByteArray("0x20") << true;
        QTest::newRow("hidden") << QByteArray("0x2") << false;
        QTest::newRow("system") << QByteArray("0x4") << false;
        // Length 5 keeps the nul after "0x22"; 0x22 is hidden (0x2) plus archive (0x20), so the
        // file must read as absent.
        QTest::newRow("hidden archive, trailing nul") << QByteArray("0x22", 5) << false;
        QTest::newRow("read-only") << QByteArray("0x1") << true;
        // Binary bytes that are not "0x" text leave the file visible.
        QTest::newRow("not the text form") << QByteArray("\x03\x00\x02", 3) << true;
    }
    void hiddenOrSystemFileCountsAsAbsent() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, visible);
        // Each row gets its own file, named by its data tag, so attributes from earlier rows do
        // not carry over.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (!raw.isEmpty())
            QVERIFY(setRawAttribute(path, raw));
        QCOMPARE(platform::fileExists(path), visible);
        QVERIFY(platform::folderExists(m_dir.path()));
    }

    void setFlagsKeepsOtherBits() {
        QVERIFY(setRawAttribute(m_file, "0x21"));
        // Setting hidden and system on 0x21 gives 0x21 | 0x2 | 0x4 = 0x27, so read-only (0x1) and
        // archive (0x20) survive.
        QVERIFY(platform::setDosAttributes(m_file, {true, true}));
        char buffer[32] = {};
        const ssize_t size = ::getxattr(QFile::encodeName(m_file).constData(), "user.DOSATTRIB",
                                        buffer, sizeof buffer);
        QCOMPARE(QByteArray(buffer, int(size)), QByteArray("0x27"));
        const platform::DosAttributes read = platform::dosAttributes(m_file);
        QVERIFY(read.hidden && read.system);
        QVERIFY(!platform::fileExists(m_file));

        // Clearing both flags takes the value back to 0x21, and the file counts as present again.
        QVERIFY(platform::setDosAttributes(m_file, {false, false}));
        QVERIFY(platform::fileExists(m_file));
    }

    void foldersAndMissingPaths() {
        // A folder is not a file, a file is not a folder, and an empty path is neither.
        QVERIFY(!platform::fileExists(m_dir.path()));
        QVERIFY(!platform::fileExists(m_dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!platform::folderExists(m_file));
        QVERIFY(!platform::folderExists(QString()));
        QVERIFY(!platform::fileExists(QString()));
        // A hidden folder is still there: creating it again would fail.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("hiddenfolder")));
        const QString folder = m_dir.filePath(QStringLiteral("hiddenfolder"));
        QVERIFY(platform::setDosAttributes(folder, {true, false}));
        QVERIFY(platform::folderExists(folder));
    }
};

QTEST_GUILESS_MAIN(TestFileAttributes)
#include "test_fileattributes.moc"
