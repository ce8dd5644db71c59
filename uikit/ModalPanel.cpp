#include "uikit/ModalPanel.h"

#include "uikit/BackStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uikit {

void ModalPanel::Awake()
{
    if (auto* g = group.get()) {
        g->alpha(0);
        g->interactable(false);
        g->blocksRaycasts(false);
    }
    if (auto* b = board())
        b->localScale(engine::Vector3::one() * closedScale);
}

void ModalPanel::Open()
{
    _open = true;
    const engine::Ref<ModalPanel> self(this);
    BackStack::Opened(this, [self] {
        if (ModalPanel* panel = self.get(); panel && panel->back)
            panel->back();
    });
    if (auto* g = group.get()) {
        // The pointer stops here at once, before the panel is fully shown.
        g->interactable(true);
        g->blocksRaycasts(true);
    }
    Animate(true);
}

void ModalPanel::Close()
{
    _open = false;
    BackStack::Closed(this);
    // No second press on the board while it goes; what is behind waits until it has gone.
    if (auto* g = group.get())
        g->interactable(false);
    Animate(false);
}

void ModalPanel::Animate(bool open)
{
    engine::Tween::Cancel(_scaleId);
    engine::Tween::Cancel(_fadeId);
    _scaleId = _fadeId = 0;
    const engine::Ref<ModalPanel> self(this);
    const auto done = [self, open] {
        auto* panel = self.get();
        if (!panel)
            return;
        if (!open)
            if (auto* g = panel->group.get())
                g->blocksRaycasts(false);
        // Scripts that drive a window wait for these lines rather than for the animation's time.
        engine::Log::Info("[ModalPanel] " + panel->gameObject()->name() + (open ? " is open" : " is closed"));
        (open ? panel->onOpened : panel->onClosed).Raise();
    };
    auto* g = group.get();
    auto* b = board();
    if (!g && !b) {
        done();
        return;
    }
    // One tween carries the completion; the other only follows it.
    bool completionSet = false;
    if (b) {
        _scaleId = engine::Tween::Scale(b->gameObject(), engine::Vector3::one() * (open ? 1 : closedScale), duration)
                       .SetEase(open ? engine::Ease::OutBack : engine::Ease::InBack)
                       .SetIgnoreTimeScale(true)
                       .SetOnComplete(done)
                       .id();
        completionSet = true;
    }
    if (g) {
        auto fade = engine::Tween::Alpha(g, open ? 1.0f : 0.0f, duration).SetIgnoreTimeScale(true);
        if (!completionSet)
            fade.SetOnComplete(done);
        _fadeId = fade.id();
    }
}

ModalPanel* Modal(engine::Transform* parent, std::string name, const Frame& board, const ModalStyle& style)
{
    auto* root = Box(std::move(name), parent, Frame::Fill());
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    // The backdrop is a hit target over the whole parent: what lies behind gets no pointer.
    ColorBox(root, "Background", Frame::Fill(), style.backdrop);
    auto* boardImage = Panel(root, "Board", board, style.board);
    auto* boardRect = engine::RectTransform::Of(boardImage->gameObject());
    return root->gameObject()->AddComponentWith<ModalPanel>([&](ModalPanel& panel) {
        panel.group = group;
        panel.boardRect = boardRect;
        panel.duration = style.duration;
    });
}

} // namespace uikit
