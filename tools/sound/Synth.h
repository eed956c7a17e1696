#pragma once
// The game's sound workshop: renders sound recipes (small text files) into samples and encodes them.
//
// A recipe, one statement a line, "#" starts a comment:
//   kind effect|music        music is rendered as a seamless loop: tails that run past the end wrap to the start
//   rate 44100               samples per second
//   peak 0.7                 the mix is scaled so that its loudest sample is this (below full scale)
//   length 0.4               effects: seconds
//   tempo 84                 music: beats per minute; its length is the longest voice, in whole beats
//   note INSTRUMENT PITCH START DURATION [VELOCITY] [key=value ...]
//                            effects: one note; times in seconds
//   voice INSTRUMENT GAIN    music: starts a voice; the "notes" lines after it belong to it
//   notes TOKEN ...          music: PITCH:BEATS, chords as C4+E4+G4:BEATS, a rest as -:BEATS
// A pitch is a note name (C4 is middle C, sharps as C#4) or a frequency ("220hz"). Instruments: pluck, bell, pop,
// pad, bass, mallet, noise. Options: bend=SEMITONES (pop, noise: the glide start), decay=FACTOR, cutoff=HZ.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

struct Note {
  std::string instrument;
  float frequency = 440;
  float start = 0;     // seconds
  float duration = 0;  // seconds until the release
  float velocity = 1;
  float bend = 0;    // semitones the pitch glides from
  float decay = 1;   // scales how fast the sound dies away
  float cutoff = 0;  // noise: the low-pass corner in Hz; 0: the note's frequency
  float gain = 1;    // of its voice
};

struct Recipe {
  std::string name;
  bool music = false;
  int rate = 44100;
  float peak = 0.7f;
  float length = 0;  // seconds
  float tempo = 90;
  std::vector<Note> notes;
};

// Reads a recipe; name is the sound key. Throws std::runtime_error naming the line of a mistake.
Recipe ParseRecipe(std::string name, std::string_view text);

// Mono samples in -1..1 at the recipe's rate, scaled to its peak, with no DC offset. Music loops seamlessly.
std::vector<float> Render(const Recipe& recipe);

// Encodes mono samples as Ogg Vorbis (quality -0.1..1) or as 16-bit WAVE.
std::string EncodeOgg(const std::vector<float>& samples, int rate, float quality);
std::string EncodeWav(const std::vector<float>& samples, int rate);

}  // namespace sound
