// The step kinds of the transformer: the families that see a document as a
// tree, a stream, a character buffer or an edit buffer, and the general
// steps a steps-file line can name.
#pragma once

#include "core/zqerr.h"
#include "engines/zqbte.h"
#include "engines/zqscb.h"
#include "import/zqxmlTransformer.h"

#include <wx/hashmap.h>

struct _xmlDoc;
struct ebwh;
class zqxmlStream;

// Dumps the document into the file named by the step; never changes it.
class zqxmlTransformerDebugStep : public zqxmlTransformerStep {
 public:
  zqxmlTransformerDebugStep(const wxString &name, bool formatted)
      : zqxmlTransformerStep(name, false), formatted(formatted) {}
  int GetProgressContribution() override { return 0; }
  bool Load(zqxmlTransformer &) override { return true; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  bool IsFormatted() const { return formatted; }

 private:
  bool formatted;  // a tree is written indented
};

// Sees the document as an XML tree, changed in place.
class zqxmlTransformerTreeStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerTreeStep(const wxString &name) : zqxmlTransformerStep(name, false) {}
  int GetProgressContribution() override { return 1; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  virtual bool Apply(zqxmlPackage &package, _xmlDoc *tree, zqxmlTransformParamsProvider &provider,
                     zqxmlTransformParams *params) = 0;
};

// Reads the document from one stream and writes the result to another.
class zqxmlTransformerStreamStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerStreamStep(const wxString &name) : zqxmlTransformerStep(name, false) {}
  int GetProgressContribution() override { return 1; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  virtual bool Apply(zqxmlPackage &package, zqxmlStream &out, zqxmlStream &in,
                     zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) = 0;
  // Readies the step to run on a thread of its own beside the steps next to
  // it, each reading what the one before writes: whatever it needs of the
  // parameters and the settings it takes now, on the calling thread. False:
  // the step runs only as Apply, on the calling thread.
  virtual bool PrepareForWorker(zqxmlTransformParams *params);
  // The prepared step: from in to out, touching nothing that another step
  // or the calling thread uses meanwhile.
  virtual bool ApplyOnWorker(zqxmlStream &out, zqxmlStream &in);
  // Whether the step, run by Apply on the calling thread, may lead steps
  // on workers: it changes nothing that decides their parameters, and
  // touches nothing they use.
  virtual bool LeadsWorkers() const { return false; }
};

// Turns the document's bytes into new bytes.
class zqxmlTransformerCharBufferStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerCharBufferStep(const wxString &name)
      : zqxmlTransformerStep(name, false) {}
  int GetProgressContribution() override { return 1; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  virtual bool Apply(zqxmlPackage &package, wxCharBuffer &out, const wxCharBuffer &in,
                     zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) = 0;
};

// Writes coded text into a scratch edit buffer, which becomes the bytes.
class zqxmlTransformerEBWStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerEBWStep(const wxString &name) : zqxmlTransformerStep(name, false) {}
  int GetProgressContribution() override { return 1; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  virtual bool Apply(zqxmlPackage &package, ebwh *editBuffer, zqxmlStream &in,
                     zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) = 0;
};

// Runs a script of the resources folder on the destination file.
class zqxmlTransformerScriptStep : public zqxmlTransformerStep {
 public:
  zqxmlTransformerScriptStep(const wxString &name, bool inPlace)
      : zqxmlTransformerStep(name, inPlace) {}
  int GetProgressContribution() override { return 3; }
  bool Load(zqxmlTransformer &transformer) override;
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  const wxString &GetScriptName() const { return scriptName; }
  // What the script is run with: the destination file as both its input and
  // its output.
  static wxStringToStringHashMap GetScriptParams(zqxmlTransformParamsProvider &provider);

 private:
  wxString scriptName;
};

// A scrub table over the document's bytes.
class zqxmlTransformerScrubStep : public zqxmlTransformerStreamStep {
 public:
  explicit zqxmlTransformerScrubStep(const wxString &name);
  ~zqxmlTransformerScrubStep() override;
  int GetProgressContribution() override { return 3; }
  wxString LogMessageSupplement() override;
  bool Load(zqxmlTransformer &transformer) override;
  // Activates the engine from an open table (deactivating it first); whether
  // it is active.
  bool Load(zqios__s_stream *table);
  using zqxmlTransformerStreamStep::Apply;
  bool Apply(zqxmlPackage &package, zqxmlStream &out, zqxmlStream &in,
             zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) override;
  // Runs the engine, its initial state untouched.
  bool Apply(zqxmlStream &out, zqxmlStream &in);
  bool PrepareForWorker(zqxmlTransformParams *params) override;
  bool ApplyOnWorker(zqxmlStream &out, zqxmlStream &in) override;
  const zqscb__s_engine &GetEngine() const { return engine; }

 private:
  zqerr__s_report report;  // the engine's
  zqscb__s_engine engine;
  zqxmlTransformParams *workerParams = nullptr;
};

// A rule table and an input table ("rules.btb+input.sct").
class zqxmlTransformerTranslationStep : public zqxmlTransformerStreamStep {
 public:
  explicit zqxmlTransformerTranslationStep(const wxString &name);
  ~zqxmlTransformerTranslationStep() override;
  int GetProgressContribution() override { return 3; }
  bool Load(zqxmlTransformer &transformer) override;
  using zqxmlTransformerStreamStep::Apply;
  bool Apply(zqxmlPackage &package, zqxmlStream &out, zqxmlStream &in,
             zqxmlTransformParamsProvider &provider, zqxmlTransformParams *params) override;

 private:
  zqerr__s_report report;  // the engine's
  zqbte__s_engine engine;
  zqbte__s_state state;    // cleared at every apply
};

// Joins the text runs of marked XML; checks the tree it is given.
class zqxmlTransformerCombineRunsStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerCombineRunsStep(const wxString &namespaceUri)
      : zqxmlTransformerStep("combineruns", false), namespaceUri(namespaceUri) {}
  int GetProgressContribution() override { return 16; }
  bool Load(zqxmlTransformer &) override { return true; }
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;
  const wxString &GetNamespaceUri() const { return namespaceUri; }

 private:
  wxString namespaceUri;  // must be declared at the root; "" accepts any root
};
