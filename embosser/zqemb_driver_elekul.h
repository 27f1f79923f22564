// The Elekul family: embossers that take whole sheets as columns of dots.
// Each page is drawn into a dot picture; when the last page of a sheet
// closes, the sheet's pictures become the dot columns of its two sides,
// kept in an XML document of sheets; at the end of the job the sheets go out
// either as that XML text (".x55") or as a binary stream of escape sequences
// and column bytes (".p55"), chosen by the output's name.
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "embosser/zqemb_bitmap.h"

struct Emb_Form_Paper__struct;
struct Emb_Job__struct;
struct Emb_Model_Set;

// Dot rows a sheet column holds: 16 bytes. Rows of a taller page are left out.
enum { EMB_SHEET_COLUMN_ROWS = 128, EMB_SHEET_COLUMN_BYTES = 16 };

class wxImage;

// Every column of a dot picture's image as 16 bytes, dot row r in bit
// r mod 8 of byte r / 8 (rows past 128 left out), and in raised whether any
// dot of the column is.
void Emb_Sheet_Columns(const wxImage &image, std::vector<unsigned char> *columns,
                       std::vector<char> *raised);

// The sheets of a job in the XML form.
class embX55 : public wxXmlDocument {
 public:
  // Loads the template of the job's paper form and sizes the pictures.
  explicit embX55(Emb_Job__struct *job);
  ~embX55() override = default;
  embX55(const embX55 &) = delete;
  embX55 &operator=(const embX55 &) = delete;

  // The bytes the job sends at its end; 0.
  virtual int FormatOutput(std::string *out);
  virtual int JobOpened();
  virtual int OpenPage();
  // Draws the line into the page's picture; nothing for an empty line.
  virtual int SendLine(const Emb_Form_Paper__struct *form, const char *cells, int length,
                       int lineKind, int justification);
  // Builds the sheet when its last page closes; 0.
  virtual int ClosePage();
  // Completes the copy's last sheet; 0.
  virtual int CloseCopy(const Emb_Form_Paper__struct *form);
  // Formats the output and sends it; -1 when the write fails.
  virtual int JobClosing();

  // A name ending in ".x55", ".xml" or ".txt", in any case.
  static bool ExtensionIndicatesXML(const char *name);

  int ComputePagesPerSheet() const;
  int ComputePageWidth() const;   // dot columns of a page
  int ComputePageHeight() const;  // dot rows of a page
  // Every child of the sheets element but its first goes.
  void ClearSheets();
  // A setting of the template, or the default.
  wxString ReadSetting(const wxString &name, const wxString &fallback) const;
  // A setting's comma-separated decimal numbers, each one byte when it lies
  // in -128 to 255 (others are skipped); the default without the setting.
  std::string ReadByteBufferSetting(const wxString &name, const std::string &fallback) const;
  // A hexadecimal digit's value; 0 for any other character.
  static int hexVal(wxUniChar c);
  // The picture that page p of the copy is drawn in.
  zqwxBumpyPicBase *GetPageImage(int page);
  // The port's file name, or the path chosen in the "Emboss To" dialog.
  std::string OutputFileName() const;
  // The raised columns of a picture as ColData elements at positions from
  // first on, from the last column backwards when reversed; the last element
  // added (or after when none).
  wxXmlNode *AddDotColumns(wxXmlNode *side, wxXmlNode *after,
                           const zqwxBumpyPicBase &picture, int first, bool reversed);
  // Where the fold of a folio sheet goes, for a page of that width.
  static int FoldLinePos(int pageWidth) { return pageWidth - 4; }
  int BlankPage() { return 0; }

  wxXmlNode *Sheets() const { return m_sheets; }
  int PagesPerSheet() const { return m_pagesPerSheet; }
  int PageWidth() const { return m_pageWidth; }
  int PageHeight() const { return m_pageHeight; }

