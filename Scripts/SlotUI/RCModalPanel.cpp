/*
 * Opens and closes a panel by tweening its board and background, and pauses the game while panels
 * are open. Appear switches the state on first and then animates; OnClose animates first, and only
 * the end of the background fade calls active(false), which can lift the pause. The pause is
 * worked out from one list shared by the panels, so active() updates that list through Track
 * before CanvasStatus reads it.
 */
#include "SlotUI/RCModalPanel.h"

#include "Game/RCSoundManager.h"

#include "uikit/BackStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <vector>

namespace {

void PauseSounds(bool value)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->PauseAll(value);
}

// The modal panels open now: the game stays paused while any is.
std::vector<engine::Ref<RCModalPanel>>& OpenPanels()
{
    static std::vector<engine::Ref<RCModalPanel>> panels;
    return panels;
}

// Time resumes only when the last open panel closes.
void PauseWhileAnyIsOpen()
{
    // An entry whose ref reads null does not count as open, so it cannot hold the pause.
    const bool paused = std::ranges::any_of(OpenPanels(), [](const engine::Ref<RCModalPanel>& p) { return p.get(); });
    engine::Time::timeScale(paused ? 0.0f : 1.0f);
    PauseSounds(paused);
}

} // namespace

void RCModalPanel::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    _background = GetComponent<engine::Image>();
    // Closed: no input, nothing shown; the game is not touched until the panel opens.
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->blocksRaycasts(false);
        group->interactable(false);
    }
    if (engine::Image* image = _background.get()) {
        engine::Color c = image->color();
        c.a = 0;
        image->color(c);
    }
    if (engine::GameObject* b = board.get())
        b->transform()->localScale(engine::Vector3::zero());
}

void RCModalPanel::OnDestroy()
{
    // A panel that goes while open (its scene unloads) must not leave the game paused, unless
    // another is still open.
    Track(false);
    // _active stays true through the closing fade, so a panel destroyed halfway also has the pause
    // worked out again. A closed panel leaves the time scale alone.
    if (_active)
        PauseWhileAnyIsOpen();
}

void RCModalPanel::Track(bool open)
{
    auto& panels = OpenPanels();
    // Removing this panel before adding it keeps it in the list once at most; entries with null
    // refs are swept out on the way.
    std::erase_if(panels, [this](const engine::Ref<RCModalPanel>& p) { return !p || p.get() == this; });
    if (open)
        panels.emplace_back(this);
    if (!open) {
        uikit::BackStack::Closed(this);
        return;
    }
    const engine::Ref<RCModalPanel> self(this);
    uikit::BackStack::Opened(this, [self] {
        if (RCModalPanel* panel = self.get(); panel && panel->_active)
            panel->OnClose();
    });
}

void RCModalPanel::active(bool value)
{
    // A repeated value must not register the panel or work out the pause a second time.
    if (value == _active)
        return;
    _active = value;
    Track(value);
    CanvasStatus(value);
}

void RCModalPanel::CanvasStatus(bool on)
{
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->blocksRaycasts(on);
        group->interactable(on);
    }
    PauseWhileAnyIsOpen();
}

void RCModalPanel::Appear(float alpha)
{
    if (!_active)
        active(true);
    AlphaBackground(alpha);
    AlphaBoard(1);
    Scale(engine::Ease::OutBack);
}

void RCModalPanel::Disappear(Action completion)
{
    Scale(engine::Ease::InBack);
    AlphaBoard(0);
    // A fade-in still running would pull the alpha against this fade-out.
    engine::Tween::Cancel(_alphaId);
    if (engine::Image* image = _background.get()) {
        _alphaId = Alpha(image, 0, 0.4f);
        if (completion)
            engine::Tween(_alphaId).SetOnComplete(std::move(completion));
    } else if (completion) {
        // With no background to fade, a delayed call of the same 0.4 s carries the completion. It
        // has to ignore the time scale: the panel's own pause holds that at 0, and OnClose needs
        // the completion to end the pause.
        _alphaId = engine::Tween::DelayedCall(gameObject(), 0.4f, std::move(completion)).SetIgnoreTimeScale().id();
    }
}

void RCModalPanel::OnClose()
{
    // Off the back stack at once: the next Escape goes to what lies behind.
    uikit::BackStack::Closed(this);
    engine::Ref<RCModalPanel> self(this);
    Disappear([self] {
        if (auto* panel = self.get())
            panel->active(false);
    });
}

void RCModalPanel::Scale(engine::Ease ease)
{
    engine::Tween::Cancel(_scaleId);
    engine::GameObject* b = board.get();
    if (!b)
        return;
    // The ease doubles as the direction: OutBack shows the board, and another ease hides it.
    const bool showing = ease == engine::Ease::OutBack;
    // The start is set outright, 0 for showing and 1 for hiding, whatever scale a cancelled tween
    // left behind.
    b->transform()->localScale(showing ? engine::Vector3::zero() : engine::Vector3::one());
    // Scripts that drive a window wait for these lines rather than for the animation's time.
    const engine::Ref<RCModalPanel> self(this);
    _scaleId = engine::Tween::Scale(b, showing ? engine::Vector3::one() : engine::Vector3::zero(), duration)
                   .SetEase(ease)
                   .SetIgnoreTimeScale()
                   .SetOnComplete([self, showing] {
                       if (RCModalPanel* panel = self.get())
                           engine::Log::Info("[RCModalPanel] " + panel->gameObject()->name()
                                             + (showing ? " stands open" : " is closed"));
                   })
                   .id();
}

void RCModalPanel::AlphaBackground(float value)
{
    engine::Tween::Cancel(_alphaId);
    if (engine::Image* image = _background.get())
        _alphaId = Alpha(image, value, 0.4f);
}

void RCModalPanel::AlphaBoard(float value)
{
    engine::Tween::Cancel(_alphaBoardId);
    engine::GameObject* b = board.get();
    engine::CanvasGroup* group = b ? b->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group)
        return;
    // Starts at the end opposite the target: a fade to 1 begins at 0, a fade to 0 begins at 1.
    group->alpha(value > 0.5f ? 0.0f : 1.0f);
    _alphaBoardId = engine::Tween::Alpha(group, value, 0.3f).SetIgnoreTimeScale().id();
}

int RCModalPanel::Alpha(engine::Image* image, float value, float time)
{
    // Appear's default 0.75 starts from transparent. A target of 0.5 or less starts from the
    // current alpha, so closing during the fade-in does not jump.
    if (value > 0.5f) {
        engine::Color c = image->color();
        c.a = 0;
        image->color(c);
    }
    return engine::Tween::Alpha(image, value, time).SetIgnoreTimeScale().id();
}
