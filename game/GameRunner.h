#pragma once
// The game's entry: registers the game's scenes and templates, runs the shell.
#include "engine/core/LaunchOptions.h"

int RunTrenchwork(const engine::LaunchOptions& options);
