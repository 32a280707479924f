#pragma once

// The calling thread's count of COM initialisations. Nothing here needs COM; the web
// layer keeps the pairs its Windows form made, and the count lets tests see that each
// initialisation is matched.

namespace veltrano::platform {

void ComInitialize();
void ComUninitialize();
int ComInitializationCount();

}  // namespace veltrano::platform
