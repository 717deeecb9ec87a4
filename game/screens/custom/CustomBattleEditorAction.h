#pragma once
// The headless runner's development action "custom_editor": in a custom battle
// it shows the overlay's editing layer (placeable items, a drag handle over
// every trench and the play button), which no battle shows by itself.
void RegisterCustomBattleEditorAction();
