/*
 * Builds sound clips from 16-bit or float samples and reads single samples back as floats. Every
 * route ends in the constructor, which checks the format and gives the clip its own number.
 */
#include "engine/media/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Atomic, so clips made on different threads still get different numbers.
std::atomic<std::uint64_t> nextClipUid{1};
}

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data)
    : _name(std::move(name))
    , _frequency(frequency)
    , _channels(channels)
    , _uid(nextClipUid++)
    , _data(std::move(data))
{
    // Must come before the next check, which divides by the channel count. There, 5 values in 2
    // channels would throw.
    if (frequency <= 0 || channels <= 0)
        throw std::invalid_argument("audio clip \"" + _name + "\": frequency and channels must be positive");
    if (_data.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip \"" + _name + "\": data does not hold whole frames");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> data)
{
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloat(std::string name, int frequency, int channels,
                                                      std::span<const float> data)
{
    std::vector<std::int16_t> pcm(data.size());
    std::transform(data.begin(), data.end(), pcm.begin(), [](float v) {
        // NaN would pass through clamp and has no meaningful integer, so it becomes silence. 0.5
        // scales to 16383.5 and rounds to 16384.
        const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return Create(std::move(name), frequency, channels, std::move(pcm));
}

float AudioClip::GetSample(int frame, int channel) const
{
    if (frame < 0 || frame >= samples() || channel < 0 || channel >= _channels)
        return 0;
    // Frame 3, channel 1 of a stereo clip is value 3 * 2 + 1 = 7.
    return _data[static_cast<std::size_t>(frame) * _channels + channel] / 32767.0f;
}

} // namespace engine
