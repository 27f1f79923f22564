// The Tiger family's slots and the line text it draws.
#pragma once

#include <wx/string.h>

struct Emb_Job__struct;

// A line of the family built for the job's current page: on a double-page
// form, the half of the sheet embossed upside down gets the line read from
// its other end with every cell turned by 180 degrees.
class TigerText {
 public:
  // length below 0: the whole text.
  TigerText(Emb_Job__struct *job, const wchar_t *text, int length = -1);
  TigerText(Emb_Job__struct *job, const char *text, int length = -1);
  const wxString &Text() const { return m_text; }
  // The braille ASCII character of a cell turned by 180 degrees (letters in
  // lower case; characters below 33 blanks, 96..127 read as 64..95).
  static wchar_t Turned(wchar_t c);

 private:
  void TransformForPage();
  Emb_Job__struct *m_job;
  wxString m_text;
};

extern "C" {
// Every slot but the three job ones fails with -1 when the job's port is
// not a printer drawing context.
int Emb_Tiger_OnJobOpening(Emb_Job__struct *job);
int Emb_Tiger_OnJobOpened(Emb_Job__struct *job);
int Emb_Tiger_OnJobClosed(Emb_Job__struct *job);
int Emb_Tiger_OpenPage(Emb_Job__struct *job, int kind);
int Emb_Tiger_SendLine(Emb_Job__struct *job, const char *cells, int length, int mode, int flag);
int Emb_Tiger_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length, int line,
                                 int column);
int Emb_Tiger_SendImage(Emb_Job__struct *job, const char *data, int size, int value, int lines,
                        int *x, int *y);
int Emb_Tiger_SendLabel(Emb_Job__struct *job, int x, int y, int braille, const wchar_t *text);
int Emb_Tiger_ClosePage(Emb_Job__struct *job);
}
