#pragma once

// The console a program was started from.

namespace pregao::platform {

// Makes the standard output and error of a windowed program reach the console it was started
// from, when it has none of its own (Windows starts a windowed program without one). Output
// already sent to a file or a pipe stays there. Nothing to do elsewhere.
void AttachToConsole();

}  // namespace pregao::platform
