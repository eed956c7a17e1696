/*
 * Turns WAVE bytes or ready samples into a clip of interleaved 16-bit PCM. FromFile picks the
 * decoder by the first four bytes. FromWav walks the chunks, converts each sample and ends in
 * FromSamples, which checks the channel count and rate, so a bad header value is refused there.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Little-endian and without a range check, so callers make sure the bytes exist. The bytes 44 AC
// 00 00 give 0xAC44, which is 44100.
uint32_t Read32(std::span<const std::byte> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(std::span<const std::byte> b, size_t at) {
  return uint16_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8);
}
bool Tag(std::span<const std::byte> b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

int16_t FromFloat(float v) {
  v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
  return int16_t(v * 32767.0f);
}

}  // namespace

void AudioClip::Report(std::string* problem, std::string text) {
  if (problem)
    *problem = std::move(text);
  else
    LogError("{}", text);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate, std::string* problem) {
  // The channel test comes first, which keeps the modulo from dividing by zero. Five samples in
  // stereo are refused as half a frame is left over.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.size() % size_t(channels) != 0) {
    Report(problem,
           fmt::format("audio clip {}: {} channels at {} Hz is not a shape we play", name, channels, sampleRate));
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::byte> bytes,
                                              std::string* problem) {
  if (!Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
    Report(problem, fmt::format("audio clip {}: not a WAVE file", name));
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::span<const std::byte> data;
  // Chunks start after the 12-byte header and may come in any order; unknown ones are skipped. The
  // condition also keeps the subtraction below from wrapping.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = Read32(bytes, at + 4);
    size_t body = at + 8;
    if (size > bytes.size() - body) size = uint32_t(bytes.size() - body);  // a truncated last chunk
    if (Tag(bytes, at, "fmt ") && size >= 16) {
      format = Read16(bytes, body);
      channels = Read16(bytes, body + 2);
      rate = int(Read32(bytes, body + 4));
      bits = Read16(bytes, body + 14);
      if (format == 0xFFFE && size >= 26) format = Read16(bytes, body + 24);  // extensible: the sub-format
    } else if (Tag(bytes, at, "data")) {
      data = bytes.subspan(body, size);
    }
    // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  bool pcm = format == 1 && (bits == 8 || bits == 16);
  bool floats = format == 3 && bits == 32;
  if ((!pcm && !floats) || data.empty()) {
    Report(problem, fmt::format("audio clip {}: unsupported WAVE format {} with {} bits", name, format, bits));
    return nullptr;
  }
  std::vector<int16_t> samples;
  size_t step = size_t(bits / 8);
  samples.reserve(data.size() / step);
  for (size_t i = 0; i + step <= data.size(); i += step) {
    if (bits == 8) {
      // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      samples.push_back(int16_t((int(data[i]) - 128) << 8));
    } else if (bits == 16) {
      samples.push_back(int16_t(Read16(data, i)));
    } else {
      uint32_t raw = Read32(data, i);
      float v;
      std::memcpy(&v, &raw, 4);
      samples.push_back(FromFloat(v));
    }
  }
  // Truncated data may end inside a frame: 7 stereo samples are cut to 6, which FromSamples then
  // accepts.
  if (channels > 0) samples.resize(samples.size() - samples.size() % size_t(channels));
  return FromSamples(std::move(name), std::move(samples), channels, rate, problem);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string name, std::span<const std::byte> bytes,
                                               std::string* problem) {
  if (Tag(bytes, 0, "OggS")) return FromOgg(std::move(name), bytes, problem);
  return FromWav(std::move(name), bytes, problem);
}

}  // namespace engine
