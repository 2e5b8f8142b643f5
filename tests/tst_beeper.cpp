// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The beeper on desktops where the event sound cannot play: every one of a
// game's five beeps still sounds, as the toolkit's beep; the sound service
// is asked once, not on every beep; and nothing is written on the way.
#include "GameState.h"
#include "SystemBeeper.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

const QByteArray variables[] = {"HOME",         "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",    "PULSE_SERVER",
                                "PULSE_COOKIE", "CANBERRA_DRIVER", "PULSE_RUNTIME_PATH", "PULSE_CLIENTCONFIG"};

// A socket file where the sound server's would be, with nobody behind it:
// what a crashed server leaves, or a server that answers nothing.
bool leaveDeadSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

QStringList filesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

} // namespace

class TestBeeper : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyBeepSoundsWhereTheEventSoundCannot_data();
    void everyBeepSoundsWhereTheEventSoundCannot();

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

void TestBeeper::init()
{
    for (const QByteArray &name : variables) {
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qunsetenv(name);
    }
}

void TestBeeper::cleanup()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

// Rows: whether the runtime folder is named, what lies where the server's
// socket would be (relative to the runtime folder), the server named to the
// library, the library's driver, and whether the library is asked at all.
void TestBeeper::everyBeepSoundsWhereTheEventSoundCannot_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<QString>("serverFile");
    QTest::addColumn<bool>("fileIsSocket");
    QTest::addColumn<QString>("pulseServer");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("libraryAsked");

    const QString none;
    QTest::newRow("no runtime folder") << false << none << false << none << none << false;
    QTest::newRow("no sound server") << true << none << false << none << none << false;
    QTest::newRow("a plain file, no socket") << true << "pulse/native" << false << none << none << false;
    QTest::newRow("server not available") << true << "pulse/native" << true << none << none << true;
    QTest::newRow("named server not available") << false << "native" << true << "unix:%1/native" << none << true;
    QTest::newRow("no such driver") << true << "pulse/native" << true << none << "nonexistent" << true;
}

void TestBeeper::everyBeepSoundsWhereTheEventSoundCannot()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(QString, serverFile);
    QFETCH(bool, fileIsSocket);
    QFETCH(QString, pulseServer);
    QFETCH(QString, driver);
    QFETCH(bool, libraryAsked);

    QTemporaryDir home;
    QTemporaryDir runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    if (runtimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (!serverFile.isEmpty()) {
        QVERIFY(QDir(runtime.path()).mkpath(QFileInfo(serverFile).path()));
        QFile plain(runtime.filePath(serverFile));
        QVERIFY(fileIsSocket ? leaveDeadSocket(plain.fileName()) : plain.open(QIODevice::WriteOnly));
    }
    if (!pulseServer.isEmpty())
        qputenv("PULSE_SERVER", pulseServer.arg(runtime.path()).toUtf8());
    if (!driver.isEmpty())
        qputenv("CANBERRA_DRIVER", driver.toUtf8());
    // Where the sound server could be started on demand, it must not be.
    QFile clientConfig(home.filePath(QStringLiteral("client.conf")));
    QVERIFY(clientConfig.open(QIODevice::WriteOnly) && clientConfig.write("autospawn = no\n") > 0);
    clientConfig.close();
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig.fileName()));
    const QStringList homeBefore = filesUnder(home.path());
    const QStringList runtimeBefore = filesUnder(runtime.path());

    int toolkitBeeps = 0;
    SystemBeeper beeper([&toolkitBeeps] { ++toolkitBeeps; });
    beeper.beep();
    QCOMPARE(toolkitBeeps, 1);
    const int callsAtFirstBeep = beeper.libraryCalls();
    QCOMPARE(callsAtFirstBeep > 0, libraryAsked);
    for (int beep = 2; beep <= GameState::warnedSeconds; ++beep) { // a game's last seconds
        beeper.beep();
        QCOMPARE(toolkitBeeps, beep);
        // What could not play once is not tried again.
        QCOMPARE(beeper.libraryCalls(), callsAtFirstBeep);
    }
    QCOMPARE(filesUnder(home.path()), homeBefore);
    QCOMPARE(filesUnder(runtime.path()), runtimeBefore);
}

QTEST_GUILESS_MAIN(TestBeeper)
#include "tst_beeper.moc"
