// The step families and the general step kinds.
#include "import/zqxmlTransformerSteps.h"

#include "core/zqebw.h"
#include "core/zqios.h"
#include "framework/zqwxAppleScript.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlRunCombiner.h"

#include <libxml/tree.h>

#include <cstring>

// ---- Families ----

bool zqxmlTransformerTreeStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                     zqxmlTransformParamsProvider &provider,
                                     zqxmlTransformParams *params) {
  // Passing the pointer also picks the overload: with doc itself as the argument this method would
  // call itself again instead of the step's tree version.
  _xmlDoc *tree = doc;
  return Apply(package, tree, provider, params);
}

bool zqxmlTransformerStreamStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                       zqxmlTransformParamsProvider &provider,
                                       zqxmlTransformParams *params) {
  zqxmlStream in(doc);
  zqxmlStream out(doc, *this, provider.destinationFileName);
  // A destination that did not open, or output that was refused, is a
  // failed step: the document must not point at a missing or cut file.
  if (!out.GetStream()->active) return false;
  // Both answers count, since a step may return true although its output was refused. The document
  // is assigned only further down, so a failure here leaves it as it was.
  if (!Apply(package, out, in, provider, params) || out.Failed()) return false;
  if (out.WritesToFile()) {
    // The file has to be finished before the document gives up its bytes; if that fails, the
    // document still holds its earlier content.
    if (!out.FinishFile()) return false;
    // The content is the destination file now; later input streams read it.
    doc = wxCharBuffer();
    doc.SetFileName(out.GetName());
  } else {
    wxCharBuffer bytes = out.Close();
    doc = bytes;
  }
  return true;
}

// A step that overrides this to return true must override ApplyOnWorker as well, because the
// default below only reports failure.
bool zqxmlTransformerStreamStep::PrepareForWorker(zqxmlTransformParams *) { return false; }
bool zqxmlTransformerStreamStep::ApplyOnWorker(zqxmlStream &, zqxmlStream &) { return false; }

bool zqxmlTransformerCharBufferStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                           zqxmlTransformParamsProvider &provider,
                                           zqxmlTransformParams *params) {
  wxCharBuffer in = doc.GetCharData();
  wxCharBuffer out;
  // The step fills a separate buffer, so a failed step leaves doc unchanged.
  if (!Apply(package, out, in, provider, params)) return false;
  doc = out;
  return true;
}

bool zqxmlTransformerEBWStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                    zqxmlTransformParamsProvider &provider,
                                    zqxmlTransformParams *params) {
  zqxmlStream in(doc.GetCharData());
  zqxmlEBW scratch;
  ebwh *eb = scratch.GetHandle();
  if (!eb) return false;  // no temporary paged file
  // The edit buffer keeps its own error state, so it is asked even when the step reports success.
  if (!Apply(package, eb, in, provider, params) || ebwerr(eb) != 0) return false;
  // The reported length sizes the copy and also bounds the loop; a negative length counts as zero
  // and gives an empty document.
  int64_t length = ebwgel(eb);
  wxCharBuffer bytes(size_t(length > 0 ? length : 0));
  size_t n = 0;
  // The text ends at the zero byte, which is also what the scratch buffer
  // answers at its end.
  for (int c = ebwmca(eb, 0); c != 0 && int64_t(n) < length; c = ebwmcr(eb))
    bytes.data()[n++] = char(c);
  // Cuts the buffer to the bytes really copied. With a length of 5 and a zero byte at offset 3,
  // the loop stops at n = 3 and three bytes remain.
  bytes.shrink(n);
  doc = bytes;
  return true;
}

// ---- Debug step ----

bool zqxmlTransformerDebugStep::Apply(zqxmlPackage &, zqxmlDocImpl &doc,
                                      zqxmlTransformParamsProvider &, zqxmlTransformParams *) {
  wxCharBuffer path = name.mb_str(wxConvLibc);
  // The result of the write is the result of the step, so a dump that cannot be written counts as
  // a failed step.
  return doc.WriteToFile(path.data() ? path.data() : "", formatted);
}

