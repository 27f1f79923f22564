// The title of the hidden task window, made from the template that the
// command line may set.
#pragma once

// The title template, at most 49 characters; "{hWnd}" stands for the task
// window's handle. Empty: the title is left alone.
extern wchar_t gTaskWinTitleTemplate[50];

// Applies the template to the task window, when there is one.
void zorAdjustTaskWinTitle();
