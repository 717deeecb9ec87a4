// The game library's identity (the rest of game/ arrives in its own folders).
namespace game {
const char* Name() { return "Trenchwork"; }
}  // namespace game
