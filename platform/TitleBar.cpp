// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "TitleBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>
#include <future>

namespace {

// Asks the compositor, on a connection of our own, which globals it offers:
// Qt does not tell whether it found the decoration protocol.
bool compositorDecorates()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return true; // no compositor to ask: leave everything to Qt
    bool offered = false;
    const wl_registry_listener listener{
        [](void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool *>(data) = true;
        },
        [](void *, wl_registry *, uint32_t) {},
    };
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

class TitleStrip final : public QWidget {
public:
    TitleStrip(QWidget &window, Qt::WindowFlags hints)
        : QWidget(&window)
        , m_window(window)
        , m_hints(hints)
    {
        setObjectName(QStringLiteral("titleBar"));
        setAttribute(Qt::WA_NoMousePropagation);
        setAccessibleName(window.windowTitle());
        QStringList buttons;
        if (has(QStyle::SC_TitleBarMinButton))
            buttons << QStringLiteral("Minimise");
        if (has(QStyle::SC_TitleBarMaxButton))
            buttons << QStringLiteral("Maximise");
        if (has(QStyle::SC_TitleBarCloseButton))
            buttons << QStringLiteral("Close");
        setAccessibleDescription(QStringLiteral("Title bar: ") + buttons.join(QStringLiteral(", ")));
        window.installEventFilter(this);
        resize(window.width(), barHeight());
    }

    int barHeight() const
    {
        const QStyleOptionTitleBar option = options();
        return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QStyleOptionTitleBar option = options();
        style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QStyleOptionTitleBar option = options();
        m_pressed = style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, event->position().toPoint(), this);
        if (!isButton(m_pressed) && m_window.windowHandle())
            m_window.windowHandle()->startSystemMove();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QStyleOptionTitleBar option = options();
        const auto released =
            style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, event->position().toPoint(), this);
        const auto pressed = std::exchange(m_pressed, QStyle::SC_None);
        if (event->button() != Qt::LeftButton || released != pressed)
            return;
        if (pressed == QStyle::SC_TitleBarCloseButton)
            m_window.close();
        else if (pressed == QStyle::SC_TitleBarMinButton)
            m_window.showMinimized();
        else if (pressed == QStyle::SC_TitleBarMaxButton)
            m_window.showMaximized();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Resize: resize(m_window.width(), barHeight()); break;
            case QEvent::WindowTitleChange: setAccessibleName(m_window.windowTitle()); update(); break;
            case QEvent::ActivationChange:
            case QEvent::WindowIconChange: update(); break;
            default: break;
            }
        }
        return false;
    }

private:
    // The buttons the window's flags ask for; a window of fixed size cannot
    // be maximised whatever its flags say.
    bool has(QStyle::SubControl control) const
    {
        switch (control) {
        case QStyle::SC_TitleBarCloseButton: return m_hints.testFlag(Qt::WindowCloseButtonHint);
        case QStyle::SC_TitleBarMinButton: return m_hints.testFlag(Qt::WindowMinimizeButtonHint);
        case QStyle::SC_TitleBarMaxButton:
            return m_hints.testFlag(Qt::WindowMaximizeButtonHint)
                && m_window.minimumSize() != m_window.maximumSize();
        default: return false;
        }
    }

    bool isButton(QStyle::SubControl control) const
    {
        return control == QStyle::SC_TitleBarCloseButton || control == QStyle::SC_TitleBarMinButton
            || control == QStyle::SC_TitleBarMaxButton;
    }

    QStyleOptionTitleBar options() const
    {
        QStyleOptionTitleBar option;
        option.initFrom(this);
        option.rect = rect();
        option.text = m_window.windowTitle();
        option.icon = m_window.windowIcon();
        // The styles draw the buttons whose flags are set and whose sub
        // controls are asked for: only those the window wants.
        Qt::WindowFlags flags = m_hints & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        option.subControls = QStyle::SC_TitleBarLabel;
        for (QStyle::SubControl control :
             {QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarMaxButton})
            if (has(control))
                option.subControls |= control;
        if (has(QStyle::SC_TitleBarMinButton))
            flags |= Qt::WindowMinimizeButtonHint;
        if (has(QStyle::SC_TitleBarMaxButton))
            flags |= Qt::WindowMaximizeButtonHint;
        // The close button is drawn with the system menu's flag.
        if (has(QStyle::SC_TitleBarCloseButton))
            flags |= Qt::WindowSystemMenuHint;
        else
            flags &= ~Qt::WindowSystemMenuHint;
        option.titleBarFlags = flags;
        option.titleBarState = m_window.isActiveWindow() ? Qt::WindowActive : Qt::WindowNoState;
        if (m_window.isActiveWindow())
            option.state |= QStyle::State_Active;
        return option;
    }

    QWidget &m_window;
    const Qt::WindowFlags m_hints;
    QStyle::SubControl m_pressed = QStyle::SC_None;
};

// Read as the program loads, before main() turns Qt's own title bars off to
// keep the OpenGL stack unloaded (RasterOnly): only the player's environment
// says whether the player wants none.
const bool titleBarsOffByPlayer = qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0;

// The compositor's answer, asked for on a thread of its own while the
// windows are built, where startAsking() has been called.
std::future<bool> &pendingAnswer()
{
    static std::future<bool> answer;
    return answer;
}

bool askingMakesSense()
{
    // Someone who has turned Qt's own title bars off wants none.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && !titleBarsOffByPlayer;
}

} // namespace

namespace TitleBar {

void startAsking()
{
    if (askingMakesSense() && !pendingAnswer().valid())
        pendingAnswer() = std::async(std::launch::async, compositorDecorates);
}

bool neededHere()
{
    static const bool needed = [] {
        if (!askingMakesSense())
            return false;
        return !(pendingAnswer().valid() ? pendingAnswer().get() : compositorDecorates());
    }();
    return needed;
}

void fit(QWidget &window)
{
    if (window.findChild<QWidget *>(QStringLiteral("titleBar"), Qt::FindDirectChildrenOnly))
        return;
    const Qt::WindowFlags hints = window.windowFlags();
    if (hints.testFlag(Qt::FramelessWindowHint))
        return; // a window that asks for no title bar gets none
    const bool fixed = window.minimumSize() == window.maximumSize();
    const QSize size = window.minimumSize();
    // Qt drops the frameless hint from a window that asks for buttons: the
    // buttons are the strip's now.
    window.setWindowFlags((hints & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto *strip = new TitleStrip(window, hints);
    const int height = strip->barHeight();
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + height);
    window.setContentsMargins(margins);
    if (fixed)
        window.setFixedSize(size.width(), size.height() + height);
    strip->raise();
}

void fitWhereNeeded(QWidget &window)
{
    if (neededHere())
        fit(window);
}

} // namespace TitleBar
