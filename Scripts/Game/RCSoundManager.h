#pragma once
// Plays the game's sound effects by name, honouring the player's sound switch. Kept across
// scene loads, so a sound started in one scene can be stopped in another. Each sound has one
// source; starting a sound that plays restarts it. Unknown names are ignored.
//
// Music: each scene names its tune (SceneMusic); it plays while the music and sound switches
// are on, fades in, and crossfades into the next scene's tune; switched off it fades out, and
// switched on again it comes back. M switches the sound (and so the music) off and on.
//
// Scene data: `sounds`, set before the object is activated (the sources are made in Awake).

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

#include <map>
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
    // The music this scene plays (empty: none), whenever the switches allow.
    void SceneMusic(const std::string& name);
    const std::string& sceneMusic() const { return _sceneMusic; }
    // How long music takes to fade in or out, in real time.
    static constexpr float MusicFade = 1.0f;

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
    void Update() override;

private:
    // The source of the first sound of this name, or null.
    engine::AudioSource* SourceOf(std::string_view effect);
    // Takes the sound's source to `to` times its own volume over MusicFade; at 0 it stops.
    void Fade(std::string_view effect, float from, float to);

    std::string _playingMusic;
    std::string _sceneMusic;
    std::map<std::string, int, std::less<>> _fades; // running fade tween per sound
};
