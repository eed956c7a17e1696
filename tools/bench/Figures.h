#pragma once
// The speed figures a player feels, measured on the real game and printed with their targets: the time to the
// first frame and the peak memory against a bare window measured the same way, the time from launch to a
// draggable first level, a frame's logic on the largest board, a drawn frame, the opening of every modal and the
// processor time of a paused game.
//
// Each start-up figure comes from a separate run of this program in one of its child modes, so that each has its
// own clock from launch and its own memory high-water mark.
#include <optional>
#include <string>
#include <string_view>

namespace bench {

// The child modes' flag: "--figure=MODE". Everything a child measures goes to standard output as "name=value"
// lines.
inline constexpr std::string_view FigureFlag = "--figure=";

// Runs one child mode with the rest of its arguments ("--spawned-at=NS", "--data-dir=DIR", "--level=N"); the exit
// status.
int RunFigureChild(std::string_view mode, int argc, char** argv);

// Measures every figure through child runs of this program and prints them; the number of figures missed, or
// -1 when one could not be measured at all. videoDriver: SDL_VIDEODRIVER as the process was started with it,
// which the windowed runs get back (a headless context of this process sets it to its offscreen driver).
int PrintFigures(int runs, const std::optional<std::string>& videoDriver);

}  // namespace bench
