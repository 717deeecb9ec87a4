#pragma once
// The three start-up scenes: "ConsentScene" (the consent gate, which asks on
// a first run), "LoadingScene" (Main and its progress bar) and "MainScene"
// (the managers of the game and the platform services).
void RegisterStartupScenes();
// The templates of the battle overlay and of every window (part of the above).
void RegisterInterfaceTemplates();
