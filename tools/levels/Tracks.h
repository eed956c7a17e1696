#pragma once
// The gates' tracks as the game lays them out, on the board's plane in world units (cells two units wide, the board
// centred on the origin), and what a layout's tracks show and clear: the generator keeps tracks apart with these,
// and the level tool's stats report them.
#include <utility>
#include <vector>

#include "PlayBoard.h"

namespace levelgen {

using Polyline = std::vector<std::pair<float, float>>;

// The centre line of a gate's track with its queue of `cups`, from past the far end of its belt (where the count of
// waiting cups stands) to the gate, turned to the gate's side: the game's own track, sampled finely.
Polyline TrackPolyline(Side side, int along, int width, int height, data::GridGateTrackDirectionType track,
                       size_t cups);
// The shortest distance between two polylines; 0 when they cross.
float PolylineDistance(const Polyline& a, const Polyline& b);

// Two tracks whose centre lines come closer than this touch or overlap: the belt's width and a hair.
inline constexpr float TrackClearance = 1.8f;
// A track's centre line keeps this far from the board's rim, beside its own gate's frame cell: half a belt and a
// hair.
inline constexpr float RimClearance = 0.9f;

struct TrackFacts {
  int gates = 0;
  int waiting = 0;           // gates whose queue is longer than its track: the rest wait out of sight
  int shortTracks = 0;       // gates whose track shows fewer than the first five cups of their queue
  float closestTracks = 99;  // the nearest two tracks' centre lines come; 99 with one gate
  float closestRim = 99;     // the nearest any track comes to the board's rim beside its own gate's frame cell
};
// What the board's tracks show and how far they keep apart.
TrackFacts MeasureTracks(const PlayBoard& board);
// Whether every track shows the first five cups of its queue and clears the other tracks and the rim.
bool TracksClear(const TrackFacts& facts);

}  // namespace levelgen