// ---- Script step ----

bool zqxmlTransformerScriptStep::Load(zqxmlTransformer &) {
  // Nothing is looked up here, so any name loads; whether the script can run shows only in Apply.
  scriptName = name;
  return true;
}

bool zqxmlTransformerScriptStep::Apply(zqxmlPackage &, zqxmlDocImpl &,
                                       zqxmlTransformParamsProvider &provider,
                                       zqxmlTransformParams *) {
  // The document in memory is neither read nor updated; the script is given only the destination
  // file's name.
  return zqwxAppleScript::ExecuteBundledScript(scriptName, GetScriptParams(provider), -1);
}

wxStringToStringHashMap zqxmlTransformerScriptStep::GetScriptParams(
    zqxmlTransformParamsProvider &provider) {
  wxStringToStringHashMap params;
  params["inputname"] = provider.destinationFileName;
  params["outputname"] = provider.destinationFileName;
  return params;
}

// ---- Scrub step ----

zqxmlTransformerScrubStep::zqxmlTransformerScrubStep(const wxString &name)
    : zqxmlTransformerStreamStep(name) {
  // The report is set up first because the engine is given its address.
  zqerr_report_create(&report);
  zqscb_engine_create(&engine, &report);
}

zqxmlTransformerScrubStep::~zqxmlTransformerScrubStep() { zqscb_engine_destroy(&engine); }

wxString zqxmlTransformerScrubStep::LogMessageSupplement() {
  // With an initial state of 0 and a current state of 3 this gives " (states 0/3)".
  return wxString::Format(" (states %d/%d)", engine.initial_state, engine.state);
}

bool zqxmlTransformerScrubStep::Load(zqios__s_stream *table) {
  // A null table therefore leaves the engine inactive and the answer is false. The table is not
  // closed here; that stays with the caller.
  if (engine.active) zqscb_engine_deactivate(&engine);
  if (table) zqscb_engine_activate(&engine, table);
  return engine.active != 0;
}

bool zqxmlTransformerScrubStep::Load(zqxmlTransformer &) {
  // Deactivating before the search means that a reload which fails leaves no old table in use.
  if (engine.active) zqscb_engine_deactivate(&engine);
  wxString path = name;
  // The search rewrites the local copy; name keeps its text from the steps file, so a later load
  // searches again.
  if (!TableFound(path)) return false;
  zqios__s_stream *table =
      zqios_search_open_w(path.wc_str(), nullptr, 0, ZQIOS_READ_TEXT, ZQIOS_NAME_THEN_PREFIX);
  if (!table) return false;
  zqscb_engine_activate(&engine, table);
  zqios_close(table);
  // Success is read from the engine, which was inactive before the activation, so an active engine
  // means this table was accepted.
  return engine.active != 0;
}

bool zqxmlTransformerScrubStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                      zqxmlTransformParamsProvider &,
                                      zqxmlTransformParams *params) {
  // Without parameters no initial state is set here and the engine keeps the one it has.
  if (params && engine.active)
    zqscb_engine_set_initial_state(&engine, params->GetInitialScrubState(name, in.GetStream()));
  return Apply(out, in);
}

bool zqxmlTransformerScrubStep::Apply(zqxmlStream &out, zqxmlStream &in) {
  // The engine answers 0 for success. Both the ordinary and the worker path end here, after any
  // initial state has been set.
  return zqscb_engine_process(&engine, out.GetStream(), in.GetStream()) == 0;
}

// The engine is the step's own; the initial state is asked of the
// parameters, which look at the input alone.
bool zqxmlTransformerScrubStep::PrepareForWorker(zqxmlTransformParams *params) {
  // Only the pointer is kept, so the parameters must outlive the worker's run. Null is accepted
  // and means that no initial state is set.
  workerParams = params;
  return true;
}

