#pragma once
// The code modules that hold the SDK debugger's validators and categories.

namespace devtools {

// Loads them into the current runtime, once; the debugger does it before it looks for its classes.
void LoadSdkDebuggerModules();

}  // namespace devtools
