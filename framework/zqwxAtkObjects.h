// The ATK objects of windows that draw their own text (a document's text
// area, status bar and translated line): the toolkit knows nothing of what
// such a window shows, so its accessible object asks the window's
// accessibility object (zqwxAccessibility::For) instead.
#pragma once

class wxWindow;

// From the accessibility object's constructor and destructor: the window's
// widget gets, or loses, the accessible object that answers from it.
void zqwxAtkAttach(const wxWindow *window);
void zqwxAtkDetach(const wxWindow *window);
