#pragma once
// One symbol view of a reel column: shows the look of its current type and plays that type's
// win animation and effect. The type is what win evaluation reads.
//
// The symbol template carries its scene data as an RCSymbolTemplate (Prefab::WithData), so a
// reel reads the machine's weight table without building a view.

#include "Slots/RCCell.h"
#include "Slots/RCSymbolData.h"
#include "Slots/RCSymbolType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <map>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
} // namespace engine

class RCPayline;

// The scene data of a symbol template.
struct RCSymbolTemplate {
    // One look per type the machine's reels can draw.
    std::vector<RCSymbolData> data;
    // The machine's master weight table.
    std::vector<RCSymbolPercent> percents;
    RCSymbolData wildExpand;
    RCSymbolData wildExpandStay;
};

class RCSymbol : public engine::Behaviour {
public:
    // Scene data.
    std::vector<RCSymbolData> data;
    RCSymbolData wildExpand;
    RCSymbolData wildExpandStay;
    std::vector<RCSymbolPercent> percents;

    std::map<RCSymbolType, RCSymbolData> dictionaryData;
    RCSymbolType type = RCSymbolType::SymbolNone;
    RCCell cell;
    // The expanded wild covering this view; cleared whenever a type is set.
    engine::Ref<RCSymbol> replacement;

    // The data of the current type; a view that never had a type has empty data.
    const RCSymbolData& curr() const;
    // A SymbolNone draw left the view showing nothing: it keeps its type but pays nothing.
    bool blank() const { return _blank; }
    // What evaluation sees here: a wild under a grown wild, SymbolNone while blank, else the type.
    RCSymbolType shownType() const
    {
        if (replacement)
            return RCSymbolType::SymbolWild;
        return _blank ? RCSymbolType::SymbolNone : type;
    }

    // Win presentation, in this order (subclasses may override).
    virtual void AddParticle(const RCPayline* payline, float mult);
    virtual void DestroyParticle();
    virtual void StartAnimation(const RCPayline* payline, float multiplier);
    virtual void StopAnimation();

    // Throws on two entries of one type.
    static std::map<RCSymbolType, RCSymbolData> CreateDictionaryData(const std::vector<RCSymbolData>& data);
    void StartWith(RCSymbolType t, RCCell cell_, engine::Vector3 position);
    // SymbolNone blanks the image and keeps the type; any other type shows its sprite at native
    // size, centred, and clears the replacement. A type without data throws.
    void SetType(RCSymbolType t);
    const RCRule& Rule() const { return curr().rule; }

    // Shows the wild's expansion from its first frame and plays it once; returns its duration.
    float SetExpand();
    // Plays the expanded wild's stay animation on this view; returns the tween id.
    int ExpandWildStayAnimation(float multiplier);
    // Scales duration and constant start lifetimes by `mult`.
    static void LifeTimeParticles(const std::vector<engine::ParticleSystem*>& particles, float mult);

    engine::Image* image() const;
    engine::RectTransform* rect() const;
    int animationId() const { return _animationId; }
    engine::ParticleSystem* particle() const;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Image> _image;
    int _animationId = 0;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::RectTransform> _rect;
    const RCSymbolData* _curr = nullptr;
    bool _blank = false;
};

class RCLFSymbol : public RCSymbol { };

class RCRCSymbol : public RCLFSymbol { };
