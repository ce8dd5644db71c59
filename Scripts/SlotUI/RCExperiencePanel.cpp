#include "SlotUI/RCExperiencePanel.h"

#include "SlotUI/FlyingEffect.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "SlotUI/SlotUIText.h"

#include "Game/RCGameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

void RCExperiencePanel::Awake()
{
    // Without growth in every level the level loop below would never end.
    if (!std::isfinite(power) || power <= 0 || !std::isfinite(increasePercent) || increasePercent < 0)
        throw std::invalid_argument("RCExperiencePanel: power must be above 0 and increasePercent at least 0");
    if (RCGameSettings* settings = RCGameSettings::instance.get()) {
        // A damaged save may hold a level below 1; the curve starts at 1.
        _level = std::max(settings->level(), 1);
        _xp = settings->xp();
    }
    if (engine::RectTransform* frame = progress.get())
        _size = frame->rect().size();
    _max = MaxForLevel(_level);
    // A record holding more experience than its level needs (saved under another curve, or
    // damaged) is carried into the levels it makes, as the next stake would carry it; their
    // alert opens once the screen has started.
    const std::int32_t loaded = _level;
    if (std::isfinite(_xp) && _xp >= _max)
        TrueValues(0);
    else if (!std::isfinite(_xp) || _xp < 0)
        xp(0);
    _levelsOnLoad = _level > loaded;
    if (engine::Text* label = levelText.get())
        label->text(std::to_string(_level));
    UpdateBar(_xp / _max);
}

void RCExperiencePanel::Start()
{
    if (std::exchange(_levelsOnLoad, false))
        Alert();
}

void RCExperiencePanel::xp(float value)
{
    _xp = value;
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->xp(value);
}

void RCExperiencePanel::level(std::int32_t value)
{
    if (value == _level)
        return;
    _level = value;
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->level(value);
}

float RCExperiencePanel::MaxForLevel(std::int32_t l) const
{
    // With power 10 and increasePercent 0.1, level 1 needs 10 * 10 = 100 points, level 2 needs 11
    // * 11 = 121 and level 3 needs 12 * 12 = 144.
    const float root = power + power * increasePercent * static_cast<float>(l - 1);
    return root * root;
}

void RCExperiencePanel::UpdateBar(float p)
{
    // The right edge is set as an inset from full width: in a frame 200 wide, a p of 0.25 gives 50
    // - 200 = -150, and a p of 1 gives 0.
    if (engine::RectTransform* fill = bar.get())
        fill->offsetMax({_size.x * p - _size.x, fill->offsetMax().y});
    if (engine::Text* label = percentText.get())
        label->text(PercentText(p));
}

std::string RCExperiencePanel::PercentText(float p)
{
    return FixedText(p * 100, 1) + "%";
}

void RCExperiencePanel::AddValue(float value, engine::RectTransform* t)
{
    // Written as a negated test so that NaN is turned away along with zero and negative amounts.
    if (!(value > 0) || !std::isfinite(value))
        return;
    AnimateBar(value);
    TrueValues(value);
    AddParticle(t);
}

void RCExperiencePanel::AnimateBar(float value)
{
    // A walk cut short by this one has not opened its alert yet. Its level is greeted now: spins
    // quicker than a walk (quick stops) would otherwise hold it back until the player pauses.
    const bool walking = engine::Tween::IsTweening(_barTween);
    engine::Tween::Cancel(gameObject());
    if (walking && _level > _barStartLevel)
        Alert();
    _barStartLevel = _level;

    struct Walk {
        float xp, previous, max;
        std::int32_t level;
    };
    auto walk = std::make_shared<Walk>(Walk{_xp, _xp, _max, _level});
    engine::Ref<RCExperiencePanel> self(this);
    _barTween = engine::Tween::Value(gameObject(), _xp, _xp + value, 1.0f)
                    .SetOnUpdate([self, walk](float x) {
                        auto* panel = self.get();
                        if (!panel)
                            return;
                        walk->xp += x - walk->previous;
                        if (walk->xp >= walk->max) {
                            ++walk->level;
                            if (engine::Text* label = panel->levelText.get())
                                label->text(std::to_string(walk->level));
                            walk->xp -= walk->max;
                            walk->max = panel->MaxForLevel(walk->level);
                        }
                        panel->UpdateBar(std::clamp(walk->xp / walk->max, 0.0f, 1.0f));
                        walk->previous = x;
                    })
                    .SetOnComplete([self] {
                        auto* panel = self.get();
                        if (panel && panel->_level > panel->_barStartLevel)
                            panel->Alert();
                    })
                    .id();
}

void RCExperiencePanel::TrueValues(float value)
{
    xp(_xp + value);
    // With power 10 and increasePercent 0.1, 250 points gained from zero at level 1 leave 150 at
    // level 2, then 29 at level 3, where 144 are needed and the loop stops.
    while (_xp >= _max && _level < std::numeric_limits<std::int32_t>::max()) {
        const float rest = _xp - _max;
        // Experience so large that a level's worth no longer changes it would loop forever.
        if (rest == _xp)
            break;
        level(_level + 1);
        xp(rest);
        _max = MaxForLevel(_level);
    }
}

float RCExperiencePanel::AddParticle(engine::RectTransform* t)
{
    return FlyEffect(partilcePrefab, transform(), t, icon.get());
}

void RCExperiencePanel::Alert()
{
    if (RCLevelUpAlert* levelUp = alert.get())
        levelUp->Appear(_level, nullptr);
}
