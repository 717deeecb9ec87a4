#pragma once
// "WindowSampleScene": the main scene's window canvas over a dusk backdrop,
// opening the general windows one after another (message, alert, a window
// with back and home, company logo, overlay message, a screen still to come)
// so a headless run can take their pictures and press their buttons:
//   trenchwork --headless --scene WindowSampleScene --script FILE --screenshot ...
void RegisterWindowSampleScene();
