// Registers every component class that the game's scenes may name: the engine's and the game's.
// The binary and the tests that load the shipped levels both call it, so they agree.
#pragma once

namespace tw {
void registerGameComponents();
}
