// End-to-end under a light window manager (openbox on a private X server): the window
// can be moved, minimised and closed but not resized, maximised or made full screen;
// its frame is centred on the screen; its icon name is the application's title while
// the caption reads Varrowin; the close request of a task bar ends it with 0. Leaves
// desktop.png (the screen with the framed window) for a person to look at. Under a
// window manager that tells the frame only once the window is shown, the frame ends
// centred all the same, unless the window was moved meanwhile.
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

bool Holds(const std::vector<std::string>& atoms, const std::string& atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// The frame, title bar included, in the middle of the screen, to a pixel.
void ExpectCentred(const QRect& frame, QSize screen) {
    EXPECT_LE(std::abs(2 * frame.x() + frame.width() - screen.width()), 1)
        << "frame " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
        << frame.y();
    EXPECT_LE(std::abs(2 * frame.y() + frame.height() - screen.height()), 1)
        << "frame " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
        << frame.y();
}

std::string Join(const std::vector<std::string>& atoms) {
    std::string all;
    for (const std::string& a : atoms) {
        all += (all.empty() ? "" : " ") + a;
    }
    return all;
}

class WindowManagerTest : public testing::Test {
  protected:
    WindowManagerTest()
        : folder_(TestFolder()), session_(Options(folder_)), game_(session_, GameIn(folder_)) {}

    static XSessionOptions Options(const std::string& folder) {
        XSessionOptions o;
        o.windowManager = true;
        o.logFolder = folder;
        return o;
    }

    XDisplay& X() { return session_.X(); }

    std::string folder_;
    XSession session_;
    Game game_;
};

TEST_F(WindowManagerTest, TheFrameTheCaptionAndTheAllowedActions) {
    EXPECT_EQ(game_.Geometry().width(), game_.Layout().Window().width());

    const std::vector<std::string> actions = X().Atoms(game_.Window(), "_NET_WM_ALLOWED_ACTIONS");
    for (const char* refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_FALSE(Holds(actions, refused)) << "allowed: " << refused << " in " << Join(actions);
    }
    for (const char* allowed :
         {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}) {
        EXPECT_TRUE(Holds(actions, allowed))
            << "not allowed: " << allowed << " in " << Join(actions);
    }

    // The frame, title bar included, sits in the middle of the screen.
    const std::vector<long> extents = X().Cardinals(game_.Window(), "_NET_FRAME_EXTENTS");
    ASSERT_EQ(extents.size(), 4U) << "no frame extents";
    const long left = extents[0], right = extents[1], top = extents[2], bottom = extents[3];
    EXPECT_GT(top, 0) << "no title bar";
    const QRect client = game_.Geometry();
    const QRect frame(static_cast<int>(client.x() - left), static_cast<int>(client.y() - top),
                      static_cast<int>(client.width() + left + right),
                      static_cast<int>(client.height() + top + bottom));
    ExpectCentred(frame, X().ScreenSize());
    Keep(X().GrabScreen(), folder_, "desktop.png");

    EXPECT_EQ(X().Text(game_.Window(), "_NET_WM_NAME"), "Varrowin");
    EXPECT_EQ(X().Text(game_.Window(), "_NET_WM_ICON_NAME"), "Puzzle!!");
    EXPECT_EQ(X().Text(game_.Window(), "WM_ICON_NAME"), "Puzzle!!");
}

// Asked to go full screen or to maximise, the window stays as it is; the task bar's
// close request (the window manager's close box) ends the game with 0.
TEST_F(WindowManagerTest, RefusesFullScreenAndMaximisedAndEndsOnTheCloseRequest) {
    const QSize size = game_.Geometry().size();
    for (const auto request : {XDisplay::WmRequest::Fullscreen, XDisplay::WmRequest::Maximize}) {
        X().Request(game_.Window(), request);
        // A request the window manager grants, asked after it: once the window is above
        // the others, the window manager has handled the request before it too.
        X().Request(game_.Window(), XDisplay::WmRequest::Above);
        ASSERT_TRUE(PollUntil(seconds(5),
                              [&] {
                                  return Holds(X().Atoms(game_.Window(), "_NET_WM_STATE"),
                                               "_NET_WM_STATE_ABOVE");
                              }))
            << "the window manager did not answer a request " << static_cast<int>(request);
        X().Request(game_.Window(), XDisplay::WmRequest::Above, false);
        // The window manager may grant the state for a moment; the game answers at once.
        std::vector<std::string> state;
        QSize now;
        const bool settled = PollUntil(seconds(5), [&] {
            now = game_.Geometry().size();
            state = X().Atoms(game_.Window(), "_NET_WM_STATE");
            return now == size && !Holds(state, "_NET_WM_STATE_FULLSCREEN") &&
                   !Holds(state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   !Holds(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
        });
        EXPECT_TRUE(settled) << "after a request " << static_cast<int>(request) << ": "
                             << now.width() << "x" << now.height() << ", state " << Join(state);
    }

    X().Request(game_.Window(), XDisplay::WmRequest::Close);
    EXPECT_EQ(game_.ExitWithin(), 0) << "close through the window manager";
}

// A busy window manager's stand-in on a connection of its own: it says it answers the
// request for a window's frame extents, but answers only when told to, after the window
// is shown. It draws no frame, and places no window itself.
class LateWindowManager {
  public:
    explicit LateWindowManager(const std::string& display)
        : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_) != 0) {
            throw std::runtime_error("cannot open the X display " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const std::array<xcb_atom_t, 3> supported = {Intern("_NET_REQUEST_FRAME_EXTENTS"),
                                                     Intern("_NET_FRAME_EXTENTS"),
                                                     Intern("_NET_WM_PING")};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, Intern("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, supported.size(), supported.data());
        // The request comes to the root window, as do a ping's answer (sent to those
        // that watch the root's structure) and the windows' moves.
        const std::uint32_t mask =
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        Sync();
    }
    ~LateWindowManager() { xcb_disconnect(c_); }
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    // Whether the window asked for its frame's extents (within 5 s).
    bool Asked(WindowId window) {
        const xcb_atom_t request = Intern("_NET_REQUEST_FRAME_EXTENTS");
        return WaitFor(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t* e) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            return m->window == window && m->type == request;
        });
    }

    // Moves the window as a user would, and waits until it has moved.
    bool Move(WindowId window, QPoint to) {
        const std::array<std::int32_t, 2> at = {to.x(), to.y()};
        xcb_configure_window(c_, static_cast<xcb_window_t>(window),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at.data());
        return WaitFor(XCB_CONFIGURE_NOTIFY, [&](const xcb_generic_event_t* e) {
            const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            return n->window == window && n->x == to.x() && n->y == to.y();
        });
    }

    // Sets the window's frame extents (left, right, top, bottom), and waits until the
    // program has read them: it answers a ping sent after them only once it has handled
    // what came before, and whatever it asked of the server meanwhile is done before its
    // answer reaches us.
    bool Tell(WindowId window, const std::array<std::uint32_t, 4>& extents) {
        const auto id = static_cast<xcb_window_t>(window);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, Intern("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents.data());
        const xcb_atom_t pingAtom = Intern("_NET_WM_PING");
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = id;
        ping.type = Intern("WM_PROTOCOLS");
        ping.data.data32[0] = pingAtom;
        ping.data.data32[1] = 4321;  // the time, as the answer carries it back
        ping.data.data32[2] = id;
        xcb_send_event(c_, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
        return WaitFor(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t* e) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            return m->window == root_ && m->data.data32[0] == pingAtom && m->data.data32[1] == 4321;
        });
    }

  private:
    xcb_atom_t Intern(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Waits for an event of that type that matches (the others are dropped).
    template <class Match>
    bool WaitFor(std::uint8_t type, Match match) {
        Sync();
        return PollUntil(
            Scaled(seconds(5)),
            [&] {
                while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                    const bool found = (e->response_type & 0x7F) == type && match(e);
                    std::free(e);
                    if (found) {
                        return true;
                    }
                }
                return false;
            },
            std::chrono::milliseconds(5));
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

class LateFrameTest : public testing::Test {
  protected:
    LateFrameTest() : folder_(TestFolder()), wm_(session_.DisplayName()) {}

    std::string folder_;
    XSession session_;  // no window manager but the stand-in
    LateWindowManager wm_;
};

// The frame is told after the window is shown: the window moves to centre its frame, or
// stays where it was moved meanwhile.
TEST_F(LateFrameTest, TheFrameToldLateIsCentredUnlessTheWindowWasMoved) {
    struct Case {
        const char* name;
        std::optional<QPoint> movedTo;
    };
    for (const Case& c : {Case{"told late", std::nullopt}, Case{"moved first", QPoint(40, 30)}}) {
        SCOPED_TRACE(c.name);
        Game game(session_, GameIn(folder_));
        ASSERT_TRUE(wm_.Asked(game.Window())) << "the window did not ask for its frame";
        if (c.movedTo) {
            ASSERT_TRUE(wm_.Move(game.Window(), *c.movedTo));
        }
        // left 3, right 5, top 30, bottom 6: the frame is 8 wider and 36 higher.
        ASSERT_TRUE(wm_.Tell(game.Window(), {3, 5, 30, 6})) << "the window did not answer a ping";
        const QRect client = game.Geometry();
        if (c.movedTo) {
            EXPECT_EQ(client.topLeft(), *c.movedTo) << "the moved window was moved back";
        } else {
            const QRect frame(client.x() - 3, client.y() - 30, client.width() + 8,
                              client.height() + 36);
            ExpectCentred(frame, session_.X().ScreenSize());
        }
        session_.X().Close(game.Window());
        EXPECT_EQ(game.ExitWithin(), 0);
    }
}

}  // namespace
}  // namespace e2e
