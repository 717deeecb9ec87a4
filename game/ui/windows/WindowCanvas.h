#pragma once
// The main scene's interface: the "WindowCanvas" with the window layers, the
// shared chrome that WindowController switches, the facade's scene parts
// (interface background, message log, pop-up blocker) and the facade itself.
void BuildWindowCanvas();
