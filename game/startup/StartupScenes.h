#pragma once
// The three start-up scenes: "ConsentScene" (the consent gate, which asks on
// a first run), "LoadingScene" (Main and its progress bar) and "MainScene"
// (the managers of the game and the platform services).
void RegisterStartupScenes();
