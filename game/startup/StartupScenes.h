#pragma once
// The three start-up scenes: "ConsentScene" (the consent gate; for now it goes
// straight on), "LoadingScene" (Main and its progress bar) and "MainScene"
// (the managers of the game).
void RegisterStartupScenes();
