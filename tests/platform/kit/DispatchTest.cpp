// Handlers never let an exception through Qt's event dispatch: whatever a handler
// throws is shown in the application's error box, and the next event is handled.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/AppFixture.h"
#include "tests/support/TestForm.h"

namespace {

struct Thrown {
    const char* what;
    std::function<void()> raise;
    const char* shown;  // the error box's text
};

class HandlerError : public AppTest, public ::testing::WithParamInterface<Thrown> {};

TEST_P(HandlerError, IsShownAndTheNextEventIsHandled) {
    TTestForm form(Application, "object F: TTestForm\n  object Button1: TButton\n  end\nend\n",
                   {"Button1"});
    Application->SetTitle("Puzzle!!");
    int calls = 0;
    form.Button1->SetOnClick([&](TObject*) {
        ++calls;
        GetParam().raise();
    });
    auto* button = static_cast<QPushButton*>(form.Button1->Widget());
    button->click();  // through Qt's signal, as a press of the button goes
    button->click();
    EXPECT_EQ(calls, 2);
    const std::string shown = std::string("Puzzle!!: ") + GetParam().shown;
    EXPECT_EQ(errors, (std::vector<std::string>{shown, shown}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HandlerError,
    ::testing::Values(
        Thrown{"Exception", [] { throw Exception("Out of tiles"); }, "Out of tiles."},
        Thrown{"out_of_range", [] { throw std::out_of_range("no tile 17"); }, "no tile 17."},
        Thrown{"bad_alloc", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
        Thrown{"runtime_error", [] { throw std::runtime_error("disk gone"); }, "disk gone."},
        Thrown{"not_an_exception", [] { throw 42; }, "An unexpected error occurred."}),
    [](const ::testing::TestParamInfo<Thrown>& info) { return std::string(info.param.what); });

}  // namespace
