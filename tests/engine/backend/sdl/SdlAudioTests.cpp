// The SDL_mixer audio device on SDL's dummy driver, which plays nothing but consumes sound in
// real time, so voices end when their clip would have.

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace engine;

std::shared_ptr<AudioClip> Tone(double seconds, int frequency = 22050, int channels = 1)
{
    std::vector<std::int16_t> data(static_cast<std::size_t>(seconds * frequency) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::int16_t>((i / 20) % 2 ? 8000 : -8000);
    return AudioClip::Create("tone", frequency, channels, std::move(data));
}

// Audio runs on the wall clock: wait (a few seconds at most) for the mixer to get there.
bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// A long clip is converted on a thread of its own: its voices sound from the Update after.
bool Converted(SdlAudioDevice& device)
{
    return Eventually([&] {
        device.Update();
        return device.convertingCount() == 0;
    });
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(SdlAudioTest, VoicesPlayPauseResumeAndStop)
{
    SdlAudioDevice device;
    EXPECT_STREQ(device.driverName(), "dummy");
    EXPECT_EQ(device.Play(nullptr, false, 1), 0u);

    const auto clip = Tone(10);
    const VoiceId voice = device.Play(clip, false, 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device.IsPlaying(voice));
    ASSERT_TRUE(Converted(device));
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(Eventually([&] { return device.GetTime(voice) > 0.05; }));

    device.Pause(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    const double held = device.GetTime(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_DOUBLE_EQ(device.GetTime(voice), held); // a paused voice keeps its place
    device.Resume(voice);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.GetTime(voice), held, 0.03);

    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.GetTime(voice), 0);
    // Calls on a voice that is gone, or never was, are ignored.
    device.Pause(voice);
    device.Resume(voice);
    device.SetVolume(voice, 1);
    device.SetLoop(voice, true);
    device.Stop(12345);
    device.Update();
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(SdlAudioTest, OneShotsEndWithTheirClipAndLoopsGoOnUntilToldOtherwise)
{
    SdlAudioDevice device;
    const auto shortClip = Tone(0.1, 44100, 2);
    const VoiceId once = device.Play(shortClip, false, 1);
    const VoiceId looped = device.Play(shortClip, true, 1);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_TRUE(Eventually([&] { return !device.IsPlaying(once); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    device.Update();
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_LT(device.GetTime(looped), 0.1 + 1e-9);

    // Turning the loop off lets the current pass finish.
    device.SetLoop(looped, false);
    EXPECT_TRUE(Eventually([&] { return !device.IsPlaying(looped); }));

    // A one-shot set to loop while it plays starts over at its end.
    const VoiceId later = device.Play(shortClip, false, 1);
    device.SetLoop(later, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device.Update();
    EXPECT_TRUE(device.IsPlaying(later));

    // A one-shot clip without samples is over before it starts.
    const VoiceId empty = device.Play(AudioClip::Create("empty", 22050, 1, {}), false, 1);
    EXPECT_NE(empty, 0u);
    EXPECT_FALSE(device.IsPlaying(empty));
}

TEST_F(SdlAudioTest, ChannelsRunOutAndChunksAreFreedWithTheirClips)
{
    SdlAudioDevice device;
    auto clip = Tone(10);
    std::vector<VoiceId> voices;
    for (int i = 0; i < SdlAudioDevice::ChannelCount; ++i)
        voices.push_back(device.Play(clip, true, 1));
    EXPECT_EQ(device.convertingCount(), 1); // one conversion for all of them
    ASSERT_TRUE(Converted(device));
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [&](VoiceId v) { return v && device.IsPlaying(v); }),
              SdlAudioDevice::ChannelCount);
    EXPECT_EQ(device.Play(clip, false, 1), 0u); // every channel is busy
    EXPECT_EQ(device.cachedChunkCount(), 1);

    clip.reset();
    device.Update();
    EXPECT_EQ(device.cachedChunkCount(), 1); // still playing
    for (VoiceId v : voices)
        device.Stop(v);
    device.Update();
    EXPECT_EQ(device.cachedChunkCount(), 0);
    device.SetMasterVolume(0.25f);
    device.SetMasterVolume(std::nanf(""));
}

TEST_F(SdlAudioTest, ALongClipIsConvertedOnAThreadWhileItsVoicesKeepTime)
{
    SdlAudioDevice device;
    const auto music = Tone(10);
    const VoiceId looped = device.Play(music, true, 1);
    const VoiceId stopped = device.Play(music, false, 1);
    const VoiceId paused = device.Play(music, false, 1);
    EXPECT_EQ(device.convertingCount(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0); // nothing waited for the conversion
    device.Stop(stopped);
    device.Pause(paused);
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_TRUE(Eventually([&] { return device.GetTime(looped) > 0.02; }));

    ASSERT_TRUE(Converted(device));
    EXPECT_EQ(device.cachedChunkCount(), 1);
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_FALSE(device.IsPlaying(stopped));
    EXPECT_FALSE(device.IsPlaying(paused));
    device.Resume(paused);
    EXPECT_TRUE(device.IsPlaying(paused));
    EXPECT_EQ(Mix_Playing(-1), 2);
    // A short clip sounds at once; the long one, converted now, too.
    EXPECT_TRUE(device.IsPlaying(device.Play(Tone(0.2), false, 1)));
    EXPECT_TRUE(device.IsPlaying(device.Play(music, false, 1)));
    EXPECT_EQ(Mix_Playing(-1), 4);
}

TEST_F(SdlAudioTest, TheBackendMakesTheMixerTheCurrentDeviceUntilItCloses)
{
    SdlBackendOptions options;
    options.offscreen = true;
    {
        SdlBackend backend(options);
        ASSERT_TRUE(backend.audio());
        EXPECT_EQ(AudioDevice::current(), backend.audio());
        // The mixer opens after the first frame; what was asked for before plays then.
        EXPECT_TRUE(backend.audio()->pending());
        const auto music = AudioDevice::current()->Play(Tone(10), true, 0.5f);
        const auto stopped = AudioDevice::current()->Play(Tone(10), false, 1);
        const auto paused = AudioDevice::current()->Play(Tone(10), false, 1);
        AudioDevice::current()->Stop(stopped);
        AudioDevice::current()->Pause(paused);
        EXPECT_TRUE(AudioDevice::current()->IsPlaying(music));
        EXPECT_FALSE(AudioDevice::current()->IsPlaying(paused));
        backend.Present();
        EXPECT_FALSE(backend.audio()->pending());
        EXPECT_TRUE(backend.audio()->mixerOpen());
        EXPECT_TRUE(AudioDevice::current()->IsPlaying(music));
        EXPECT_FALSE(AudioDevice::current()->IsPlaying(stopped));
        EXPECT_FALSE(AudioDevice::current()->IsPlaying(paused));
        AudioDevice::current()->Resume(paused);
        EXPECT_TRUE(AudioDevice::current()->IsPlaying(paused));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<HeadlessAudioDevice>(AudioDevice::current()));
}

TEST_F(SdlAudioTest, ABackendOfAnEndingProcessStopsTheSoundAndLeavesTheDeviceOpen)
{
    for (const bool processEnds : {false, true}) {
        SCOPED_TRACE(processEnds ? "the process ends with the backend" : "the process goes on");
        SdlBackendOptions options;
        options.offscreen = true;
        options.soundClosesWithTheProcess = processEnds;
        {
            SdlBackend backend(options);
            backend.Present(); // opens the mixer
            ASSERT_TRUE(backend.audio()->mixerOpen());
            ASSERT_NE(AudioDevice::current()->Play(Tone(10), true, 1), 0u);
            ASSERT_TRUE(Converted(*backend.audio()));
            EXPECT_EQ(Mix_Playing(-1), 1);
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels) != 0, processEnds);
        if (processEnds) { // silent; and this process goes on, so it closes what was left
            EXPECT_EQ(Mix_Playing(-1), 0);
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

TEST_F(SdlAudioTest, WithoutASoundDeviceItSaysSoAndPlaysSilently)
{
    // A driver that does not exist stands in for a machine without sound.
    const std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> messages;
    const auto token = Log::messageReceived().Subscribe(
        [&](const std::string& message, const std::string&, LogType) { messages.push_back(message); });
    {
        SdlAudioDevice device;
        EXPECT_TRUE(device.usingDummyDriver());
        EXPECT_NE(device.Play(Tone(1), false, 1), 0u);
    }
    Log::messageReceived().Unsubscribe(token);
    if (previous.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("dummy audio driver"), std::string::npos) << messages[0];
}

} // namespace
