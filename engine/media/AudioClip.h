#pragma once
// Sound data: interleaved signed 16-bit PCM. `samples` counts frames (one sample per channel),
// so `length` = samples / frequency seconds whatever the channel count.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Throws unless frequency and channels are positive and the data holds whole frames.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data);

    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> data);
    // Samples in -1..1; values outside are clamped rather than wrapped.
    static std::shared_ptr<AudioClip> CreateFromFloat(std::string name, int frequency, int channels,
                                                      std::span<const float> data);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    int samples() const { return static_cast<int>(_data.size() / static_cast<std::size_t>(_channels)); }
    double length() const { return static_cast<double>(samples()) / _frequency; }
    std::uint64_t uid() const { return _uid; }

    std::span<const std::int16_t> data() const { return _data; }
    // One sample as -1..1; out of range reads 0.
    float GetSample(int frame, int channel = 0) const;

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::uint64_t _uid;
    std::vector<std::int16_t> _data;
};

} // namespace engine
