// End-to-end harness: the windows' geometry from their designs.
#include "harness/Layout.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

// The words of a line, split at blanks, '=' and ':'.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, so no push is needed after the loop. "object Name:
    // TClass" gives three words and "Left = 12" gives two.
    for (const char c : line + " ") {
        if (c == ' ' || c == '\t' || c == '=' || c == ':' || c == '\r') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    return words;
}

// Needs a non-empty word, which Words guarantees. A lone "-" is refused, because its size does not
// exceed the one character taken by the sign.
bool IsInteger(const std::string& word) {
    const std::size_t digits = word[0] == '-' ? 1 : 0;
    return word.size() > digits &&
           word.find_first_not_of("0123456789", digits) == std::string::npos;
}

}  // namespace

Design Design::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the design " + path);
    }
    // "object Name: TClass" opens a component, "end" closes it; "Name = 12" is an
    // integer property of the innermost open one.
    Design design;
    // Names of the components still open, outermost first; the last one receives the properties
    // that are read.
    std::vector<std::string> open;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = Words(line);
        if (w.size() >= 2 && (w[0] == "object" || w[0] == "inherited")) {
            open.push_back(w[1]);
            // The first component opened is the form itself, and ClientSize later looks its values
            // up under this name.
            if (design.form_.empty()) {
                design.form_ = w[1];
            }
        } else if (w.size() == 1 && w[0] == "end") {
            if (!open.empty()) {
                open.pop_back();
            }
        } else if (!open.empty() && w.size() == 2 && line.find('=') != std::string::npos &&
                   IsInteger(w[1])) {
            // Text, lists and other non-integer values never get here. A property given twice
            // keeps its last value, and a number too large for int makes std::stoi throw.
            design.values_[open.back()][w[0]] = std::stoi(w[1]);
        }
    }
    return design;
}

// Throws for a missing name instead of returning a default, so a changed design stops the test
// with the name at fault rather than shifting its coordinates.
int Design::Value(const std::string& component, const std::string& property) const {
    const auto c = values_.find(component);
    if (c == values_.end()) {
        throw std::out_of_range("the design has no component " + component);
    }
    const auto p = c->second.find(property);
    if (p == c->second.end()) {
        throw std::out_of_range("the design's " + component + " has no " + property);
    }
    return p->second;
}

QRect Design::Bounds(const std::string& component) const {
    return {Value(component, "Left"), Value(component, "Top"), Value(component, "Width"),
            Value(component, "Height")};
}

QSize Design::ClientSize() const {
    return {Value(form_, "ClientWidth"), Value(form_, "ClientHeight")};
}

namespace {

// Halves round away from zero: 5 at scale 1.5 is 7.5 and gives 8.
int Scaled(int logical, double scale) {
    return static_cast<int>(std::lround(logical * scale));
}

}  // namespace

GameLayout GameLayout::Of(const Design& design, int windowHeight, double scale) {
    GameLayout l;
    l.scale = scale;
    const QRect area = design.Bounds("IMG_area");
    const QRect sample = design.Bounds("IMG_samp");
    const QRect reset = design.Bounds("SB_Reset");
    const int statusHeight = design.Value("StatusBar", "Height");
    // The program's own layout: the views kBoard square, the RESET button as wide as
    // them, the window as wide as the play area and its margins, as high as the
    // sample view's bottom, the status bar and a 4-pixel gap.
    l.client = QSize(kBoard + 2 * area.left(), sample.top() + kBoard + statusHeight + 4);
    // The menu takes whatever the scaled client area leaves of the window. With a client height of
    // 300, scale 1.5 and a window of 480, that is 480 - 450 = 30.
    l.menuHeight = windowHeight - Scaled(l.client.height(), scale);
    // Turns a logical client rectangle into window pixels. The menu height is already in pixels,
    // so it is added after scaling and must not be scaled itself.
    auto place = [&](QRect r) {
        return QRect(Scaled(r.left(), scale), l.menuHeight + Scaled(r.top(), scale),
                     Scaled(r.width(), scale), Scaled(r.height(), scale));
    };
    l.menuBar = QRect(0, 0, Scaled(l.client.width(), scale), l.menuHeight);
    l.area = place({area.topLeft(), QSize(kBoard, kBoard)});
    l.sample = place({sample.topLeft(), QSize(kBoard, kBoard)});
    l.status = place({0, l.client.height() - statusHeight, l.client.width(), statusHeight});
    l.reset = place({reset.topLeft(), QSize(kBoard, reset.height())});
    return l;
}

GameLayout GameLayout::Client(const Design& design) {
    // The client height does not depend on the window height, so a first call with 0 is enough to
    // learn it; the second call then gets a window exactly that high.
    const int height = Of(design, 0).client.height();
    return Of(design, height);
}

// Undoes the subtraction in Of, so the height is again the window height given there.
QSize GameLayout::Window() const {
    return {Scaled(client.width(), scale), Scaled(client.height(), scale) + menuHeight};
}

// The centre of a cell, counted from zero. The area's corner is already scaled and below the menu,
// so only the offset inside it is scaled here.
QPoint GameLayout::Cell(int column, int row) const {
    return area.topLeft() + QPoint(Scaled(column * kTile + kTile / 2, scale),
                                   Scaled(row * kTile + kTile / 2, scale));
}

AboutLayout AboutLayout::Of(const Design& design) {
    return {design.ClientSize(), design.Bounds("Btn_Close")};
}

}  // namespace e2e
