#pragma once

#include <QString>

namespace brovik::app {

// Where the failure log goes: beside the executable when its folder can be written, else
// (an installed program) the user's state folder, $XDG_STATE_HOME/brovik/, by default
// ~/.local/state/brovik/, made when missing. The file name is the same in both places.
QString failureLogPath(const QString& executablePath);

}  // namespace brovik::app
