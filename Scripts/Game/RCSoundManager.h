#pragma once
// Plays the game's sound effects by name, honouring the player's sound switch. Kept across
// scene loads, so a sound started in one scene can be stopped in another. Each sound has one
// source; starting a sound that plays restarts it. Unknown names are ignored.
//
// Scene data: `sounds`, set before the object is activated (the sources are made in Awake).

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Sound {
    std::shared_ptr<engine::AudioClip> clip;
    bool loop = false;
    engine::Ref<engine::AudioSource> source;
    float volume = 1.0f;

    // The clip's name; empty without a clip.
    std::string name() const;
    bool isPlaying() const;
};

class RCSoundManager final : public engine::Behaviour {
public:
    static inline engine::Ref<RCSoundManager> instance;

    std::vector<Sound> sounds;

    void Play(std::string_view effect);
    void Stop(std::string_view effect);
    void Pause(std::string_view effect);
    // Pauses (true) or resumes (false) the reel-spin loop, for modal panels.
    void PauseAll(bool value);
    void Tap();
    void PlayMusic(const std::string& name);
    void StopMusic();

    bool sound() const;
    void sound(bool value);
    bool music() const;
    void music(bool value);
    float volume() const;
    // Stores and saves; the caller applies the master volume.
    void volume(float value);

    // The first sound of this name, or null.
    Sound* Find(std::string_view effect);
    const std::string& playingMusic() const { return _playingMusic; }

protected:
    void Awake() override;

private:
    // The source of the first sound of this name, or null.
    engine::AudioSource* SourceOf(std::string_view effect);

    std::string _playingMusic;
};
