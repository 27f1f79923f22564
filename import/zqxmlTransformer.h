// The XML transformer: an ordered list of steps read from a steps file and
// run over one document; the step base class, the parameter set of a step
// and the provider that hands out parameter sets and receives log messages.
//
// A steps file is 8-bit text, one step a line (at most 255 bytes are taken
// at a time; the rest of a longer line is the next line). Blank lines and
// lines beginning "| " are skipped. Flags before the name, in any order:
//   optional:  a failure to build the step is not an error
//   custom:    the name goes to AddCustomStep
//   debug:     dump the document into the file named
//   format:    (with debug:) indented when it is a tree
//   inplace:   (a script) converts the destination file in place
// First match wins: debug step, custom step, "combineruns", a scrub table,
// a translation table ("rules.btb+input.sct"), a stylesheet, a script.
#pragma once

#include "import/zqxmlNamespaces.h"
#include "import/zqxmlStyleMap.h"

#include <wx/buffer.h>
#include <wx/object.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

struct zqios__s_stream;
class zqxmlDoc;
class zqxmlDocImpl;
class zqxmlPackage;
class zqxmlStream;
class zqxmlTransformer;
class zqxmlTransformParams;
class zqxmlTransformParamsProvider;

// Longest path a search of the table path gives back.
enum { ZQXML_PATH_MAX = 255 };

class zqxmlTransformerStep : public wxObject {
 public:
  zqxmlTransformerStep(const wxString &name, bool inPlace);
  ~zqxmlTransformerStep() override;

  // Appended to the step's timing message.
  virtual wxString LogMessageSupplement();
  // Weight of the step in the progress total.
  virtual int GetProgressContribution();
  // Added to the package's progress after the step ran.
  virtual int GetProgressTally();
  // Shown while the step runs.
  virtual wxString GetProgressText();
  // Finds and reads what the step needs; false when it cannot.
  virtual bool Load(zqxmlTransformer &transformer) = 0;
  // Runs the step; false leaves the document as it was.
  virtual bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                     zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) = 0;

  // A bare name is looked up on the table search path and replaced by the
  // full path (emptied when not found); whether a file is at the path.
  static bool TableFound(wxString &path);
  // Whether a later step has name (any step for ""), ignoring case, and,
  // with skipInPlace, is not an in-place step.
  bool HasFutureStep(const wxString &name, bool skipInPlace) const;
  // Appends step at the end of the chain that starts here.
  void AddAtEnd(zqxmlTransformerStep *step);

  const wxString &GetName() const { return name; }
  bool IsInPlace() const { return inPlace; }
  bool NeedsReloadBeforeApply() const { return reloadBeforeApply; }
  zqxmlTransformerStep *GetNext() const { return next; }

 protected:
  bool reloadBeforeApply;      // loaded again before every apply
  bool inPlace;                // works on the destination file itself
  zqxmlTransformerStep *next;  // following step; owned by the transformer
  wxString name;               // the line without its flags

  friend class zqxmlTransformer;
};

class zqxmlTransformParams : public wxObject {
 public:
  explicit zqxmlTransformParams(bool computerBrailleInlineCodes = false,
                                bool brailleInlineCodes = false);
  ~zqxmlTransformParams() override;

  // The state a scrub step starts in.
  virtual int GetInitialScrubState(const wxString &stepName, zqios__s_stream *input);
  // Whether heading codes may be written for a style.
  virtual bool AllowHlCodes(const wxString &name);

  // "'true'" or "'false'".
  void AddParam(const wxString &name, bool value);
  // The value as it stands, or with quote as an XPath string literal of its
  // text (whatever quotes it holds).
  void AddParam(const wxString &name, const wxString &value, bool quote);
  // Name, value, ..., null: UTF-8 texts kept until the next AddParam; null
  // without parameters.
  const char **GetNativeParams();
  static const char **GetNativeParams(zqxmlTransformParams *params);
  // Loads the style map named (found on the table path; "" loads none);
  // false for a missing file or an empty map.
  bool LoadStyleMap(const wxString &name);
  static char *strdup(const char *text);
  // An XPath expression whose value is text.
  static wxString XPathLiteral(const wxString &text);

  const std::map<wxString, wxString> &GetParameters() const { return parameters; }
  const zqxmlStyleMap &GetStyleMap() const { return styleMap; }
  const wxCharBuffer &GetStyleMapText() const { return styleMapText; }
  bool computerBrailleInlineCodes;  // read by run combining
  bool brailleInlineCodes;

 private:
  void FreeNative();

  std::map<wxString, wxString> parameters;  // name -> XPath expression
  zqxmlStyleMap styleMap;
  wxCharBuffer styleMapText;  // the rules the style map wrote while loading
  std::vector<char *> native; // owned texts and a final null; empty until asked

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(zqxmlTransformParams);
};

class zqxmlTransformParamsProvider : public wxObject {
 public:
  zqxmlTransformParamsProvider() : defaultParams(nullptr) {}
  ~zqxmlTransformParamsProvider() override {}

