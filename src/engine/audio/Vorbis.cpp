// Ogg Vorbis decoding, with the decoder compiled into this one file.
#include <climits>
#include <cstdlib>

#include "engine/audio/AudioClip.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma clang diagnostic pop

namespace engine {

// Decodes the whole file at once into interleaved 16-bit samples, cuts them to at most two
// channels and passes them to FromSamples. Returns null with a problem text when decoding fails.
std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::span<const std::byte> bytes,
                                              std::string* problem) {
  // The decoder takes its length as an int, so larger input is refused before the cast could
  // overflow.
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
    Report(problem, "audio clip " + name + ": no Ogg data");
    return nullptr;
  }
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                        &channels, &rate, &decoded);
  if (frames < 0 || !decoded) {
    Report(problem, "audio clip " + name + ": not a readable Ogg Vorbis file");
    return nullptr;
  }
  std::vector<int16_t> samples;
  if (channels == 1 || channels == 2) {
    samples.assign(decoded, decoded + size_t(frames) * size_t(channels));
  } else if (channels > 2) {
    // More channels than we play: keep the front pair.
    samples.reserve(size_t(frames) * 2);
    // Samples are interleaved: with 6 channels, frame 2 starts at index 12, and 12 and 13 are
    // kept.
    for (size_t f = 0; f < size_t(frames); ++f) {
      samples.push_back(decoded[f * size_t(channels)]);
      samples.push_back(decoded[f * size_t(channels) + 1]);
    }
    channels = 2;
  }
  // The decoder allocated this block with malloc; the samples have been copied out by now.
  std::free(decoded);
  return FromSamples(std::move(name), std::move(samples), channels, rate, problem);
}

}  // namespace engine
