#pragma once
namespace engine {
class Application;
}
// The runner's multiplayer: the network pump, the session's summary and the
// script actions "host", "join", "startGame", "tryAgain", "leave" and "bot".
void InstallMultiplayer(engine::Application& app);
