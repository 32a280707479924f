#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

namespace veltrano::shell {

// The frame both windows share: a title bar with close and minimise only, a size the
// user cannot change, a white background, the program's icon, Esc closing the window
// wherever the focus is, and freeing when closed (see FreeWhenClosed). `outerSize`
// counts frame and title bar: the client area is what the platform's frame leaves of
// it. The window is centred on the whole primary screen. `escape`, when given, runs for
// Esc in place of closing the window.
void SetUpFixedWindow(QWidget* window, const QString& title, QSize outerSize,
                      std::function<void()> escape = {});

}  // namespace veltrano::shell