  // Stores the parameter set of step in params; false skips the step.
  virtual bool GetParams(zqxmlTransformerStep &step, zqxmlTransformParams *&params);
  virtual bool IsLoggingEnabled();
  // Whether stylesheet steps gather their per-template profile for the log;
  // it costs the transform about three times its time.
  virtual bool IsProfilingEnabled() { return IsLoggingEnabled(); }
  virtual void Log(const wxString &message, const wxString &stepName);
  virtual void Log(const wxString &message, const wxString &stepName, zqxmlDoc &doc);

  zqxmlTransformParams *defaultParams;  // not owned
  wxString destinationFileName;         // the last stream step writes here when set
};

class zqxmlTransformer : public wxObject {
 public:
  explicit zqxmlTransformer(const wxString &stepsFileName);
  ~zqxmlTransformer() override;
  zqxmlTransformer(const zqxmlTransformer &) = delete;
  zqxmlTransformer &operator=(const zqxmlTransformer &) = delete;

  // May rewrite a stylesheet's path before it is parsed; true when it did.
  virtual bool ModifyTableForStep(zqxmlTransformerStep &step, wxString &path);
  // Reads the steps file; false when a line that is not optional failed.
  virtual bool Load(zqxmlTransformParamsProvider &provider, bool *reloadWhenModified);
  virtual void OnStepAdded(zqxmlTransformerStep &step);
  // Builds a step for a "custom:" line; whether it did.
  virtual bool AddCustomStep(const wxString &name);
  virtual void OnApplyStart();
  virtual void OnApplyEnd();

  bool NeedsLoad() const;
  int64_t GetStepsFileModificationTime() const;
  void FreeSteps();
  int GetProgressTotal(zqxmlTransformParamsProvider &provider);
  bool PrepareForApply(zqxmlTransformParamsProvider &provider);
  // Transforms part partName of package (the whole file when it is plain).
  bool Apply(wxCharBuffer &out, zqxmlPackage &package, const wxString &partName,
             zqxmlTransformParamsProvider &provider);
  bool Apply(wxCharBuffer &out, const wxCharBuffer &in, zqxmlTransformParamsProvider &provider);
  // Runs every step; false when an applied step failed.
  bool ApplySteps(zqxmlPackage &package, zqxmlDocImpl &doc,
                  zqxmlTransformParamsProvider &provider);
  // Runs the stream steps from first on that can work side by side, each on
  // a thread, as one pipeline; false (nothing run) when fewer than two
  // would. resume: the step to go on with; ok turns false when one failed.
  bool ApplyOverlapped(zqxmlPackage &package, zqxmlDocImpl &doc,
                       zqxmlTransformParamsProvider &provider, zqxmlTransformerStep *first,
                       zqxmlTransformerStep **resume, bool &ok);

  // Loads step and appends it; deletes it and answers false when it fails.
  bool AddStep(zqxmlTransformerStep *step);
  bool AddScrubStep(const wxString &name);
  bool AddTranslationStep(const wxString &name);
  bool AddCombineRunsStep(const wxString &namespaceUri);
  bool AddXSLStep(const wxString &name);
  bool AddScriptStep(const wxString &name, bool inPlace);
  bool AddDebugStep(const wxString &name, bool formatted);
  bool ReloadWhereTableFileModifiedAtRuntime();

  // Runs the scrub table read from table over in into out (a temporary
  // step); false when the table does not load or the engine reports an error.
  static bool Scrub(zqxmlStream &table, zqxmlStream &out, zqxmlStream &in);
  static void StripText(wxString &text);
  static bool StripOneFlag(wxString &text, bool &optional, bool &custom, bool &debug,
                           bool &format, bool &inPlace);
  static bool StripOneFlag(wxString &text, const wxString &flag, bool &set);
  // Send the timing messages when logging is on; the message, or "".
  static wxString Log(zqxmlTransformParamsProvider &provider, const wxString &name,
                      wxStopWatch &watch, bool ok);
  static wxString Log(zqxmlTransformParamsProvider &provider, zqxmlPackage &package,
                      zqxmlDocImpl &doc, zqxmlTransformerStep *step, wxStopWatch &watch,
                      bool ok);
  static wxString FormatLogMessage(const char *format, long milliseconds, const wxString &name,
                                   const wxString &fileName);

  zqxmlTransformerStep *GetSteps() const { return steps; }
  // Whether a stylesheet step of the last ApplySteps failed.
  bool StylesheetStepFailed() const { return stylesheetFailed; }
  // Whether any step of the last ApplySteps failed.
  bool StepFailed() const { return stepFailed; }
  // The name of the first step that failed in the last ApplySteps.
  const wxString &GetFailedStep() const { return failedStep; }
  const wxString &GetFoundPath() const { return foundPath; }
  const wxString &GetStepsFileName() const { return stepsFileName; }
  bool IsLoaded() const { return loaded; }

 protected:
  wxString stepsFileName;    // bare name or path
  wxString foundPath;        // full path once found; "" when missing
  bool loaded;               // result of the last load
  bool reloadWhenModified;   // a derived class may switch it on
  int64_t stepsFileTime;     // of the found file at the last load
  zqxmlTransformerStep *steps;  // owned, in file order
  bool stylesheetFailed;        // of the last ApplySteps
  bool stepFailed;              // of the last ApplySteps
  wxString failedStep;          // the first step of the last ApplySteps that failed
};
