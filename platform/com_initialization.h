#pragma once

// The calling thread's count of COM initialisations. ComInitialize and ComUninitialize
// stand for Windows' CoInitialize and CoUninitialize, which the web layer's Windows form
// called around its script-engine objects: they initialise nothing, since nothing here
// needs COM, and only count, so that the web layer keeps those pairs where they were
// and tests see that each initialisation is matched.

namespace veltrano::platform {

void ComInitialize();
void ComUninitialize();
int ComInitializationCount();

}  // namespace veltrano::platform
