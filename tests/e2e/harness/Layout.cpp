// End-to-end harness: the windows' geometry from their designs.
#include "harness/Layout.h"

#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

namespace e2e {

Design Design::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the design " + path);
    }
    static const std::regex object(R"(^\s*(object|inherited)\s+(\w+)\s*:)");
    static const std::regex integer(R"(^\s*([\w.]+)\s*=\s*(-?\d+)\s*$)");
    static const std::regex end(R"(^\s*end\s*$)");
    Design design;
    std::vector<std::string> open;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, object)) {
            open.push_back(m[2]);
            if (design.form_.empty()) {
                design.form_ = m[2];
            }
        } else if (std::regex_match(line, end)) {
            if (!open.empty()) {
                open.pop_back();
            }
        } else if (!open.empty() && std::regex_match(line, m, integer)) {
            design.values_[open.back()][m[1]] = std::stoi(m[2]);
        }
    }
    return design;
}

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

GameLayout GameLayout::Of(const Design& design, int windowHeight, int scale) {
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
    l.menuHeight = windowHeight - l.client.height() * scale;
    auto place = [&](QRect r) {
        return QRect(r.left() * scale, l.menuHeight + r.top() * scale, r.width() * scale,
                     r.height() * scale);
    };
    l.menuBar = QRect(0, 0, l.client.width() * scale, l.menuHeight);
    l.area = place({area.topLeft(), QSize(kBoard, kBoard)});
    l.sample = place({sample.topLeft(), QSize(kBoard, kBoard)});
    l.status = place({0, l.client.height() - statusHeight, l.client.width(), statusHeight});
    l.reset = place({reset.topLeft(), QSize(kBoard, reset.height())});
    return l;
}

QPoint GameLayout::Cell(int column, int row) const {
    return area.topLeft() +
           QPoint((column * kTile + kTile / 2) * scale, (row * kTile + kTile / 2) * scale);
}

AboutLayout AboutLayout::Of(const Design& design) {
    return {design.ClientSize(), design.Bounds("Btn_Close")};
}

}  // namespace e2e
