// platform/native: window-manager hints over Qt's own X connection.
#include "platform/native/WindowHints.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Interns the atoms named, all in one round trip.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<const char*, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr),
                                                &std::free);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window,
                                            xcb_atom_t name, xcb_atom_t type, std::uint32_t longs) {
    return {
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), nullptr),
        &std::free};
}

// Whether the running window manager lists the atom in its _NET_SUPPORTED (`list`).
bool WindowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list,
                           xcb_atom_t atom) {
    auto supported = Property(c, root, list, XCB_ATOM_ATOM, 1024);
    if (supported == nullptr || supported->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == atom) {
            return true;
        }
    }
    return false;
}

// The Motif window-manager hints, as window managers read them.
struct MotifHints {
    std::uint32_t flags, functions, decorations, inputMode, status;
};
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr std::uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                        kDecorMaximize = 64;

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom, in device pixels) in the
// window's own pixels; nullopt while the window manager has not set them.
std::optional<QMargins> FrameExtents(xcb_connection_t* c, QWidget* window, xcb_atom_t extents) {
    auto reply =
        Property(c, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 4);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    double ratio = window->devicePixelRatioF();
    auto logical = [ratio](std::uint32_t px) { return static_cast<int>(std::lround(px / ratio)); };
    return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
}

// Waits, on Qt's own connection, for the window manager to set the window's frame
// extents, tells them once and ends; ends with the window too.
class FrameExtentsWait : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameExtentsWait(QWidget* window, xcb_atom_t extents,
                     std::function<void(QMargins, QPoint)> known)
        : QObject(window), window_(window), extents_(extents), known_(std::move(known)) {
        setObjectName(kName);
    }

    static constexpr const char* kName = "frame extents wait";

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t" ||
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7F) !=
                XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = static_cast<xcb_property_notify_event_t*>(message);
        if (notify->atom != extents_ || notify->state != XCB_PROPERTY_NEW_VALUE ||
            notify->window != static_cast<xcb_window_t>(window_->winId())) {
            return false;
        }
        xcb_connection_t* c = Connection();
        if (std::optional<QMargins> frame = FrameExtents(c, window_, extents_)) {
            // Qt goes on to read the event too; this wait ends after it.
            deleteLater();
            if (std::function<void(QMargins, QPoint)> known = std::exchange(known_, nullptr)) {
                known(*frame, ClientOnScreen(c));
            }
        }
        return false;
    }

  private:
    // Where the client area lies on the screen now, as the server tells it: Qt's own
    // idea may be a moment behind the window manager's reparenting.
    QPoint ClientOnScreen(xcb_connection_t* c) const {
        auto id = static_cast<xcb_window_t>(window_->winId());
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr), &std::free);
        if (tree == nullptr) {
            return {};
        }
        ReplyPtr<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, tree->root, 0, 0),
                                            nullptr),
            &std::free);
        if (at == nullptr) {
            return {};
        }
        double ratio = window_->devicePixelRatioF();
        return {static_cast<int>(std::lround(at->dst_x / ratio)),
                static_cast<int>(std::lround(at->dst_y / ratio))};
    }

    QWidget* window_;
    xcb_atom_t extents_;
    std::function<void(QMargins, QPoint)> known_;
};

}  // namespace

void SetFixedFrameHints(QWidget* window, FrameFunctions f) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return;
    }
    MotifHints hints{kHintFunctions | kHintDecorations, kFuncMove, kDecorBorder | kDecorTitle, 0,
                     0};
    if (f.systemMenu) {
        hints.functions |= kFuncClose;
        hints.decorations |= kDecorMenu;
        if (f.minimize) {
            hints.functions |= kFuncMinimize;
            hints.decorations |= kDecorMinimize;
        }
        if (f.maximize) {
            hints.functions |= kFuncMaximize;
            hints.decorations |= kDecorMaximize;
        }
    }
    const xcb_atom_t motif = Atoms<1>(c, {"_MOTIF_WM_HINTS"})[0];
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, 5, &hints);
    xcb_flush(c);
}

void SetIconNameHint(QWidget* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return;
    }
    // WM_ICON_NAME is a Latin-1 STRING; a text beyond Latin-1 stays in the UTF-8 hint.
    QString text = window->windowIconText();
    for (QChar ch : text) {
        if (ch.unicode() > 0xFF) {
            return;
        }
    }
    QByteArray latin1 = text.toLatin1();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(latin1.size()), latin1.constData());
    xcb_flush(c);
}

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return QMargins();
    }
    auto id = static_cast<xcb_window_t>(window->winId());
    // The root window and the atoms, asked for together: one round trip.
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, id);
    const auto [request, extents, supported] =
        Atoms<3>(c, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr), &std::free);
    const xcb_window_t root = tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(c, root, supported, request)) {
        return QMargins();
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The window manager answers by setting _NET_FRAME_EXTENTS: left, right, top, bottom,
    // in device pixels. It answers within a millisecond or so, so the pauses between the
    // looks start short.
    auto pause = std::chrono::microseconds(100);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<QMargins> frame = FrameExtents(c, window, extents)) {
            return frame;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::microseconds(400));
    }
    return std::nullopt;
}

void WhenFrameExtentsKnown(QWidget* window, std::function<void(QMargins, QPoint)> known) {
    delete window->findChild<QObject*>(FrameExtentsWait::kName, Qt::FindDirectChildrenOnly);
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return;
    }
    const xcb_atom_t extents = Atoms<1>(c, {"_NET_FRAME_EXTENTS"})[0];
    qGuiApp->installNativeEventFilter(new FrameExtentsWait(window, extents, std::move(known)));
}