 protected:
  Emb_Job__struct *m_job;
  bool m_folio = false;
  wxXmlNode *m_sheets = nullptr;  // owned by the document; null without a template
  wxXmlNode *m_lastSheet = nullptr;
  int m_pagesPerSheet = 1;
  int m_pageWidth = 0;
  int m_pageHeight = 0;
  std::string m_output;
  zqwxBumpyPicBase m_pictures[4];  // numbered 1 to 4
  bool m_drawn[4] = {};            // a cell was drawn in the picture since its sheet was built
  std::map<wxString, wxString> m_settings;
  int m_closedPages = 0;

 private:
  void LoadTemplate();
  void BuildSheet();
};

// The sheets of a job in the binary form.
class embP55 : public embX55 {
 public:
  explicit embP55(Emb_Job__struct *job) : embX55(job) {}
  int FormatOutput(std::string *out) override;

  // 16 zero data bytes.
  static void AddBlankColumn(std::string &out);
  // The recto and verso columns of a sheet, walked together by position.
  void AddColumnData(std::string &out, const wxXmlNode *recto, const wxXmlNode *verso);
  // A column's hexadecimal text as the embosser's 16 column bytes.
  static void AddRectoData(std::string &out, const wxString &hex);
  static void AddVersoData(std::string &out, const wxString &hex) { AddRectoData(out, hex); }
  // A data byte: 1B is doubled.
  static void AddByte(std::string &out, unsigned char byte);
  static void AddEscapeSeq(std::string &out, char letter, int p1);
  static void AddEscapeSeq(std::string &out, char letter, int p1, int p2);
  // A step of the head to column position x, when x lies beyond it.
  void AddStepInstruction(std::string &out, int x);

 private:
  int m_step = 0;  // the head's column position
};

// A text form of the job handed to an outside program, which this library
// never starts: the text goes into a file, and the program's answer (an
// empty file here) to the port.
class embP55External : public embP55 {
 public:
  explicit embP55External(Emb_Job__struct *job) : embP55(job) {}
  ~embP55External() override;
  int JobOpened() override;
  int OpenPage() override;
  int SendLine(const Emb_Form_Paper__struct *form, const char *cells, int length, int lineKind,
               int justification) override;
  int ClosePage() override;
  int CloseCopy(const Emb_Form_Paper__struct *form) override;
  int JobClosing() override;

  // 0, or -1 when the file does not take the bytes.
  int WriteToFile(const void *bytes, size_t length);
  // The text file: the capture's ".brf" companion, created here and never
  // over an existing file or a link, or else a new temporary file of the job.
  FILE *OpenBrfFile();
  // A non-empty path gets a final "/".
  static std::string EndWithPathsep(const std::string &path);
  std::string GetPrint55Exe() const;
  static std::string GetPrint55ExeDefault() { return std::string(); }

 private:
  int WriteEOL();
  int WritePageEnd();
  FILE *m_file = nullptr;
  int m_tempNumber = -1;   // the text file's temporary number; -1 for the capture companion
};

// The output object of a job for its output name: the XML form for a name
// that indicates XML, the outside-program form when print55 names an
// existing file, else the binary form. Null without memory.
embX55 *Emb_Elekul_NewOutput(Emb_Job__struct *job, const char *outputName, const char *print55);
// The job's output name: the file port's name, else the "Emboss To" path.
std::string Emb_Elekul_OutputName(Emb_Job__struct *job);

// Writes the default location of the outside program: always empty.
void Emb_Config_GetPrint55ExeDefault(Emb_Model_Set *set, char *out, size_t size);

extern "C" {
int Emb_Elekul_OnJobOpened(Emb_Job__struct *job);
// -1 without the output object; else its result, and the object is gone.
int Emb_Elekul_OnJobClosing(Emb_Job__struct *job);
// Frees an output object that a job closed early still holds.
int Emb_Elekul_OnJobClosed(Emb_Job__struct *job);
int Emb_Elekul_OpenCopy(Emb_Job__struct *job);
int Emb_Elekul_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Elekul_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                        int justification);
int Emb_Elekul_ClosePage(Emb_Job__struct *job);
int Emb_Elekul_CloseCopy(Emb_Job__struct *job);
// Booklet order for folio sheets (innermost first), reversed order with
// X55Ordering, else the generic order. Not in the family's record.
int Emb_Elekul_OrderPage(Emb_Job__struct *job, int position, int *page);
}
