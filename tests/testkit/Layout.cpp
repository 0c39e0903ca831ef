// End-to-end harness: the windows' geometry from their designs.
#include "tests/testkit/Layout.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "platform/design/DesignTree.h"
#include "ui/WindowLayout.h"

namespace e2e {

namespace {

// The integer properties of `object` and of the objects nested in it.
void CollectIntegers(const DesignObject& object,
                     std::map<std::string, std::map<std::string, int>>& values) {
    for (const DesignMember& member : object.members) {
        if (const auto* child = std::get_if<DesignObject>(&member.item)) {
            // Nested components go into the same flat map, so a lookup needs only a component's
            // name and not its parent's.
            CollectIntegers(*child, values);
        } else if (const auto& p = std::get<DesignProperty>(member.item);
                   p.value.kind == DesignValue::Kind::Integer) {
            // Properties of other kinds are left out, so Value throws for them as for absent ones.
            // Should a name occur twice, the later value replaces the earlier.
            values[object.name][p.name] = p.value.AsInt();
        }
    }
}

}  // namespace

Design Design::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the design " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    Design design;
    const DesignObject form = ReadDesignTree(path, text.str());
    design.form_ = form.name;
    CollectIntegers(form, design.values_);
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
    // All four properties must be in the design, or Value throws; a component that lacks some,
    // such as a status bar with only a height, has to be asked through Value.
    return {Value(component, "Left"), Value(component, "Top"), Value(component, "Width"),
            Value(component, "Height")};
}

QSize Design::ClientSize() const {
    return {Value(form_, "ClientWidth"), Value(form_, "ClientHeight")};
}

namespace {

int Scaled(int logical, double scale) {
    // Rounds to the nearest pixel with halves away from zero: 25 at 1.5 is 37.5 and becomes 38.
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
    // them, the client area as InitView sizes it.
    const TClientSize client = GameClientSize(area.left(), sample.top(), statusHeight);
    l.client = QSize(client.width, client.height);
    // The menu bar's height is not in the design: it is what the window has beyond the scaled
    // client area, for example 381 - 356 = 25.
    l.menuHeight = windowHeight - Scaled(l.client.height(), scale);
    // Takes a rectangle in logical client coordinates. Only that part is scaled; the menu bar's
    // height is in device pixels already and is added as it is.
    auto place = [&](QRect r) {
        return QRect(Scaled(r.left(), scale), l.menuHeight + Scaled(r.top(), scale),
                     Scaled(r.width(), scale), Scaled(r.height(), scale));
    };
    l.menuBar = QRect(0, 0, Scaled(l.client.width(), scale), l.menuHeight);
    l.area = place({area.topLeft(), QSize(kBoard, kBoard)});
    l.sample = place({sample.topLeft(), QSize(kBoard, kBoard)});
    // The status bar's place is derived from the client height, since only its height is read from
    // the design.
    l.status = place({0, l.client.height() - statusHeight, l.client.width(), statusHeight});
    l.reset = place({reset.topLeft(), QSize(kBoard, reset.height())});
    return l;
}

GameLayout GameLayout::Client(const Design& design) {
    // The first pass serves only to learn the client height, which does not depend on the window
    // height given. Passing it back as the window's height leaves a menu bar of 0.
    const int height = Of(design, 0).client.height();
    return Of(design, height);
}

QSize GameLayout::Window() const {
    return {Scaled(client.width(), scale), Scaled(client.height(), scale) + menuHeight};
}

QPoint GameLayout::Cell(int column, int row) const {
    // The offset is scaled as a whole, so rounding errors do not add up over the cells: with
    // 32-pixel tiles column 3 is at 3 * 32 + 16 = 112, or 168 at 1.5.
    return area.topLeft() + QPoint(Scaled(column * kTile + kTile / 2, scale),
                                   Scaled(row * kTile + kTile / 2, scale));
}

AboutLayout AboutLayout::Of(const Design& design) {
    return {design.ClientSize(), design.Bounds("Btn_Close")};
}

}  // namespace e2e
