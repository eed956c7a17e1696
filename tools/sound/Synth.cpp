/*
 * Turns a text recipe into mono float samples and packs them as 16-bit WAV or Ogg Vorbis bytes.
 * ParseRecipe reduces timed single notes and beat-counted voices to one list of notes in seconds.
 * Render adds every note into one buffer, removes the offset and scales the result to the recipe's
 * peak; the encoders then take that buffer with its rate. Nothing is kept between calls, but the
 * notes of one Render share a noise source, so their order affects the noise they get. Failures
 * are thrown as std::runtime_error, and those found while parsing carry the recipe's name and
 * line.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace sound {

namespace {

constexpr float TwoPi = 6.2831853f;

[[noreturn]] void Fail(const std::string& recipe, int line, const std::string& what) {
  throw std::runtime_error(recipe + ":" + std::to_string(line) + ": " + what);
}

// std::stof reports bad or out-of-range text with exceptions derived from std::logic_error, which
// are turned into a recipe error here. Fail throws a std::runtime_error, so the one raised inside
// the try for trailing text such as "1.5x" passes the handler untouched.
float ParseNumber(const std::string& text, const std::string& recipe, int line) {
  try {
    size_t used = 0;
    float value = std::stof(text, &used);
    if (used != text.size()) Fail(recipe, line, "not a number: " + text);
    return value;
  } catch (const std::logic_error&) {
    Fail(recipe, line, "not a number: " + text);
  }
}

// Gives a frequency in hertz, from either a plain one ("440hz") or a letter with an octave. A4 is
// 12 * 5 + 9 = 69, which is 440 Hz; Bb3 is 12 * 4 + 10 = 58, about 233 Hz. The octave is required,
// since an empty rest fails in ParseNumber.
float ParsePitch(const std::string& text, const std::string& recipe, int line) {
  if (text.size() > 2 && text.substr(text.size() - 2) == "hz")
    return ParseNumber(text.substr(0, text.size() - 2), recipe, line);
  // Semitones above C, indexed from A. Octaves change at C, so B3 (59) lies just below C4 (60).
  static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') Fail(recipe, line, "not a pitch: " + text);
  int semitone = Steps[text[0] - 'A'];
  size_t at = 1;
  if (at < text.size() && text[at] == '#')
    ++semitone, ++at;
  else if (at < text.size() && text[at] == 'b')
    --semitone, ++at;
  float octave = ParseNumber(text.substr(at), recipe, line);
  float midi = 12 * (octave + 1) + float(semitone);
  return 440.0f * std::pow(2.0f, (midi - 69) / 12);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// decay multiplies the fading rates, so a larger value dies away faster; the pad ignores it. bend
// acts on pop and noise only, cutoff on noise only. When a key is repeated, the last value stands.
void ApplyOption(Note& note, const std::string& option, const std::string& recipe, int line) {
  auto eq = option.find('=');
  if (eq == std::string::npos) Fail(recipe, line, "an option is key=value: " + option);
  std::string key = option.substr(0, eq);
  float value = ParseNumber(option.substr(eq + 1), recipe, line);
  if (key == "bend")
    note.bend = value;
  else if (key == "decay")
    note.decay = value;
  else if (key == "cutoff")
    note.cutoff = value;
  else
    Fail(recipe, line, "unknown option: " + key);
}

// A small deterministic noise source: the same recipe always renders the same samples.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    // Relies on unsigned arithmetic wrapping modulo 2^32.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in this kind of generator. The 24 bits left fit
    // a float exactly and map to -1 up to just under 1.
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
};

// Smooth release: 1 until the duration, then a half cosine down to 0 over release seconds.
float Release(float t, float duration, float release) {
  if (t <= duration) return 1;
  if (t >= duration + release) return 0;
  // Reached only strictly inside the release, so release can't be zero here. For a pad of 2 s
  // (release 0.9 s), the level at 2.45 s is 0.5.
  return 0.5f + 0.5f * std::cos(3.14159265f * (t - duration) / release);
}

float Attack(float t, float attack) { return t < attack ? t / attack : 1.0f; }

// Seconds a note of this instrument sounds past its duration.
float ReleaseTime(const std::string& instrument) {
  if (instrument == "pad") return 0.9f;
  if (instrument == "bell") return 0.35f;
  if (instrument == "bass") return 0.15f;
  if (instrument == "pluck") return 0.12f;
  return 0.05f;
}

// Renders one note into out starting at its start sample; wrap folds samples past the end back to the start.
void RenderNote(const Note& n, int rate, std::vector<float>& out, bool wrap, Noise& noise) {
  float release = ReleaseTime(n.instrument);
  auto total = int64_t((n.duration + release) * float(rate));
  // The start is rounded to a whole sample once and indices count up from it, so no timing error
  // builds up along the note.
  auto first = int64_t(std::lround(n.start * float(rate)));
  auto size = int64_t(out.size());
  float dt = 1.0f / float(rate);
  float f = n.frequency, k = n.decay;
  double phase = 0;            // cycles, for the gliding instruments
  std::array<float, 4> low{};  // four one-pole stages: a gentle, hiss-free slope
  const std::string& kind = n.instrument;
  for (int64_t i = 0; i < total; ++i) {
    float t = float(i) * dt;
    float env = Release(t, n.duration, release);
    float v = 0;
    if (kind == "pluck") {
      // Six harmonics, each weaker than the one below and quicker to fade: at k = 1 the first
      // decays at 3.5 per second, the sixth at 11, so the tone darkens as it rings.
      for (int h = 1; h <= 6; ++h)
        v += std::sin(TwoPi * f * float(h) * t) * std::pow(float(h), -1.3f) *
             std::exp(-t * (2.0f + 1.5f * float(h)) * k);
      v *= Attack(t, 0.004f) * 0.7f;
    } else if (kind == "bell") {
      // A soft chime: a harmonic body whose brightness fades fast, and a faint inharmonic ring that makes it a bell.
      // High notes get less brightness, so that nothing turns shrill.
      float index = 1.1f * std::clamp(700.0f / f, 0.2f, 1.0f) * std::exp(-t * 7);
      v = std::sin(TwoPi * f * t + index * std::sin(TwoPi * 2 * f * t)) * std::exp(-t * 2.2f * k) +
          0.18f * std::sin(TwoPi * 2.76f * f * t) * std::exp(-t * 5 * k);
      v *= Attack(t, 0.003f) * 0.8f;
    } else if (kind == "pop") {
      // bend is the starting offset in semitones and shrinks with a 30 ms time constant. With bend
      // 12 the sound starts at 2f, is about 4.4 semitones above f after 30 ms, and settles on f.
      float glide = f * std::pow(2.0f, n.bend / 12 * std::exp(-t / 0.03f));
      // The frequency changes from sample to sample, so the phase has to be summed; sin(TwoPi *
      // glide * t) would give a wrong pitch during the glide. Taking off the whole cycles keeps
      // the float argument small and precise.
      phase += double(glide * dt);
      v = std::sin(TwoPi * float(phase - std::floor(phase))) * std::exp(-t * 18 * k) * Attack(t, 0.002f);
    } else if (kind == "pad") {
      // Three slightly detuned copies that beat against each other: at 440 Hz they lie about 1.5
      // Hz apart. There is no decay term, so the pad holds its level until the release.
      for (float detune : {0.9965f, 1.0f, 1.0035f}) {
        float x = TwoPi * f * detune * t;
        v += std::sin(x) + 0.2f * std::sin(2 * x) + 0.08f * std::sin(3 * x);
      }
      v *= Attack(t, 0.35f) * 0.22f;
    } else if (kind == "bass") {
      float x = TwoPi * f * t;
      // The decay ends at 0.7 of the level instead of at silence, so a bass note sustains for its
      // whole duration.
      v = (std::sin(x) + 0.25f * std::sin(2 * x)) * (0.7f + 0.3f * std::exp(-t * 6 * k)) * Attack(t, 0.01f);
    } else if (kind == "mallet") {
      float x = TwoPi * f * t;
      // The partials at 4 and 10 times the pitch form the strike. They fade within hundredths of a
      // second whatever the decay option is, leaving a plain sine.
      v = (std::sin(x) + 0.5f * std::sin(4 * x) * std::exp(-t * 40) + 0.2f * std::sin(10 * x) * std::exp(-t * 80)) *
          std::exp(-t * 9 * k) * Attack(t, 0.001f);
    } else if (kind == "noise") {
      // Without a positive cutoff, the note's pitch sets the filter's corner. bend sweeps the
      // corner as it does the pitch of a pop, with a 50 ms time constant.
      float corner = (n.cutoff > 0 ? n.cutoff : f) * std::pow(2.0f, n.bend / 12 * std::exp(-t / 0.05f));
      // Turns the corner into the one-pole coefficient; the cap keeps the corner below half the
      // sample rate.
      float a = 1 - std::exp(-TwoPi * std::min(corner, float(rate) * 0.45f) * dt);
      float in = noise.Next();
      // Each stage's new output is the next stage's input. The four values must live across
      // samples, which is why they are declared outside the loop.
      for (float& stage : low) in = stage += a * (in - stage);
      v = in * 3.0f * std::exp(-t * 12 * k) * Attack(t, 0.002f);
    } else {
      throw std::runtime_error("unknown instrument: " + kind);
    }
    int64_t at = first + i;
    // size isn't zero here, because Render returns early on an empty buffer.
    if (wrap) at %= size;
    // Without wrap, this cuts the part of a note that runs past the end. A negative index stays
    // negative through the remainder, so it is dropped in both cases.
    if (at < 0 || at >= size) continue;
    out[size_t(at)] += v * env * n.velocity * n.gain;
  }
}

}  // namespace

Recipe ParseRecipe(std::string name, std::string_view text) {
  Recipe recipe;
  recipe.name = std::move(name);
  std::istringstream in{std::string(text)};
  float voiceGain = 1;
  std::string voiceInstrument;
  // Each voice starts at beat 0, so voices sound together, while further 'notes' lines of the same
  // voice go on where the last one stopped.
  std::vector<float> voiceEnds;  // beats, per voice
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    auto w = Words(line);
    if (w.empty()) continue;
    const std::string& what = w[0];
    // n counts the statement's own word too: need(5) asks for four values.
    auto need = [&](size_t n) {
      if (w.size() < n) Fail(recipe.name, lineNumber, "'" + what + "' needs " + std::to_string(n - 1) + " values");
    };
    auto number = [&](size_t i) { return ParseNumber(w[i], recipe.name, lineNumber); };
    if (what == "kind") {
      need(2);
      if (w[1] != "effect" && w[1] != "music") Fail(recipe.name, lineNumber, "kind is effect or music");
      recipe.music = w[1] == "music";
    } else if (what == "rate") {
      need(2);
      recipe.rate = int(number(1));
    } else if (what == "peak") {
      need(2);
      recipe.peak = number(1);
    } else if (what == "length") {
      need(2);
      recipe.length = number(1);
    } else if (what == "tempo") {
      need(2);
      recipe.tempo = number(1);
    } else if (what == "note") {
      need(5);
      Note note;
      note.instrument = w[1];
      note.frequency = ParsePitch(w[2], recipe.name, lineNumber);
      note.start = number(3);
      note.duration = number(4);
      size_t next = 5;
      // The sixth word is a velocity only when it has no '='. In "note pluck A4 0 0.5 decay=2" the
      // velocity keeps its default and decay=2 is read as an option.
      if (w.size() > 5 && w[5].find('=') == std::string::npos) note.velocity = number(next++);
      for (size_t i = next; i < w.size(); ++i) ApplyOption(note, w[i], recipe.name, lineNumber);
      recipe.notes.push_back(note);
    } else if (what == "voice") {
      need(3);
      voiceInstrument = w[1];
      voiceGain = number(2);
      voiceEnds.push_back(0);
    } else if (what == "notes") {
      if (voiceEnds.empty()) Fail(recipe.name, lineNumber, "'notes' comes after a 'voice'");
      // A reference, so that advancing the beat below also updates the voice's end for later lines
      // and for the music's length.
      float& beat = voiceEnds.back();
      // Uses the tempo read so far, so 'tempo' has to stand before the notes it governs.
      float secondsPerBeat = 60.0f / recipe.tempo;
      for (size_t i = 1; i < w.size(); ++i) {
        auto colon = w[i].rfind(':');
        if (colon == std::string::npos) Fail(recipe.name, lineNumber, "a note is PITCH:BEATS: " + w[i]);
        float beats = ParseNumber(w[i].substr(colon + 1), recipe.name, lineNumber);
        std::string pitches = w[i].substr(0, colon);
        // A rest adds no note but still moves the beat. At tempo 120, "A3+C4:2 -:1 E4:1" starts A3
        // and C4 at 0 s for 0.9 s each, and E4 at beat 3, which is 1.5 s, for 0.45 s.
        if (pitches != "-") {
          std::istringstream chord(pitches);
          for (std::string pitch; std::getline(chord, pitch, '+');) {
            Note note;
            note.instrument = voiceInstrument;
            note.frequency = ParsePitch(pitch, recipe.name, lineNumber);
            note.start = beat * secondsPerBeat;
            // Other instruments stop at nine tenths of their beats, which sets repeated notes
            // apart; pads fill theirs, so successive chords overlap through the release.
            note.duration = beats * secondsPerBeat * (voiceInstrument == "pad" ? 1.0f : 0.9f);
            note.gain = voiceGain;
            recipe.notes.push_back(note);
          }
        }
        // Once per item, not per pitch, because the notes of a chord share their time.
        beat += beats;
      }
    } else {
      Fail(recipe.name, lineNumber, "unknown statement: " + what);
    }
  }
  // The longest voice sets a piece's length and replaces any 'length' statement: 16 beats at tempo
  // 120 make 8 s. 'note' lines don't count here, so music without voices ends in the error below.
  if (recipe.music) {
    float beats = voiceEnds.empty() ? 0 : *std::max_element(voiceEnds.begin(), voiceEnds.end());
    recipe.length = beats * 60.0f / recipe.tempo;
  }
  if (recipe.length <= 0) Fail(recipe.name, lineNumber, "the recipe has no length");
  if (recipe.peak <= 0 || recipe.peak >= 1) Fail(recipe.name, lineNumber, "peak lies between 0 and 1");
  if (recipe.rate < 8000 || recipe.rate > 96000) Fail(recipe.name, lineNumber, "rate lies between 8000 and 96000");
  return recipe;
}

std::vector<float> Render(const Recipe& recipe) {
  std::vector<float> out(size_t(std::lround(recipe.length * float(recipe.rate))), 0.0f);
  if (out.empty()) return out;
  Noise noise;
  for (const Note& note : recipe.notes) RenderNote(note, recipe.rate, out, recipe.music, noise);
  if (recipe.music) {
    // A constant offset keeps the loop's seam intact.
    double sum = 0;
    // Summed in double, since a float total over a long piece would lose the small samples.
    for (float v : out) sum += v;
    auto mean = float(sum / double(out.size()));
    for (float& v : out) v -= mean;
  } else {
    // Block the DC at 20 Hz, then fade the last 8 ms so that a sound never ends on a click.
    float r = 1 - TwoPi * 20 / float(recipe.rate);
    float previousIn = 0, previousOut = 0;
    for (float& v : out) {
      float y = v - previousIn + r * previousOut;
      // v still holds the input here; it must be saved before the output overwrites it.
      previousIn = v;
      previousOut = y;
      v = y;
    }
    size_t fade = std::min(out.size(), size_t(recipe.rate / 125));
    // Runs backwards from the end: the last sample is multiplied by 0 and the gain rises towards
    // the start. At 44100 Hz the fade covers 352 samples, or the whole sound if it is shorter.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
  }
  // Measured after the offset and fade steps, which change the peak. Scaling goes up as well as
  // down, so velocities and gains matter only relative to each other. Silence is left as it is,
  // avoiding a division by zero.
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, std::fabs(v));
  if (loudest > 0)
    for (float& v : out) v *= recipe.peak / loudest;
  return out;
}

std::string EncodeWav(const std::vector<float>& samples, int rate) {
  std::string b;
  // Writes the low n bytes of v, lowest first, as WAV requires, whatever the machine's byte order.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto data = uint32_t(samples.size() * 2);
  b += "RIFF";
  // The size field counts what follows it: 36 bytes of header plus the samples, for a 44-byte
  // header in all.
  put(36 + data, 4);
  b += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(uint32_t(rate), 4);
  put(uint32_t(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  b += "data";
  put(data, 4);
  // Clamping keeps the rounded value within 16 bits. -1 becomes -32767, which is 0x8001, written
  // as the bytes 01 80.
  for (float v : samples) put(uint32_t(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)))), 2);
  return b;
}

std::string EncodeOgg(const std::vector<float>& samples, int rate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refused its settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // a fixed serial number: the same samples give the same file
  std::string out;
  auto write = [&](const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  };
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  // Flushing forces the three headers out even though their page isn't full, so that the audio
  // begins on a new page, as Ogg Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  constexpr size_t Chunk = 4096;
  size_t at = 0;
  for (bool done = false; !done;) {
    // 10000 samples go in as 4096, 4096 and 1808, then a pass with n = 0 marks the end. That last
    // pass still runs the loop below, which drains the blocks the encoder held back.
    size_t n = std::min(Chunk, samples.size() - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
      done = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
      vorbis_analysis_wrote(&dsp, int(n));
      at += n;
    }
    // A chunk may complete no block or several, so both loops run until the encoder has nothing
    // ready. Pages are written as they fill; the flush after the loop writes what remains.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write(page);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) write(page);
  // Released in reverse order of setup: the encoder state refers to info, so info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace sound
