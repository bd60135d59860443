// The Windows directory: where a profile (ini) file named without a folder lives.
//
// On Windows it is what GetWindowsDirectory answers. Elsewhere it is the folder named by the environment
// variable WINDIR when that is set and not empty (backslashes read as slashes), and otherwise the default
// folder $HOME/.tef/windows (the home folder comes from the user database when HOME is unset). The
// default folder is made, with its parents, the first time a profile file is written there; a folder
// named by WINDIR is never made, as the real Windows directory always exists.
#pragma once

#include <string>

namespace plataforma {

// The Windows directory, without a separator at its end. The folder may not exist yet.
std::string DiretorioWindows();

// The Windows directory as above, after making the default folder when WINDIR does not name one and the
// default folder is missing. A failure to make it is left for the write that follows to report.
std::string DiretorioWindowsPronto();

}  // namespace plataforma
