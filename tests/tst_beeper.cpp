// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The beeper on desktops where the event sound cannot play: every one of a
// game's five beeps still sounds, as the toolkit's beep; the sound service
// is asked once, not on every beep; and nothing is written on the way. A
// sound server that hangs never holds the game: each beep returns at once.
#include "GameState.h"
#include "SoundServerEnvironment.h"
#include "SystemBeeper.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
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

// A socket file where the sound server's would be: with nobody behind it
// (what a crashed server leaves), or, when listening, one that takes the
// connection and never answers (a hung server). Returns the socket, or -1.
int bindSocket(const QString &path, bool listening)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || (listening && listen(fd, 8) != 0)) {
        close(fd);
        return -1;
    }
    if (!listening)
        close(fd);
    return fd;
}

bool leaveDeadSocket(const QString &path)
{
    return bindSocket(path, false) >= 0;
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
    void aHungServerNeverHoldsTheGame_data();
    void aHungServerNeverHoldsTheGame();

private:
    QString sayNoToAutospawn(const QTemporaryDir &home);
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

// Where the sound server could be started on demand, it must not be.
QString TestBeeper::sayNoToAutospawn(const QTemporaryDir &home)
{
    QFile clientConfig(home.filePath(QStringLiteral("client.conf")));
    if (!clientConfig.open(QIODevice::WriteOnly) || clientConfig.write("autospawn = no\n") <= 0)
        return {};
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig.fileName()));
    return clientConfig.fileName();
}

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
    QVERIFY(!sayNoToAutospawn(home).isEmpty());
    // As the program does before its first thread.
    SoundServerEnvironment::lendZeroCookieIfNoneExists();
    const QStringList homeBefore = filesUnder(home.path());
    const QStringList runtimeBefore = filesUnder(runtime.path());

    int toolkitBeeps = 0;
    SystemBeeper beeper([&toolkitBeeps] { ++toolkitBeeps; });
    beeper.beep();
    // The library answers on its own thread; the toolkit's beep follows.
    QTRY_COMPARE_WITH_TIMEOUT(toolkitBeeps, 1, 5000);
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

// Rows: the server named to the library ("" for the session's own socket
// in the runtime folder), where its socket is.
void TestBeeper::aHungServerNeverHoldsTheGame_data()
{
    QTest::addColumn<QString>("pulseServer");
    QTest::addColumn<QString>("socketFile");
    QTest::newRow("the session's server hangs") << QString() << "pulse/native";
    QTest::newRow("a named server hangs") << "unix:%1/hung" << "hung";
}

void TestBeeper::aHungServerNeverHoldsTheGame()
{
    QFETCH(QString, pulseServer);
    QFETCH(QString, socketFile);

    QTemporaryDir home;
    QTemporaryDir runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The cookie the named server's client would read: one of its own, so
    // that nothing is written in the home folder.
    qputenv("PULSE_COOKIE", "/dev/zero");
    if (!pulseServer.isEmpty())
        qputenv("PULSE_SERVER", pulseServer.arg(runtime.path()).toUtf8());
    QVERIFY(QDir(runtime.path()).mkpath(QFileInfo(socketFile).path()));
    const int server = bindSocket(runtime.filePath(socketFile), true);
    QVERIFY(server >= 0);
    QVERIFY(!sayNoToAutospawn(home).isEmpty());

    const auto deadline = std::chrono::milliseconds(300);
    int toolkitBeeps = 0;
    QElapsedTimer clock;
    {
        SystemBeeper beeper([&toolkitBeeps] { ++toolkitBeeps; }, deadline);
        clock.start();
        beeper.beep();
        QVERIFY2(clock.elapsed() < 100, qPrintable(QStringLiteral("the beep held the game %1 ms").arg(clock.elapsed())));
        // The sound is late: the toolkit's beep stands in for it, at the deadline.
        QTRY_COMPARE_WITH_TIMEOUT(toolkitBeeps, 1, 3000);
        QVERIFY2(clock.elapsed() >= deadline.count() - 20, qPrintable(QString::number(clock.elapsed())));
        const int calls = beeper.libraryCalls();
        QVERIFY(calls > 0);
        for (int beep = 2; beep <= GameState::warnedSeconds; ++beep) {
            clock.restart();
            beeper.beep();
            QVERIFY(clock.elapsed() < 100);
            // A server that kept a beep waiting is not asked again.
            QCOMPARE(toolkitBeeps, beep);
            QCOMPARE(beeper.libraryCalls(), calls);
        }
        clock.restart();
    }
    // Nor does it hold the program's end.
    QVERIFY2(clock.elapsed() < 2 * deadline.count(), qPrintable(QString::number(clock.elapsed())));
    close(server);
}

QTEST_GUILESS_MAIN(TestBeeper)
#include "tst_beeper.moc"
