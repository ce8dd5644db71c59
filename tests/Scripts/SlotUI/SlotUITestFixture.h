#pragma once
// A settings holder and a sound manager with the slot screen's sounds, plus small builders of
// UI objects for the slot screen's panels.

#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

class SlotUITest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        settings = Spawn<RCGameSettings>("Settings");
        Spawn<RCSoundManager>("Sounds", [](RCSoundManager& m) {
            for (const char* name : {"reel_spin", "slot_coins", "levelup", "Win_0"})
                m.sounds.push_back({engine::AudioClip::Create(name, 8000, 1, std::vector<std::int16_t>(8000)),
                                    std::string(name) == "reel_spin", {}, 1.0f});
        });
        Step();
    }

    // How often a sound was started.
    int Plays(const std::string& clip) const
    {
        const auto& played = device->played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == clip; }));
    }

    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size = {100, 100})
    {
        auto* rect = engine::RectTransform::Create(name, parent);
        rect->sizeDelta(size);
        return rect;
    }
    static engine::Text* Label(const std::string& name, engine::Transform* parent)
    {
        return Rect(name, parent)->gameObject()->AddComponent<engine::Text>();
    }
    static engine::Button* ButtonAt(const std::string& name, engine::Transform* parent, engine::Vector2 size = {100, 100})
    {
        return Rect(name, parent, size)->gameObject()->AddComponent<engine::Button>();
    }
    // A root object that sleeps until `Wake`, so its components wake with the whole tree.
    static engine::GameObject* Sleeping(const std::string& name)
    {
        auto* root = engine::RectTransform::Create(name)->gameObject();
        root->SetActive(false);
        return root;
    }

    RCGameSettings* settings = nullptr;
};
