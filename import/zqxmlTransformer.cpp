// The transformer: reading steps files, preparing and running the steps,
// the timing messages; the step base class, parameter sets and providers.
#include "import/zqxmlTransformer.h"

#include "core/zqbudget.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlTransformerSteps.h"
#include "import/zqxmlXSL.h"

#include <libxml/tree.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <new>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>
#include <cstdlib>
#include <cstring>

const char ZQXML_MARKED_NS[] = "urn:zindle:marked-xml";
const char ZQXML_MARKED_PREFIX[] = "zorml";
const char ZQXML_CODES_NS[] = "urn:zindle:codes";
const char ZQXML_CODES_PREFIX[] = "zor";
const char ZQXML_XSL_EXT_NS[] = "urn:zindle:xsl-extensions";

// ---- zqxmlTransformerStep ----

zqxmlTransformerStep::zqxmlTransformerStep(const wxString &name, bool inPlace)
    : reloadBeforeApply(false), inPlace(inPlace), next(nullptr), name(name) {}

zqxmlTransformerStep::~zqxmlTransformerStep() {}

wxString zqxmlTransformerStep::LogMessageSupplement() { return wxString(); }
int zqxmlTransformerStep::GetProgressContribution() { return 0; }
int zqxmlTransformerStep::GetProgressTally() { return GetProgressContribution(); }
wxString zqxmlTransformerStep::GetProgressText() { return name; }

