#pragma once
// A sound held in memory as 16-bit PCM, mono or stereo. Clips are shared: every source playing one keeps it
// alive. Decoding reads bytes that the caller loaded (files come through the platform).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Each maker returns null when the clip cannot be made, and logs why; given problem, it writes the reason there
  // instead and touches no log, which lets a clip be decoded on another thread.
  // Interleaved samples; channels is 1 or 2, sampleRate in Hz. Null when the shape is invalid.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate, std::string* problem = nullptr);
  // A RIFF WAVE file of 8-, 16- or 32-bit (float) PCM.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::byte> bytes,
                                            std::string* problem = nullptr);
  // An Ogg Vorbis file.
  static std::shared_ptr<AudioClip> FromOgg(std::string name, std::span<const std::byte> bytes,
                                            std::string* problem = nullptr);
  // Either of the above, told apart by the file's first bytes.
  static std::shared_ptr<AudioClip> FromFile(std::string name, std::span<const std::byte> bytes,
                                             std::string* problem = nullptr);

  const std::string& Name() const { return _name; }
  int Channels() const { return _channels; }
  int SampleRate() const { return _sampleRate; }
  size_t FrameCount() const { return _samples.size() / size_t(_channels); }
  // Seconds at pitch 1.
  float Length() const { return float(FrameCount()) / float(_sampleRate); }
  const std::vector<int16_t>& Samples() const { return _samples; }

 private:
  // Logs text, or hands it to the caller who asked for it.
  static void Report(std::string* problem, std::string text);
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
      : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {}
  std::string _name;
  std::vector<int16_t> _samples;
  int _channels;
  int _sampleRate;
};

}  // namespace engine
