#pragma once
// Puts the sandbox store of this machine behind the purchase controller and lets the game's buy buttons reach it.
#include <filesystem>
#include <string_view>

#include "engine/Runtime.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace monetisation {

// The file of the data folder that holds the sandbox store's unfinished purchases and receipts.
inline constexpr std::string_view SandboxStoreFile = "store.json";

// Adds the purchase controller over a sandbox store configured by `storeSection` (services.json's "store", JSON
// text), keeping its purchases in `dataFolder`/store.json and its log in `dataFolder`/logs/store.jsonl, and
// wires the lose modals' offer to it. `files` and `clock` must outlive the runtime. A wrong section is an error.
platform::Status AddSandboxStore(engine::Runtime& runtime, std::string_view storeSection, platform::FileSystem& files,
                                 const platform::Clock& clock, const std::filesystem::path& dataFolder);

}  // namespace monetisation
