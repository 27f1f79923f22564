// Replacing a file whole: the new contents go to a file of their own beside
// the old one and are renamed over it, so a full disk or a killed process
// never leaves half a file where a good one was.
#pragma once

#include <string>

// A new file beside target, made exclusively, with target's permissions (or
// those of any new file when target does not exist); its name into *temp.
// The open descriptor, or -1 with errno.
int zqpf_create_beside(const std::string &target, std::string *temp);

// Syncs the folder holding target, so that a rename into it reaches the disk.
void zqpf_sync_folder_of(const std::string &target);