bool zqxmlTransformerScrubStep::ApplyOnWorker(zqxmlStream &out, zqxmlStream &in) {
  // This runs on the worker's thread, because the input stream to be examined is available only
  // here. An override of GetInitialScrubState must therefore not touch anything other threads are
  // using.
  if (workerParams && engine.active)
    zqscb_engine_set_initial_state(&engine, workerParams->GetInitialScrubState(name, in.GetStream()));
  return Apply(out, in);
}

// ---- Translation step ----

static_assert(sizeof(zqbte__s_state) == 200, "the translator's state area is 200 bytes");

zqxmlTransformerTranslationStep::zqxmlTransformerTranslationStep(const wxString &name)
    : zqxmlTransformerStreamStep(name) {
  zqerr_report_create(&report);
  zqbte_engine_create(&engine, &report);
  memset(&state, 0, sizeof state);
}

zqxmlTransformerTranslationStep::~zqxmlTransformerTranslationStep() {
  zqbte_engine_destroy(&engine);
}

// Both tables must be found and opened before the engine is activated; every earlier exit leaves
// it inactive.
bool zqxmlTransformerTranslationStep::Load(zqxmlTransformer &) {
  if (engine.active) zqbte_engine_deactivate(&engine);
  // The first plus sign divides the name: in "rules.btb+input.sct" it is at 9, so Left(9) gives
  // "rules.btb" and Mid(10) gives "input.sct". A later plus sign would belong to the input table's
  // name.
  int plus = name.Find('+');
  if (plus == wxNOT_FOUND) return false;
  wxString rules = name.Left(plus), input = name.Mid(plus + 1);
  if (!TableFound(rules) || !TableFound(input)) return false;
  zqios__s_stream *r =
      zqios_search_open_w(rules.wc_str(), nullptr, 0, ZQIOS_READ_BINARY, ZQIOS_NAME_THEN_PREFIX);
  zqios__s_stream *i =
      zqios_search_open_w(input.wc_str(), nullptr, 0, ZQIOS_READ_TEXT, ZQIOS_NAME_THEN_PREFIX);
  if (r && i)
    zqbte_engine_activate(&engine, -1, -1, nullptr, nullptr, nullptr, nullptr, r, i, 0);
  // Each stream is closed on its own, since one may have opened when the other did not.
  if (r) zqios_close(r);
  if (i) zqios_close(i);
  return engine.active != 0;
}

// PrepareForWorker is not overridden for this step, so it runs only on the calling thread.
bool zqxmlTransformerTranslationStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                            zqxmlTransformParamsProvider &,
                                            zqxmlTransformParams *) {
  if (!engine.active) return false;
  memset(&state, 0, sizeof state);  // every apply translates afresh
  return zqbte_engine_process(&engine, in.GetStream(), out.GetStream(), &state) == 0;
}

// ---- Run combining ----

bool zqxmlTransformerCombineRunsStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                            zqxmlTransformParamsProvider &,
                                            zqxmlTransformParams *params) {
  // The style map and the inline code flags come from the parameters, so the step cannot run
  // without them.
  if (!params) return false;
  xmlDoc *tree = doc;
  xmlNode *root = tree ? xmlDocGetRootElement(tree) : nullptr;
  if (!root) return false;
  // The search starts at the root and goes by URI, so the prefix does not matter, but a namespace
  // declared only further down is not found and the step fails.
  if (!namespaceUri.empty() &&
      !xmlSearchNsByHref(tree, root, (const xmlChar *)(const char *)namespaceUri.utf8_str()))
    return false;
  // The namespace found belongs to the tree and must not be freed here; null stands for an empty
  // URI.
  xmlNs *ns = namespaceUri.empty()
                  ? nullptr
                  : xmlSearchNsByHref(tree, root, (const xmlChar *)(const char *)namespaceUri.utf8_str());
  zqxmlRunCombiner combiner(package, params->GetStyleMap(), ns, *params);
  return combiner.Apply(root);
}