bool zqxmlTransformerStep::TableFound(wxString &path) {
  if (path.empty()) return false;
  if (path.Find('/') == wxNOT_FOUND) {
    wchar_t found[ZQXML_PATH_MAX + 1] = L"";
    FILE *f = zqios_search_fopen_w(path.wc_str(), found, ZQXML_PATH_MAX + 1, L"rb",
                                   ZQIOS_BY_PREFIX);
    if (!f) {
      path.clear();
      return false;
    }
    fclose(f);
    path = found;
  }
  struct stat st;
  return stat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool zqxmlTransformerStep::HasFutureStep(const wxString &stepName, bool skipInPlace) const {
  for (const zqxmlTransformerStep *s = next; s; s = s->next) {
    if (skipInPlace && s->inPlace) continue;
    if (stepName.empty() || s->name.CmpNoCase(stepName) == 0) return true;
  }
  return false;
}

void zqxmlTransformerStep::AddAtEnd(zqxmlTransformerStep *step) {
  zqxmlTransformerStep *last = this;
  while (last->next) last = last->next;
  last->next = step;
}

// ---- zqxmlTransformParams ----

wxIMPLEMENT_DYNAMIC_CLASS(zqxmlTransformParams, wxObject);

zqxmlTransformParams::zqxmlTransformParams(bool computerBrailleInlineCodes,
                                           bool brailleInlineCodes)
    : computerBrailleInlineCodes(computerBrailleInlineCodes),
      brailleInlineCodes(brailleInlineCodes) {}

zqxmlTransformParams::~zqxmlTransformParams() { FreeNative(); }

int zqxmlTransformParams::GetInitialScrubState(const wxString &, zqios__s_stream *) { return 1; }
bool zqxmlTransformParams::AllowHlCodes(const wxString &) { return true; }

void zqxmlTransformParams::FreeNative() {
  for (char *text : native) free(text);
  native.clear();
}

wxString zqxmlTransformParams::XPathLiteral(const wxString &text) {
  // XPath has no escape inside a literal: a text holding an apostrophe is
  // quoted with double quotes, one holding both is joined with concat().
  bool apostrophe = text.Find('\'') != wxNOT_FOUND;
  bool quote = text.Find('"') != wxNOT_FOUND;
  if (!apostrophe) return "'" + text + "'";
  if (!quote) return "\"" + text + "\"";
  wxString result = "concat(";
  wxString piece;
  bool first = true;
  auto emit = [&](const wxString &literal) {
    if (!first) result += ", ";
    result += literal;
    first = false;
  };
  for (wxUniChar c : text) {
    if (c == '\'') {
      if (!piece.empty()) emit("'" + piece + "'");
      piece.clear();
      emit("\"'\"");
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) emit("'" + piece + "'");
  return result + ")";
}

void zqxmlTransformParams::AddParam(const wxString &name, bool value) {
  parameters[name] = value ? "'true'" : "'false'";
  FreeNative();
}

void zqxmlTransformParams::AddParam(const wxString &name, const wxString &value, bool quote) {
  parameters[name] = quote ? XPathLiteral(value) : value;
  FreeNative();
}

const char **zqxmlTransformParams::GetNativeParams() {
  if (parameters.empty()) return nullptr;
  if (native.empty()) {
    for (const auto &item : parameters) {
      native.push_back(strdup(item.first.utf8_str()));
      native.push_back(strdup(item.second.utf8_str()));
    }
    native.push_back(nullptr);
  }
  return const_cast<const char **>(native.data());
}

const char **zqxmlTransformParams::GetNativeParams(zqxmlTransformParams *params) {
  return params ? params->GetNativeParams() : nullptr;
}

char *zqxmlTransformParams::strdup(const char *text) { return text ? ::strdup(text) : nullptr; }

bool zqxmlTransformParams::LoadStyleMap(const wxString &name) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream source, rules;
  zqios_stream_create(&source, &report);
  zqios_stream_create(&rules, &report);
  if (!name.empty()) {
    wxString path = name;
    wchar_t found[ZQXML_PATH_MAX + 1];
    if (!zqxmlTransformerStep::TableFound(path) ||
        zqios_stream_activate_filename_search_w(&source, path.wc_str(), found,
                                                ZQXML_PATH_MAX + 1, ZQIOS_READ_BINARY,
                                                ZQIOS_NAME_THEN_PREFIX) != 0) {
      styleMap.Clear();
      return false;
    }
  } else {
    zqios_stream_activate_nul(&source, ZQIOS_READ_BINARY);
  }
  zqios_stream_activate_autobuf(&rules, ZQIOS_WRITE_BINARY, 4096, 4096);
  bool ok = styleMap.Load(&source, &rules);
  char *block = nullptr;
  size_t length = 0;
  if (zqios_stream_capture_buf(&rules, &block, 1, &length) == 0 && block)
    styleMapText = wxCharBuffer::CreateOwned(block, length);
  else
    styleMapText = wxCharBuffer();
  zqios_stream_destroy(&rules);
  zqios_stream_destroy(&source);
  return ok;
}

// ---- zqxmlTransformParamsProvider ----

bool zqxmlTransformParamsProvider::GetParams(zqxmlTransformerStep &,
                                             zqxmlTransformParams *&params) {
  params = defaultParams;
  return true;
}
bool zqxmlTransformParamsProvider::IsLoggingEnabled() { return false; }
void zqxmlTransformParamsProvider::Log(const wxString &, const wxString &) {}
void zqxmlTransformParamsProvider::Log(const wxString &, const wxString &, zqxmlDoc &) {}

// ---- zqxmlTransformer ----

zqxmlTransformer::zqxmlTransformer(const wxString &stepsFileName)
    : stepsFileName(stepsFileName),
      loaded(false),
      reloadWhenModified(false),
      stepsFileTime(INT64_MIN),
      steps(nullptr),
      stylesheetFailed(false),
      stepFailed(false) {}

zqxmlTransformer::~zqxmlTransformer() { FreeSteps(); }

bool zqxmlTransformer::ModifyTableForStep(zqxmlTransformerStep &, wxString &) { return false; }
void zqxmlTransformer::OnStepAdded(zqxmlTransformerStep &) {}
bool zqxmlTransformer::AddCustomStep(const wxString &) { return false; }
void zqxmlTransformer::OnApplyStart() {}
void zqxmlTransformer::OnApplyEnd() {}

void zqxmlTransformer::FreeSteps() {
  while (steps) {
    zqxmlTransformerStep *next = steps->next;
    delete steps;
    steps = next;
  }
}

int64_t zqxmlTransformer::GetStepsFileModificationTime() const {
  struct stat st;
  if (foundPath.empty() || stat(foundPath.fn_str(), &st) != 0) return INT64_MIN;
  // Nanoseconds: a file rewritten within the second of the last load is
  // still seen as newer.
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool zqxmlTransformer::NeedsLoad() const {
  if (!loaded) return true;
  return reloadWhenModified && !foundPath.empty() &&
         GetStepsFileModificationTime() > stepsFileTime;
}

void zqxmlTransformer::StripText(wxString &text) {
  text.Trim(false);
  text.Trim(true);
}

bool zqxmlTransformer::StripOneFlag(wxString &text, const wxString &flag, bool &set) {
  if (!text.StartsWith(flag)) return false;
  text.erase(0, flag.length());
  StripText(text);
  set = true;
  return true;
}

bool zqxmlTransformer::StripOneFlag(wxString &text, bool &optional, bool &custom, bool &debug,
                                    bool &format, bool &inPlace) {
  return StripOneFlag(text, "optional:", optional) || StripOneFlag(text, "custom:", custom) ||
         StripOneFlag(text, "debug:", debug) || StripOneFlag(text, "format:", format) ||
         StripOneFlag(text, "inplace:", inPlace);
}

wxString zqxmlTransformer::FormatLogMessage(const char *format, long ms, const wxString &name,
                                            const wxString &fileName) {
  wxCharBuffer n = name.utf8_str(), f = fileName.utf8_str();
  char text[1024];
  snprintf(text, sizeof text, format, int(ms / 1000), int(ms % 1000), n.data(), f.data());
  return wxString::FromUTF8(text);
}

wxString zqxmlTransformer::Log(zqxmlTransformParamsProvider &provider, const wxString &name,
                               wxStopWatch &watch, bool) {
  if (!provider.IsLoggingEnabled()) return wxString();
  wxString message = name.empty()
                         ? wxString("Starting load")
                         : FormatLogMessage("%03d.%03d to load step %s", watch.Time(), name, "");
  provider.Log(message, name);
  return message;
}

wxString zqxmlTransformer::Log(zqxmlTransformParamsProvider &provider, zqxmlPackage &package,
                               zqxmlDocImpl &doc, zqxmlTransformerStep *step, wxStopWatch &watch,
                               bool) {
  if (!provider.IsLoggingEnabled()) return wxString();
  wxString message, name;
  if (!step) {
    message = "Starting import";
    name = "start";
  } else {
    name = step->GetName();
    message = FormatLogMessage("%03d.%03d to complete step %s for file %s", watch.Time(), name,
                               package.GetPath()) +
              step->LogMessageSupplement();
  }
  zqxmlDoc handle(doc);
  provider.Log(message, name, handle);
  return message;
}

bool zqxmlTransformer::AddStep(zqxmlTransformerStep *step) {
  if (!step) return false;
  if (!step->Load(*this)) {
    delete step;
    return false;
  }
  if (steps) steps->AddAtEnd(step);
  else steps = step;
  OnStepAdded(*step);
  return true;
}

bool zqxmlTransformer::AddScrubStep(const wxString &name) {
  return AddStep(new zqxmlTransformerScrubStep(name));
}

bool zqxmlTransformer::AddTranslationStep(const wxString &name) {
  return AddStep(new zqxmlTransformerTranslationStep(name));
}

bool zqxmlTransformer::AddCombineRunsStep(const wxString &namespaceUri) {
  return AddStep(new zqxmlTransformerCombineRunsStep(namespaceUri));
}

bool zqxmlTransformer::AddXSLStep(const wxString &name) {
  return AddStep(new zqxmlTransformerXSLStep(name));
}

bool zqxmlTransformer::AddScriptStep(const wxString &name, bool inPlace) {
  zqxmlTransformerStep *step = new zqxmlTransformerScriptStep(name, inPlace);
  step->Load(*this);  // copies the name; never fails
  if (steps) steps->AddAtEnd(step);
  else steps = step;
  OnStepAdded(*step);
  return true;
}

bool zqxmlTransformer::AddDebugStep(const wxString &name, bool formatted) {
  zqxmlTransformerStep *step = new zqxmlTransformerDebugStep(name, formatted);
  if (steps) steps->AddAtEnd(step);
  else steps = step;
  OnStepAdded(*step);
  return true;
}

bool zqxmlTransformer::Load(zqxmlTransformParamsProvider &provider, bool *) {
  if (stepsFileName.empty()) return true;
  if (foundPath.empty()) foundPath = stepsFileName;
  if (!zqxmlTransformerStep::TableFound(foundPath)) {
    foundPath.clear();  // no steps file: the apply runs no steps
    return true;
  }
  wxStopWatch watch;
  FreeSteps();
  stepsFileTime = GetStepsFileModificationTime();
  zqios__s_stream *file =
      zqios_search_open_w(foundPath.wc_str(), nullptr, 0, ZQIOS_READ_TEXT, ZQIOS_BY_NAME);
  if (!file) return false;
  bool ok = true;
  char line[ZQXML_PATH_MAX + 1];
  while (zqios_fgl(line, sizeof line, file)) {
    wxString text(line, wxConvLibc);
    // A line the current encoding cannot read is still reported by name.
    if (text.empty() && line[0]) text = wxString(line, wxConvISO8859_1);
    StripText(text);
    if (text.empty() || text.StartsWith("| ")) continue;
    bool optional = false, custom = false, debug = false, format = false, inPlace = false;
    while (StripOneFlag(text, optional, custom, debug, format, inPlace)) {
    }
    StripText(text);
    watch.Start();
    bool built;
    if (debug) built = AddDebugStep(text, format);
    else if (custom) built = AddCustomStep(text);
    else if (text == "combineruns") built = AddCombineRunsStep(ZQXML_MARKED_NS);
    else if (zqxmlTransformerXSLStep::IsStylesheetFile(text))
      built = AddXSLStep(text) || AddScriptStep(text, inPlace);
    else built = AddScrubStep(text) || AddTranslationStep(text) || AddXSLStep(text) ||
                AddScriptStep(text, inPlace);
    if (!built && !optional) {
      wxLogError(_("Failed to load table %s"), wxString::FromUTF8(text.utf8_str()));
      ok = false;
    }
    watch.Pause();
    Log(provider, text, watch, built);
  }
  zqios_close(file);
  return ok;
}

int zqxmlTransformer::GetProgressTotal(zqxmlTransformParamsProvider &provider) {
  if (NeedsLoad()) loaded = Load(provider, &reloadWhenModified);
  int total = 0;
  for (zqxmlTransformerStep *s = steps; s; s = s->next) total += s->GetProgressContribution();
  return total;
}

bool zqxmlTransformer::ReloadWhereTableFileModifiedAtRuntime() {
  for (zqxmlTransformerStep *s = steps; s; s = s->next)
    if (s->reloadBeforeApply) s->Load(*this);
  return true;
}

bool zqxmlTransformer::PrepareForApply(zqxmlTransformParamsProvider &provider) {
  OnApplyStart();
  if (NeedsLoad()) {
    loaded = Load(provider, &reloadWhenModified);
    return loaded;
  }
  ReloadWhereTableFileModifiedAtRuntime();
  loaded = true;
  return true;
}

bool zqxmlTransformer::Apply(wxCharBuffer &out, zqxmlPackage &package, const wxString &partName,
                             zqxmlTransformParamsProvider &provider) {
  if (!PrepareForApply(provider) || !package.IsOk()) return false;
  zqxmlDocImpl doc(provider);
  package.GetPackageStyleMap().Load(package);
  if (package.IsZip()) {
    zqxmlPackageLoader loader(package);
    wxCharBuffer part = partName.mb_str(wxConvLibc);
    xmlDoc *tree = loader.Load(part.data() ? part.data() : "");
    if (!tree) return false;
    doc = tree;
  } else {
    wxInputStream *in = package.DocStream("");
    if (!in) return false;
    wxFileOffset length = in->GetLength();
    if (length < 0 || length > wxFileOffset(INT_MAX)) return false;
    // The whole file is held: it is the import's first expense.
    wxString name = wxFileName(package.GetPath()).GetFullName();
    if (!zqbudget_charge(length, name.utf8_str())) return false;
    wxCharBuffer bytes{size_t(length)};
    size_t got = 0;
    while (got < size_t(length)) {
      in->Read(bytes.data() + got, size_t(length) - got);
      if (in->LastRead() == 0) break;
      got += in->LastRead();
    }
    if (got < size_t(length)) return false;
    package.Decrypt(bytes);
    doc = bytes;
  }
  ApplySteps(package, doc, provider);
  out = doc.GetCharData();
  return true;
}

bool zqxmlTransformer::Apply(wxCharBuffer &out, const wxCharBuffer &in,
                             zqxmlTransformParamsProvider &provider) {
  if (!PrepareForApply(provider)) return false;
  zqxmlDocImpl doc(provider, in);
  zqxmlPackage package(wxString(), wxFile::read);
  ApplySteps(package, doc, provider);
  out = doc.GetCharData();
  return true;
}

bool zqxmlTransformer::ApplySteps(zqxmlPackage &package, zqxmlDocImpl &doc,
                                  zqxmlTransformParamsProvider &provider) {
  wxStopWatch watch;
  Log(provider, package, doc, nullptr, watch, true);
  bool ok = true;
  stylesheetFailed = false;
  stepFailed = false;
  failedStep.clear();
  // Steps run side by side only while nobody looks at them one by one (the
  // log and its copies of each step's output) and the output stays in memory.
  bool overlap = !provider.IsLoggingEnabled() && provider.destinationFileName.empty();
  for (zqxmlTransformerStep *step = steps; step;) {
    // An import past its budget goes no further.
    if (zqbudget_spent()) {
      if (ok) failedStep = step->GetName();
      ok = false;
      break;
    }
    zqxmlTransformerStep *resume = nullptr;
    if (overlap && doc.GetFileName().empty() &&
        ApplyOverlapped(package, doc, provider, step, &resume, ok)) {
      step = resume;
      continue;
    }
    package.SetProgressText(step->GetProgressText());
    watch.Start();
    zqxmlTransformParams *params = nullptr;
    bool stepOk = true;
    if (provider.GetParams(*step, params)) stepOk = step->Apply(package, doc, provider, params);
    if (!stepOk && ok) failedStep = step->GetName();
    if (!stepOk) ok = false;
    if (!stepOk && dynamic_cast<zqxmlTransformerXSLStep *>(step)) stylesheetFailed = true;
    watch.Pause();
    Log(provider, package, doc, step, watch, stepOk);
    package.TallyProgress(step->GetProgressTally());
    step = step->next;
  }
  stepFailed = !ok;
  OnApplyEnd();
  return ok;
}

bool zqxmlTransformer::ApplyOverlapped(zqxmlPackage &package, zqxmlDocImpl &doc,
                                       zqxmlTransformParamsProvider &provider,
                                       zqxmlTransformerStep *first, zqxmlTransformerStep **resume,
                                       bool &ok) {
  // The run: stream steps that can work on threads of their own, the ones
  // their parameters leave out included (they are skipped as ever).
  struct Stage {
    zqxmlTransformerStreamStep *step;
    bool active;
  };
  std::vector<Stage> run;
  size_t active = 0;
  // The first may be a step that stays on this thread and leads the rest.
  zqxmlTransformParams *headParams = nullptr;
  bool head = false;
  zqxmlTransformerStep *s = first;
  for (; s; s = s->next) {
    auto *stream = dynamic_cast<zqxmlTransformerStreamStep *>(s);
    if (!stream) break;
    zqxmlTransformParams *params = nullptr;
    bool applied = provider.GetParams(*s, params);
    if (applied && !stream->PrepareForWorker(params)) {
      if (s != first || !stream->LeadsWorkers()) break;
      head = true;
      headParams = params;
    }
    run.push_back({stream, applied});
    active += applied ? 1 : 0;
  }
  if (active < 2) return false;

  // Each step reads what the one before writes, through a pipe; the first
  // reads the document, the last writes memory as a step alone would.
  std::vector<std::unique_ptr<zqxmlPipe>> pipes;
  std::vector<std::unique_ptr<zqxmlStream>> ins, outs;
  std::vector<size_t> order;  // the run's active stages
  for (size_t i = 0; i < run.size(); ++i)
    if (run[i].active) order.push_back(i);
  ins.emplace_back(new zqxmlStream(doc));
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    pipes.emplace_back(new zqxmlPipe);
    outs.emplace_back(new zqxmlStream(*pipes.back(), true));
    ins.emplace_back(new zqxmlStream(*pipes.back(), false));
  }
  outs.emplace_back(new zqxmlStream(doc, *run[order.back()].step, provider.destinationFileName));
  std::vector<char> results(order.size(), 0);
  // A step out of memory on a thread of its own fails there: an exception
  // leaving a thread would end the process, not the import.
  std::atomic<int> starved{-1};
  auto work = [&](size_t k) {
    zqxmlStream &out = *outs[k];
    zqxmlTransformerStreamStep *step = run[order[k]].step;
    bool done = false;
    try {
      done = out.GetStream()->active &&
             (head && k == 0 ? step->Apply(package, out, *ins[k], provider, headParams)
                             : step->ApplyOnWorker(out, *ins[k]));
    } catch (const std::bad_alloc &) {
      int none = -1;
      starved.compare_exchange_strong(none, int(k));
    }
    results[k] = done && !out.Failed();
    try {
      if (k < pipes.size()) pipes[k]->Finish();
    } catch (const std::bad_alloc &) {
      results[k] = 0;
      int none = -1;
      starved.compare_exchange_strong(none, int(k));
    }
  };
  // This thread takes the leading step, or else the last one.
  size_t here = head ? 0 : order.size() - 1;
  std::vector<std::thread> threads;
  std::vector<size_t> later;  // no thread to be had: here, after the leading step
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == here) continue;
    try {
      threads.emplace_back(work, k);
    } catch (const std::system_error &) {
      // Before this thread's own step, what the step reads is already coming.
      if (k < here) work(k);
      else later.push_back(k);
    }
  }
  work(here);
  for (size_t k : later) work(k);
  for (std::thread &t : threads) t.join();
  if (starved >= 0) {
    const wxString &name = run[order[size_t(starved.load())]].step->GetName();
    zqbudget_exhaust(name.utf8_str());
    if (ok) failedStep = name;
    ok = false;
    *resume = nullptr;
    return true;
  }

  // Progress and failures step by step, as one step at a time gives them: a
  // failed step leaves the document as the step before it made it, and the
  // steps after it run again on that, one at a time.
  wxStopWatch watch;
  size_t done = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    zqxmlTransformerStreamStep *step = run[i].step;
    package.SetProgressText(step->GetProgressText());
    bool stepOk = true;
    if (run[i].active) {
      stepOk = results[done] != 0;
      if (!stepOk) {
        if (done > 0) doc = pipes[done - 1]->Bytes();
        if (ok) failedStep = step->GetName();
        ok = false;
        Log(provider, package, doc, step, watch, stepOk);
        package.TallyProgress(step->GetProgressTally());
        *resume = step->GetNext();
        return true;
      }
      ++done;
    }
    Log(provider, package, doc, step, watch, stepOk);
    package.TallyProgress(step->GetProgressTally());
  }
  wxCharBuffer bytes = outs.back()->Close();
  doc = bytes;
  *resume = s;
  return true;
}

bool zqxmlTransformer::Scrub(zqxmlStream &table, zqxmlStream &out, zqxmlStream &in) {
  zqxmlTransformerScrubStep step(wxString{});
  if (!step.Load(table.GetStream())) return false;
  return step.Apply(out, in);
}
