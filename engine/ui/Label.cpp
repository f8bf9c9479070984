#include "engine/ui/Label.h"

#include "engine/Caption.h"
#include "engine/ui/Toolkit.h"

namespace kal::ui {

Label::Label(Toolkit& kit, const Theme& theme, const LabelSpec& spec)
    : Widget(kit, theme, "label", spec.name, spec.width,
             spec.height > 0 ? spec.height : static_cast<float>(theme.record.frameSize), 0, 0),
      align_(spec.align) {
    plate_ = std::make_shared<RoundRect>(
        kit.engine(), plateStyle(theme, width(), height(), spec));
    skin().insert(plate_);
    caption_ = makeCaption(spec.caption, spec.fontSize, pick(spec.textColor, theme.record.widgetText));
    caption_->anchorY = 0.5f;
    captionSize_ = caption_->size();
    skin().insert(caption_);
    // Labels only show: without a handler, touches fall through to what lies below.
    onTouch = nullptr;
    layout();
}

void Label::setCaption(const std::string& text) {
    caption_->setText(text);
    layout();
}

void Label::layout() {
    plate_->setSize(width(), height());
    const auto& rec = theme_.record;
    caption_->y = height() / 2 + rec.textOffsetY;
    fitCaption(*caption_, captionSize_, align_ == Align::Center ? width() : width() - rec.textMargin);
    switch (align_) {
        case Align::Left:
            caption_->anchorX = 0;
            caption_->x = rec.textMargin;
            break;
        case Align::Right:
            caption_->anchorX = 1;
            caption_->x = width() - rec.textMargin;
            break;
        case Align::Center:
            caption_->anchorX = 0.5f;
            caption_->x = width() / 2;
            break;
    }
}

Frame::Frame(Toolkit& kit, const Theme& theme, const FrameSpec& spec, Rect box)
    : Widget(kit, theme, "frame", spec.name, box.width(), box.height(), 0, 0), group_(spec.group) {
    auto plate = std::make_shared<RoundRect>(
        kit.engine(), plateStyle(theme, width(), height(), spec));
    skin().insert(plate);
    onTouch = nullptr;
}

std::string Label::caption() const { return caption_->text(); }
void Label::setTextColor(Color c) { caption_->setColor(c); }

}  // namespace kal::ui
