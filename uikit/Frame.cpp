#include "uikit/Frame.h"

#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace uikit {

using engine::Vector2;

namespace {

// The frame whose lower-left and upper-right corners sit at these offsets from the anchors.
Frame FromOffsets(Anchors anchors, Vector2 offsetMin, Vector2 offsetMax)
{
    const Vector2 size = offsetMax - offsetMin;
    return {anchors, offsetMin + Vector2::Scale(size, anchors.pivot), size};
}

} // namespace

Frame Frame::At(Anchors anchors, Vector2 size, Vector2 offset)
{
    return {anchors, offset, size};
}

Frame Frame::Stretch(Anchors anchors, Insets insets, float thickness)
{
    // One axis at a time: (min, max, pivot) of the anchors, the insets at its low and high end.
    const auto axis = [thickness](float min, float max, float pivot, float low, float high, float& position,
                                  float& size) {
        if (min != max) {
            size = -(low + high);
            position = low + size * pivot;
        } else {
            size = thickness;
            position = low * (1 - pivot) - high * pivot;
        }
    };
    Frame frame{anchors, {}, {}};
    axis(anchors.min.x, anchors.max.x, anchors.pivot.x, insets.left, insets.right, frame.position.x, frame.sizeDelta.x);
    axis(anchors.min.y, anchors.max.y, anchors.pivot.y, insets.bottom, insets.top, frame.position.y, frame.sizeDelta.y);
    return frame;
}

Frame Frame::Pixels(engine::Rect r)
{
    return {anchors::BottomLeft, r.position(), r.size()};
}

void Apply(engine::RectTransform* rect, const Frame& frame)
{
    rect->anchorMin(frame.anchors.min);
    rect->anchorMax(frame.anchors.max);
    rect->pivot(frame.anchors.pivot);
    rect->sizeDelta(frame.sizeDelta);
    rect->anchoredPosition(frame.position);
}

engine::RectTransform* Box(std::string name, engine::Transform* parent, const Frame& frame)
{
    auto* rect = engine::RectTransform::Create(std::move(name), parent);
    Apply(rect, frame);
    return rect;
}

Frame GridCell(int column, int row, int columns, int rows, Vector2 spacing, Insets padding)
{
    if (columns <= 0 || rows <= 0 || column < 0 || column >= columns || row < 0 || row >= rows)
        throw std::invalid_argument("grid cell (" + std::to_string(column) + ", " + std::to_string(row)
                                    + ") is not in a grid of " + std::to_string(columns) + " x "
                                    + std::to_string(rows));
    // Each edge is a fraction of the parent plus an offset, so every cell keeps the same size
    // whatever the parent's: cell = (length - padding - (n - 1) * spacing) / n.
    struct Span {
        float anchorLow, anchorHigh, offsetLow, offsetHigh;
    };
    const auto span = [](int i, int n, float padLow, float padHigh, float gap) {
        const float share = (padLow + padHigh + static_cast<float>(n - 1) * gap) / static_cast<float>(n);
        const float fi = static_cast<float>(i), fn = static_cast<float>(n);
        return Span{fi / fn, (fi + 1) / fn, padLow - fi * share + fi * gap, padLow - (fi + 1) * share + fi * gap};
    };
    const Span x = span(column, columns, padding.left, padding.right, spacing.x);
    // Rows count from the top: measure down from the top edge, then turn it into offsets from
    // the bottom-up anchors.
    const Span y = span(row, rows, padding.top, padding.bottom, spacing.y);
    const Anchors anchors = Anchors::Span({x.anchorLow, 1 - y.anchorHigh}, {x.anchorHigh, 1 - y.anchorLow});
    return FromOffsets(anchors, {x.offsetLow, -y.offsetHigh}, {x.offsetHigh, -y.offsetLow});
}

} // namespace uikit
