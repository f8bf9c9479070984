#pragma once
#include <algorithm>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/ui/Label.h"

namespace kal {

// The overlay's panels: opaque, so neither the table nor the avatars show through
// them, deep plum edged in gold like the night-club art around them, with cream
// lettering that stands out from them at 14:1.
inline const Color kPanelFill = Color::rgb255(44, 17, 60);
inline const Color kPanelEdge = Color::rgb255(242, 196, 83);
inline const Color kPanelText = Color::rgb255(255, 236, 170);
// The title bars over and under the pages, darker than the panels between them.
inline const Color kPanelBar = Color::rgb255(26, 9, 36);

// A panel drawn round every widget of frame group `group`.
inline ui::FrameSpec panelFrame(const std::string& name, const std::string& group) {
    return {.name = name, .group = group, .edge = ui::Edge::Plain, .cornerRadius = 8, .lineWidth = 1.5f,
            .fill = kPanelFill, .stroke = kPanelEdge};
}

// A box of its own in the panels' look.
inline void asPanel(ui::LabelSpec& box) {
    box.edge = ui::Edge::Plain;
    box.cornerRadius = 8;
    box.lineWidth = 1.5f;
    box.fill = kPanelFill;
    box.stroke = kPanelEdge;
    box.alpha = 1;
}

// A frame is made at the bottom of its layer; a panel lies right over the wash or veil
// of its page instead, so nothing pales it.
inline void liftOver(Group& layer, const ObjectPtr& panel, const ObjectPtr& under) {
    layer.remove(panel);
    const auto& kids = layer.children();
    const auto at = std::find(kids.begin(), kids.end(), under);
    layer.insertAt(at == kids.end() ? 0 : static_cast<size_t>(at - kids.begin()) + 1, panel);
}

}  // namespace kal
