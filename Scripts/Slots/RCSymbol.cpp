/*
 * Turns a symbol type into a picture, an animation and a particle effect. Awake indexes the scene
 * data by type, SetType points _curr at the matching entry, and the win presentation reads its
 * frames and effect from there. Blanking is a separate flag beside the type, so a blank view keeps
 * its last type and data while evaluation sees nothing. The running tween's id is kept so that a
 * later stop can cancel it, even when the tween plays on an expanded wild covering this view.
 */
#include "Slots/RCSymbol.h"

#include "Slots/RCReels.h"

#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>
#include <string>

namespace {

// Lets curr() return a reference before a type has been set. The empty entry has no frames and no
// effect, so animating such a view does nothing.
const RCSymbolData& NoData()
{
    static const RCSymbolData none;
    return none;
}

} // namespace

void RCSymbol::Awake()
{
    _rect = engine::RectTransform::Of(gameObject());
    _image = GetComponent<engine::Image>();
    if (!_image)
        _image = GetComponentInChildren<engine::Image>(true);
    // The index is a copy made once, so changes to `data` after this point do not reach SetType.
    dictionaryData = CreateDictionaryData(data);
}

engine::Image* RCSymbol::image() const { return _image.get(); }
engine::RectTransform* RCSymbol::rect() const { return _rect.get(); }
engine::ParticleSystem* RCSymbol::particle() const { return _particle.get(); }

const RCSymbolData& RCSymbol::curr() const { return _curr ? *_curr : NoData(); }

std::map<RCSymbolType, RCSymbolData> RCSymbol::CreateDictionaryData(const std::vector<RCSymbolData>& data)
{
    std::map<RCSymbolType, RCSymbolData> result;
    for (const RCSymbolData& entry : data)
        if (!result.emplace(entry.type, entry).second)
            throw std::invalid_argument("RCSymbol: " + std::string(SymbolTypeName(entry.type)) +
                                        " has two entries in the symbol data");
    return result;
}

void RCSymbol::StartWith(RCSymbolType t, RCCell cell_, engine::Vector3 position)
{
    cell = cell_;
    transform()->localPosition(position);
    SetType(t);
}

void RCSymbol::SetType(RCSymbolType t)
{
    engine::Image* img = _image.get();
    if (t == RCSymbolType::SymbolNone) {
        // type, _curr and replacement stay as they were; only the flag and the image change.
        _blank = true;
        if (img) {
            img->sprite(nullptr);
            if (auto* r = engine::RectTransform::Of(img->gameObject()))
                r->sizeDelta({0, 0});
        }
        return;
    }
    // Looked up before anything is written, so a type without data throws and leaves the view as
    // it was.
    auto it = dictionaryData.find(t);
    if (it == dictionaryData.end())
        throw std::out_of_range("RCSymbol: no symbol data for " + std::string(SymbolTypeName(t)));
    type = t;
    _blank = false;
    if (auto* r = _rect.get())
        r->pivot({0.5f, 0.5f});
    replacement.reset();
    // Points into dictionaryData. Map nodes do not move when others are added, but clearing or
    // replacing the map would leave this pointer dangling.
    _curr = &it->second;
    if (img) {
        img->sprite(_curr->sprite);
        if (_curr->sprite)
            img->SetNativeSize();
    }
}

// The duration is returned even when there is no image or no frame to play, so a caller can time
// itself by it either way. The tween's id is not kept, so StopAnimation does not cancel the
// expansion.
float RCSymbol::SetExpand()
{
    const RCAnimationData& animation = wildExpand.animationData;
    engine::Image* img = _image.get();
    if (!img)
        return animation.duration;
    if (!animation.frames.empty()) {
        // The first frame has to be in place before SetNativeSize, which takes the size from the
        // current sprite.
        img->sprite(animation.frames.front());
        img->SetNativeSize();
        RCUtilities::AnimateWithFrames(img, animation, 1.0f, false);
    }
    return animation.duration;
}

int RCSymbol::ExpandWildStayAnimation(float multiplier)
{
    engine::Image* img = _image.get();
    if (!img || wildExpandStay.animationData.frames.empty())
        return 0;
    return RCUtilities::AnimateWithFrames(img, wildExpandStay.animationData, multiplier, false).id();
}

void RCSymbol::StartAnimation(const RCPayline* payline, float multiplier)
{
    if (RCSymbol* wild = replacement.get()) {
        // The tween runs on the covering wild, but its id is stored here, so this view's
        // StopAnimation ends it. The view's own frames and effect are skipped.
        _animationId = wild->ExpandWildStayAnimation(multiplier);
        return;
    }
    engine::Image* img = _image.get();
    const RCAnimationData& animation = curr().animationData;
    _animationId = img && !animation.frames.empty()
                       ? RCUtilities::AnimateWithFrames(img, animation, multiplier, false).id()
                       : 0;
    AddParticle(payline, multiplier);
}

void RCSymbol::StopAnimation()
{
    engine::Tween::Cancel(_animationId);
    _animationId = 0;
}

void RCSymbol::AddParticle(const RCPayline*, float mult)
{
    const engine::Prefab& effect = curr().particle;
    if (!effect)
        return;
    const RCReels* machine = GetComponentInParent<RCReels>();
    // The effect is not a child of this view, so its world position is copied from the view below.
    engine::GameObject* spawned = effect.Instantiate(machine ? machine->effectLayer.get() : nullptr);
    if (!spawned)
        return;
    spawned->transform()->position(transform()->position());
    auto* system = spawned->GetComponent<engine::ParticleSystem>();
    if (!system)
        system = spawned->GetComponentInChildren<engine::ParticleSystem>(true);
    _particle = system;
    if (!system)
        return;
    // Lifetimes are scaled on the spawned copy and before Play, so the effect starts with the
    // shortened times and the template keeps its own.
    LifeTimeParticles(spawned->GetComponentsInChildren<engine::ParticleSystem>(true), mult);
    system->Play();
}

void RCSymbol::DestroyParticle()
{
    engine::ParticleSystem* system = _particle.get();
    if (system && system->isPlaying())
        engine::Object::Destroy(system->gameObject());
    _particle.reset();
}

void RCSymbol::LifeTimeParticles(const std::vector<engine::ParticleSystem*>& particles, float mult)
{
    for (engine::ParticleSystem* p : particles) {
        p->duration(p->duration() * mult);
        engine::MinMaxCurve lifetime = p->startLifetime();
        if (lifetime.mode == engine::ParticleSystemCurveMode::Constant) {
            lifetime.constant *= mult;
        } else if (lifetime.mode == engine::ParticleSystemCurveMode::TwoConstants) {
            lifetime.constantMin *= mult;
            lifetime.constantMax *= mult;
        } else {
            continue;
        }
        p->startLifetime(lifetime);
    }
}
