// platform/native: window-manager hints over Qt's own X connection.
#include "platform/native/WindowHints.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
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

QMargins FrameExtentsBeforeMapping(QWidget* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return {};
    }
    auto id = static_cast<xcb_window_t>(window->winId());
    // The root window and the atoms, asked for together: one round trip.
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, id);
    const auto [request, extents, supported] =
        Atoms<3>(c, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr), &std::free);
    const xcb_window_t root = tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(c, root, supported, request)) {
        return {};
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
        auto reply = Property(c, id, extents, XCB_ATOM_CARDINAL, 4);
        if (reply != nullptr && reply->format == 32 &&
            xcb_get_property_value_length(reply.get()) == 16) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            double ratio = window->devicePixelRatioF();
            auto logical = [ratio](std::uint32_t px) {
                return static_cast<int>(std::lround(px / ratio));
            };
            return {logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3])};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::microseconds(400));
    }
    return {};
}
