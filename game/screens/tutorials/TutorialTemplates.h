#pragma once
// The tutorial's window templates ("TutorialWindow", "TutorialMessageWindow"),
// built in code in the look of the game's other windows.
void RegisterTutorialTemplates();
