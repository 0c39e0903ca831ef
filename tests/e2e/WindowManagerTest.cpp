// End-to-end under a light window manager (openbox on a private X server): the window
// can be moved, minimised and closed but not resized, maximised or made full screen;
// its frame is centred on the screen; its icon name is the application's title while
// the caption reads Varrowin; the close request of a task bar ends it with 0. Leaves
// desktop.png (the screen with the framed window) for a person to look at.
#include <algorithm>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

using std::chrono::seconds;

bool Holds(const std::vector<std::string>& atoms, const std::string& atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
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
    const QSize screen = X().ScreenSize();
    EXPECT_LE(std::abs(2 * frame.x() + frame.width() - screen.width()), 1)
        << "frame " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
        << frame.y();
    EXPECT_LE(std::abs(2 * frame.y() + frame.height() - screen.height()), 1)
        << "frame " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
        << frame.y();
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

}  // namespace
}  // namespace e2e
