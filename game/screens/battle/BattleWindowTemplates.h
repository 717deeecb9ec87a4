#pragma once
// The battle windows' templates (mission loading, pause, result, new rank and
// its unit entry, multiplayer result), and the battle's hooks that open them.
// Registering the templates also hands the hooks to the facade, which sets
// them while it lives (UIController::AddScreenHooks).
void RegisterBattleWindowTemplates();
// Sets the battle director's hooks for the loading, result and new-rank windows
// (cleared again by ClearBattleWindowHooks).
void WireBattleWindowHooks();
void ClearBattleWindowHooks();
