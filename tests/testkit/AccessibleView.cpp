// End-to-end harness: a program's published state, read through AT-SPI.
#include "tests/testkit/AccessibleView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

#include "tests/testkit/Poll.h"

namespace e2e {

namespace {

// The start of each script: the program's application on the accessibility bus, waited
// for. Its arguments: the program's name, the wait in seconds, then the script's own.
constexpr const char* kFindProgram = R"(import json, sys, time, pyatspi
program, limit = sys.argv[1], float(sys.argv[2])
def find():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == program:
            return app
deadline = time.monotonic() + limit
app = find()
while app is None and time.monotonic() < deadline:
    time.sleep(0.05)
    app = find()
)";

// Prints what the program publishes as one JSON object: its shown windows' names (a
// window once shown stays among the application's objects when hidden, without the
// showing state), its status bar's text and its lists with their cells' names. The menus and the
// log's text are not walked: nothing is read there, and each object costs round trips on the bus.
constexpr const char* kRead =
    R"(skipped = {pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TEXT, pyatspi.ROLE_SCROLL_BAR}
state = {"found": app is not None, "windows": [], "lists": []}
def text_of(label):
    try:
        return label.queryText().getText(0, -1)
    except NotImplementedError:
        return label.name
def walk(o):
    role = o.getRole()
    if role in skipped:
        return
    if role == pyatspi.ROLE_STATUS_BAR:
        for c in o:
            if c is not None and c.getRole() == pyatspi.ROLE_LABEL and "status" not in state:
                state["status"] = text_of(c)
    elif role == pyatspi.ROLE_LIST:
        state["lists"].append({"name": o.name, "cells": [c.name for c in o]})
    else:
        for c in o:
            if c is not None:
                walk(c)
for window in (app if app is not None else []):
    if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
        state["windows"].append(window.name)
        walk(window)
print(json.dumps(state))
)";

// Presses a cell: the list's name (its start), the cell's index; prints the cell's name.
constexpr const char* kPress = R"(prefix, index = sys.argv[3], int(sys.argv[4])
grid = app and pyatspi.findDescendant(app, lambda o: o is not None and
    o.getRole() == pyatspi.ROLE_LIST and o.name.startswith(prefix))
if grid is None or index >= grid.childCount:
    sys.exit(1)
cell = grid.getChildAtIndex(index)
action = cell.queryAction()
for i in range(action.nActions):
    if action.getName(i).lower() == "press":
        print(cell.name)
        action.doAction(i)
        sys.exit(0)
sys.exit(1)
)";

std::string Str(const QJsonValue& value) {
    return value.toString().toStdString();
}

}  // namespace

const PublishedList* Published::List(const std::string& prefix) const {
    for (const PublishedList& list : lists) {
        if (list.name.starts_with(prefix)) {
            return &list;
        }
    }
    return nullptr;
}

AccessibleView::AccessibleView(const SessionBus& bus, std::string program, std::string folder)
    : program_(std::move(program)),
      folder_(std::move(folder)),
      environment_(bus.ClientEnvironment()) {}

std::optional<std::string> AccessibleView::Run(const std::string& name, const char* script,
                                               std::chrono::milliseconds wait,
                                               const std::vector<std::string>& args) const {
    ProcessOptions run;
    run.argv = {"/usr/bin/python3", "-c", std::string(kFindProgram) + script, program_,
                std::to_string(static_cast<double>(wait.count()) / 1000)};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    run.environment = environment_;
    run.stdoutFile = folder_ + "/" + name + ".txt";
    run.stderrFile = folder_ + "/" + name + "-stderr.txt";
    if (RunToExit(run, wait + Scaled(std::chrono::seconds(10))) != 0) {
        return std::nullopt;
    }
    return ReadFile(run.stdoutFile);
}

Published AccessibleView::Read(std::chrono::milliseconds limit) const {
    Published published;
    const std::optional<std::string> text = Run("accessible", kRead, Scaled(limit), {});
    if (!text) {
        return published;
    }
    const QJsonObject state = QJsonDocument::fromJson(QByteArray::fromStdString(*text)).object();
    published.found = state["found"].toBool();
    for (const auto& window : state["windows"].toArray()) {
        published.windows.push_back(Str(window));
    }
    if (state.contains("status")) {
        published.status = Str(state["status"]);
    }
    for (const auto& value : state["lists"].toArray()) {
        const QJsonObject object = value.toObject();
        PublishedList list{Str(object["name"]), {}};
        for (const auto& cell : object["cells"].toArray()) {
            list.cells.push_back(Str(cell));
        }
        published.lists.push_back(std::move(list));
    }
    return published;
}

std::string AccessibleView::PressCell(const std::string& list, int index) const {
    std::string name =
        Run("press", kPress, Scaled(std::chrono::seconds(10)), {list, std::to_string(index)})
            .value_or("");
    while (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

}  // namespace e2e
