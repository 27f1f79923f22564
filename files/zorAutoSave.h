// The files of autosave: their names in the autosave folder, and removing a
// document's file when the document is closed.
#pragma once

// The folder of the "path" setting, a leading "~" replaced once by HOME
// (when set and not empty).
void expand_path(const wchar_t *path, wchar_t *out, int size);
// The full path of autosave file number ("zor%05d.asv" in the folder), at
// most 255 characters; false when it does not fit.
bool get_autosave_filename(int number, wchar_t *out, int size);
// Deletes autosave file number when number is not negative; a missing file
// is not reported.
void zorAutoSaveRemoveFile(int number);
