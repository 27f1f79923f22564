// Where zindle's files live on Linux: the XDG folders for settings and user
// data, and the resources folder of an installed program or a build tree.
#pragma once

#include <wx/string.h>

// Folders end with '/'. The XDG variables count only when they hold an
// absolute path, as the XDG base-directory rules ask.
wxString zqpf_user_config_dir();     // $XDG_CONFIG_HOME/zindle/, else ~/.config/zindle/
wxString zqpf_user_data_dir();       // $XDG_DATA_HOME/zindle/, else ~/.local/share/zindle/
wxString zqpf_system_config_dir();   // /etc/xdg/zindle/ (all users; read-only for most)

// The file name of a settings store: the store name with every '\' and '/'
// replaced by '-', so that a name such as "Zindle\Embosser" stays one file
// inside the settings folder, plus ".conf".
wxString zqpf_settings_file_name(const wxString &store);

// Creates dir and its missing parents, new ones private to the user (0700).
// False when it does not exist afterwards.
bool zqpf_make_dirs(const wxString &dir);

// The resources folder, with '/': $ZINDLE_RESOURCES when set; else
// <prefix>/share/zindle/ when the program runs from <prefix>/bin; else the
// build tree's resources folder compiled in; else <prefix>/share/zindle/.
// exeDir is the executable's folder.
wxString zqpf_resources_dir(const wxString &exeDir);
