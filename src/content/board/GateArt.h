#pragma once
// The gate, its five conveyor tracks and the cups, built from code: the object templates "GridGate1", "ColorItem"
// and "GridGateIceCounterText". Every gate shares its meshes and materials with every other, and every cup with
// every other cup, so a board of many gates and a hundred cups draws in a handful of instanced calls.
//
// Gate-local space: the gate stands at the origin of its frame cell, the board lies towards +y, and its track
// comes from -y (outside the board). The gate's rotation turns that frame onto its side of the board.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "platform/Assets.h"

namespace content {

inline constexpr const char* GridGateTemplateKey = "GridGate1";
inline constexpr const char* ColorItemTemplateKey = "ColorItem";
inline constexpr const char* GridGateIceCounterKey = "GridGateIceCounterText";

// The most cups a track of that shape shows at once, one spacing apart from its end at the gate to its start; the
// cups behind them wait out of sight and come up onto the belt at its start as the queue moves on.
int GateTrackReach(data::GridGateTrackDirectionType type);
// The cups the track of a gate whose queue holds `cups` shows: the queue, within the shape's reach, and never so few
// that the belt stops reading as a conveyor.
int GateTrackSlots(data::GridGateTrackDirectionType type, size_t cups);
// The control points, in gate-local space from the far start to the gate, of the track of a gate whose queue holds
// `cups` cups: long enough for GateTrackSlots cups, the last of them at the very start.
std::vector<engine::Vec3> GateTrackPoints(data::GridGateTrackDirectionType type, size_t cups);

// The emblems of the colour table, one atlas cell each in colour-id order; null when a picture is missing.
// Needs the render context. names: the table's emblem names, indexed like the colours.
std::shared_ptr<engine::Texture> BuildEmblemAtlas(const platform::Assets& assets, std::span<const std::string> names);
// Gives the cups' lids their emblems; without an atlas the lids are plain.
void SetEmblemAtlas(std::shared_ptr<engine::Texture> atlas);

// Registers the three templates.
void RegisterGateTemplates(engine::World& world);

}  // namespace content
