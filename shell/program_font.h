#pragma once

namespace veltrano::shell {

// The font of every window, control and message of the program: Windows' Chinese
// interface face there, the face the program installs on Linux, at the size the windows
// were laid out for. Set once at start, before the first window.
void UseProgramFont();

}  // namespace veltrano::shell
