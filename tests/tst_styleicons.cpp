// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The style's extension icons, decoded only when drawn: a window with a menu
// bar is built and drawn without loading an image format plugin, and the
// icons draw what the desktop's style would have drawn.
#include "DeferredStyleIcons.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

namespace {

// The image format plugins this process has loaded, by file name.
QStringList imagePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no memory map to read)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0) {
            const QString plugin = QString::fromLocal8Bit(line.mid(at));
            if (!plugins.contains(plugin))
                plugins.append(plugin);
        }
    }
    return plugins;
}

QStyle *desktopStyle()
{
    return static_cast<QProxyStyle *>(QApplication::style())->baseStyle();
}

} // namespace

class TestStyleIcons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // First: nothing before it may have loaded a plugin.
    void aWindowWithAMenuBarIsDrawnWithoutImagePlugins();
    void drawsWhatTheDesktopStyleDraws_data();
    void drawsWhatTheDesktopStyleDraws();
};

void TestStyleIcons::initTestCase()
{
    DeferredStyleIcons::install();
    QVERIFY(qobject_cast<DeferredStyleIcons *>(QApplication::style()));
    DeferredStyleIcons::install();
    QVERIFY2(!qobject_cast<DeferredStyleIcons *>(desktopStyle()), "installed twice, wrapped twice");
}

void TestStyleIcons::aWindowWithAMenuBarIsDrawnWithoutImagePlugins()
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Guess"));
    window.setCentralWidget(new QWidget);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.grab().isNull());
    QCOMPARE(imagePluginsLoaded(), QStringList());

    // What the icon is put off for: the toolkit's own picture of it is read
    // by asking every image format plugin first, which loads them.
    const QIcon extension = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!extension.pixmap(16).isNull());
    QVERIFY2(!imagePluginsLoaded().isEmpty(), "drawing the icon loaded no plugin: there is nothing to put off");
}

void TestStyleIcons::drawsWhatTheDesktopStyleDraws_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<int>("size");
    for (int size : {16, 32}) {
        QTest::addRow("horizontal, %d px", size) << QStyle::SP_ToolBarHorizontalExtensionButton << size;
        QTest::addRow("vertical, %d px", size) << QStyle::SP_ToolBarVerticalExtensionButton << size;
    }
}

void TestStyleIcons::drawsWhatTheDesktopStyleDraws()
{
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(int, size);
    const QIcon deferred = QApplication::style()->standardIcon(icon);
    const QIcon own = desktopStyle()->standardIcon(icon);
    QVERIFY(!own.isNull());
    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.availableSizes(), own.availableSizes());
    QCOMPARE(deferred.pixmap(size).toImage(), own.pixmap(size).toImage());
    QCOMPARE(deferred.pixmap(size, QIcon::Disabled).toImage(), own.pixmap(size, QIcon::Disabled).toImage());
}

QTEST_MAIN(TestStyleIcons)
#include "tst_styleicons.moc"
