// The back-translator's base: its engine and tables, the checkpoint, the
// worker thread and its monitored reads, the completion on the main thread,
// and the document's current screen translator.
#include "docdata/zorBackTranslator.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/log.h>
#include <wx/window.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqios_ebw.h"
#include "core/zqtxt.h"
#include "docdata/zorDocTables.h"
#include "docdata/zorTollip.h"
#include "docdata/zorTranslate.h"
#include "docdata/zorTranslateStyles.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTDraw.h"

const char ZOR_BACKTRANS_ERROR[] = "Back-Translation Error";

std::atomic<int> zorBackTranslator::liveCount{0};

namespace {

enum { kNameSize = 255, kInputNameMax = 250 };

bool DebuggerAttached() {
  FILE *status = std::fopen("/proc/self/status", "r");
  if (!status) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
  std::fclose(status);
  return tracer != 0;
}

// Where the completion events go: the task window, whose events reach the
// application's event table; the application itself once that is gone.
wxEvtHandler *CompletionTarget() {
  wxAppConsole *app = wxAppConsole::GetInstance();
  if (!app) return nullptr;
  if (auto *program = dynamic_cast<zqwxXVTApp *>(app))
    if (program->m_taskWin) return program->m_taskWin;
  return app;
}

constexpr uint64_t kHashStart = 14695981039346656037ull;

uint64_t Hash(uint64_t h, const void *bytes, size_t n) {
  const auto *p = static_cast<const unsigned char *>(bytes);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The last checkpoint of each document's screen translators, so that the
// next one starts from it instead of from the start of the text. It holds
// the hash of the text before it: any change there drops it.
struct SavedCheckpoint {
  std::string tables;  // rule and input tables and the start codes it was made with
  long offset;
  zqbte__s_state state;
  uint64_t hash;
};
std::mutex gSavedLock;
std::map<const void *, SavedCheckpoint> &Saved() {
  static std::map<const void *, SavedCheckpoint> saved;
  return saved;
}

}  // namespace

// ---- Locking ----

zorBackTranslator::TextLock::TextLock(const zorBackTranslator &t)
    : m_Locker(wxThread::IsMain() ? nullptr : t.m_Document) {}

// A translator told to stop (its line is stale, or its document closed)
// touches the document no more: it neither reads it nor waits for its lock.
int zorBackTranslator::CharAt(long offset) const {
  if (!m_Document || !m_Document->m_EditBuffer || offset < 0 || m_Abandoned.load()) return -1;
  TextLock lock(*this);
  if (offset >= ebwgel(m_Document->m_EditBuffer)) return -1;
  unsigned char byte = 0;
  if (ebwget(m_Document->m_EditBuffer, offset, &byte, 1) != 0) return -1;
  return byte;
}

long zorBackTranslator::TextEnd() const {
  if (!m_Document || !m_Document->m_EditBuffer || m_Abandoned.load()) return 0;
  TextLock lock(*this);
  return static_cast<long>(ebwgel(m_Document->m_EditBuffer));
}

// The strings handed to the engine are copies: the main thread may change
// the style lists as soon as the lock is let go.
zqc_style zorBackTranslator::LockedStyle(const char *data, const char *name, int kind, char **found) {
  auto *t = reinterpret_cast<zorBackTranslator *>(const_cast<char *>(data));
  zqc_style none{nullptr, nullptr, nullptr, nullptr};
  if (found) *found = nullptr;
  if (!t || !t->m_Document || !name) return none;
  std::string key(name);
  for (char &c : key) c = static_cast<char>(chlwc(static_cast<unsigned char>(c)) & 0xFF);
  auto it = t->m_Styles.find(key);
  if (it == t->m_Styles.end()) {
    if (t->m_Abandoned.load()) return none;
    StyleCopy copy;
    {
      TextLock lock(*t);
      zqc_style s = lookup_style_name(reinterpret_cast<const char *>(t->m_Document), name, 2, nullptr);
      copy.known = s.name != nullptr;
      if (s.name) copy.name = s.name;
      copy.hasStart = s.start != nullptr;
      copy.hasEnd = s.end != nullptr;
      if (s.start) copy.start = s.start;
      if (s.end) copy.end = s.end;
    }
    it = t->m_Styles.emplace(key, std::move(copy)).first;
  }
  StyleCopy &c = it->second;
  if (!c.known) return none;
  zqc_style s{c.name.c_str(), c.hasStart ? c.start.c_str() : nullptr, c.hasEnd ? c.end.c_str() : nullptr, nullptr};
  s.selected = kind == 0 ? s.start : kind == 1 ? s.end : nullptr;
  if (found) *found = &c.name[0];
  return s;
}

char zorBackTranslator::LockedTable(void *data, const char *designator, char *btb, int btbSize, char *sct,
                                    int sctSize) {
  auto *t = static_cast<zorBackTranslator *>(data);
  if (!t || !t->m_Document || btbSize <= 0 || sctSize <= 0 || t->m_Abandoned.load()) return 0;
  TextLock lock(*t);
  return static_cast<char>(zorTollipGetBTBSCT(t->m_Document, designator, btb, static_cast<unsigned long>(btbSize),
                                               sct, static_cast<unsigned long>(sctSize)));
}

// ---- Construction ----

zorBackTranslator::zorBackTranslator(zorCriticalSection &section, zorWindSpecs *document, doeh *model,
                                     ThreadModel threadModel)
    : m_Locator{-1, -1, -1, -1},
      m_Debugging(DebuggerAttached()),
      m_Document(document),
      m_Model(model ? model : document ? document->m_Editor : nullptr),
      m_ThreadModel(threadModel),
      m_Row(-1),
      m_CheckpointOffset(0),
      m_Section(&section),
      m_ValidUpTo(0),
      m_Abandoned(false),
      m_Braille(document && document->m_Kind == ZOR_WDT_BRAILLE),
      m_TablesLoaded(false),
      m_WorkerStarted(false),
      m_CompletionQueued(false) {
  ++liveCount;
  m_Output[0] = '\0';
  m_LastResult[0] = '\0';
  zqerr_report_create(&m_Report);
  zqios_stream_create(&m_StreamIn, &m_Report);
  zqios_stream_create(&m_StreamOut, &m_Report);
  zqbte_engine_create(&m_Engine, &m_Report);
  zqbte_state_reset(&m_InitialState);
  m_CheckpointState = m_InitialState;
  // A screen translator loads its tables on its worker: the main thread's
  // share of an update stays small.
  if (threadModel == kCallerThread) Prepare();
}

void zorBackTranslator::Prepare() {
  if (m_Prepared) return;
  m_Prepared = true;
  m_InitialState = Init(m_Document);
  m_CheckpointOffset = 0;
  m_CheckpointState = m_InitialState;
  m_CheckpointHash = kHashStart;
  m_CheckpointHashKnown = true;
  if (m_ThreadModel == kWorkerThread && m_TablesLoaded) AdoptSavedCheckpoint();
}

void zorBackTranslator::AdoptSavedCheckpoint() {
  SavedCheckpoint saved;
  {
    std::lock_guard<std::mutex> lock(gSavedLock);
    auto it = Saved().find(m_Document);
    if (it == Saved().end() || it->second.tables != m_TablesKey) return;
    saved = it->second;
  }
  // The text before it must be as it was.
  uint64_t h = kHashStart;
  char block[65536];
  if (m_Abandoned.load()) return;
  for (long at = 0; at < saved.offset;) {
    size_t n = static_cast<size_t>(saved.offset - at) < sizeof block ? static_cast<size_t>(saved.offset - at)
                                                                     : sizeof block;
    {
      TextLock lock(*this);
      if (saved.offset > ebwgel(m_Document->m_EditBuffer) || ebwget(m_Document->m_EditBuffer, at, block, n) != 0)
        return;
    }
    h = Hash(h, block, n);
    at += static_cast<long>(n);
    if (m_Abandoned.load()) return;
  }
  if (h != saved.hash) return;
  m_CheckpointOffset = saved.offset;
  m_CheckpointState = saved.state;
  m_CheckpointHash = saved.hash;
  m_CheckpointHashKnown = true;
}

void zorBackTranslator::SaveCheckpoint() {
  if (m_ThreadModel != kWorkerThread || !m_TablesLoaded || !m_CheckpointHashKnown || m_CheckpointOffset <= 0 ||
      m_Abandoned.load())
    return;
  std::lock_guard<std::mutex> lock(gSavedLock);
  Saved()[m_Document] = SavedCheckpoint{m_TablesKey, m_CheckpointOffset, m_CheckpointState, m_CheckpointHash};
}

zorBackTranslator::~zorBackTranslator() {
  // The worker may still be between its event and its end.
  WaitForWorkerEnd();
  zqbte_engine_destroy(&m_Engine);
  zqios_stream_destroy(&m_StreamIn);
  zqios_stream_destroy(&m_StreamOut);
  --liveCount;
}

zqbte__s_state zorBackTranslator::Init(const zorWindSpecs *document) {
  zqbte__s_state state;
  zqbte_state_reset(&state);
  m_Output[0] = '\0';
  if (!document) return state;
  zqc_style initial = LockedStyle(reinterpret_cast<const char *>(this), "initial", 0, nullptr);
  m_InitialCodes = initial.start ? initial.start : "";
  char rules[ZOR_TABLE_NAME_SIZE], input[ZOR_TABLE_NAME_SIZE];
  if (m_Abandoned.load()) return state;
  {
    TextLock lock(*this);
    strcpx(rules, zorGetBTBTable(document), sizeof rules);
    strcpx(input, zorGetSCTTable(document), sizeof input);
  }
  m_TablesKey = std::string(rules) + '\n' + input + '\n' + m_InitialCodes;
  if (LoadTables(rules, input) != 0 || !m_Engine.active) return state;
  m_TablesLoaded = true;
  if (zqios_stream_activate_buf(&m_StreamIn, 0, &m_InitialCodes[0], m_InitialCodes.size()) != 0 ||
      zqios_stream_activate_nul(&m_StreamOut, 2) != 0 || Translate(state, 0, nullptr) != 0) {
    DeactivateStreams();
    zqbte_state_reset(&state);
  }
  return state;
}

int zorBackTranslator::LoadTables(const char *ruleTable, const char *inputTable) {
  if (!ruleTable || !*ruleTable) return 0;
  char rules[kNameSize + 1], input[kNameSize + 1];
  zorSetupBTBFullName(rules, ruleTable, kNameSize);
  std::snprintf(input, sizeof input, "%.*s.SCT", static_cast<int>(kInputNameMax), inputTable ? inputTable : "");
  if (m_Engine.active) zqbte_engine_deactivate(&m_Engine);
  return zor_engine_activate_tablename(&m_Engine, 0, 3, LockedStyle, reinterpret_cast<const char *>(this),
                                       LockedTable, this, 0, 0, rules, input, 0);
}

// ---- Translation ----

void zorBackTranslator::DeactivateStreams() {
  zqios_stream_destroy(&m_StreamIn);
  zqios_stream_destroy(&m_StreamOut);
}

int zorBackTranslator::Translate(zqbte__s_state &state, long end, long *produced) {
  if (produced) *produced = 0;
  // A failure of an earlier run must not fail this one.
  zqerr_report_create(&m_Report);
  int rc = ZQBTE_E_INACTIVE;
  if (m_Engine.active) {
    // Nothing of an earlier run, cut short or not, may carry into this one.
    for (zqbte__s_engine *e = &m_Engine; e; e = e->next) {
      e->inject = 0;
      e->deferred = -2;
    }
    rc = zqbte_engine_process(&m_Engine, &m_StreamIn, &m_StreamOut, &state);
    if (rc == 0 && m_Debugging) {
      wxString out = DebugOutputStream(m_StreamOut, false);
      if (!out.empty()) {
        wxString in = DebugInputStream(m_StreamIn);
        (void)in;
      }
    }
  }
  if (rc == 0) MoveCheckpoint(end, state);
  if (m_StreamIn.active) zqios_stream_deactivate(&m_StreamIn, nullptr);
  uint64_t written = 0;
  if (m_StreamOut.active) zqios_stream_deactivate(&m_StreamOut, &written);
  if (produced) *produced = static_cast<long>(written);
  return rc;
}

void zorBackTranslator::MoveCheckpoint(long end, const zqbte__s_state &state) {
  if (end <= m_CheckpointOffset) return;
  // A run cut short by abandoning never reached end: its state is not the
  // state there.
  if (m_Abandoned.load()) return;
  if (m_ThreadModel != kCallerThread) {
    long caret = 0;
    {
      TextLock lock(*this);
      caret = m_Model ? static_cast<long>(m_Model->cursor.offset) : 0;
    }
    if (end >= caret) return;
  }
  // The hash follows when this run read exactly the text from the old
  // checkpoint to end.
  m_CheckpointHashKnown = m_RunHashKnown && m_RunFrom == m_CheckpointOffset && m_RunFrom + m_RunBytes == end;
  m_CheckpointHash = m_RunHash;
  m_CheckpointOffset = end;
  m_CheckpointState = state;
}

zqbte__s_state zorBackTranslator::StateAt(long offset) {
  if (offset < m_CheckpointOffset) {
    m_CheckpointOffset = 0;
    m_CheckpointState = m_InitialState;
    m_CheckpointHash = kHashStart;
    m_CheckpointHashKnown = true;
  }
  zqbte__s_state state = m_CheckpointState;
  if (m_CheckpointOffset < offset) {
    if (ActivateStreamIn(m_CheckpointOffset, offset) != 0 || zqios_stream_activate_nul(&m_StreamOut, 2) != 0 ||
        Translate(state, offset, nullptr) != 0) {
      DeactivateStreams();
      state = m_InitialState;
    }
  }
  return state;
}

int zorBackTranslator::ActivateStreamIn(long from, long to) {
  if (!m_Document || !m_Document->m_EditBuffer || m_Abandoned.load()) return -1;
  m_AheadAt = m_AheadLength = 0;
  m_RunFrom = from;
  m_RunBytes = 0;
  m_RunHashKnown = m_CheckpointHashKnown && from == m_CheckpointOffset;
  m_RunHash = m_CheckpointHash;
  TextLock lock(*this);
  return zqios_stream_activate_ebw_monitored(&m_StreamIn, 1, m_Document->m_EditBuffer, from, to > from ? to : from,
                                             zqios_ebwread_monitored, this);
}

int zorBackTranslator::zqios_ebwread_monitored(void *buffer, zqerr__s_report *report, size_t count, size_t *got,
                                               void *record) {
  auto *r = static_cast<zqios__s_ebwrec *>(record);
  auto *t = static_cast<zorBackTranslator *>(r->context);
  if (got) *got = 0;
  if (t->m_Abandoned.load()) return 0;
  if (t->m_AheadAt == t->m_AheadLength) {
    // The engine asks byte by byte: the text comes in blocks, one lock for
    // each, or the worker would take the lock (and the main thread wait)
    // for every byte.
    TextLock lock(*t);
    int64_t end = r->scope_end == ZQIOS_TO_END ? ebwgel(r->edit_buffer) : r->scope_end;
    if (t->m_ValidUpTo.load() < end) t->m_Abandoned = true;
    if (t->m_Abandoned.load()) return 0;
    size_t n = 0;
    int rc = zqios_ebwread(t->m_Ahead, report, sizeof t->m_Ahead, &n, record);
    if (rc != 0) return rc;
    t->m_AheadAt = 0;
    t->m_AheadLength = n;
    t->m_TextBytesRead += static_cast<int64_t>(n);
  }
  size_t n = t->m_AheadLength - t->m_AheadAt;
  if (n > count) n = count;
  std::memcpy(buffer, t->m_Ahead + t->m_AheadAt, n);
  t->m_AheadAt += n;
  t->m_RunHash = Hash(t->m_RunHash, buffer, n);
  t->m_RunBytes += static_cast<int64_t>(n);
  if (got) *got = n;
  return 0;
}

// ---- The worker ----

int zorBackTranslator::StartWorkerThread(bool) {
  m_ValidUpTo = TextEnd();
  if (CreateThread(0) != 0) return wxTHREAD_NO_RESOURCE;
  wxThread *thread = GetThread();
  if (!thread) return wxTHREAD_NO_RESOURCE;
  wxThreadError rc = wxTHREAD_NO_ERROR;
  {
    wxLogNull quiet;
    rc = thread->Create();
    if (rc == wxTHREAD_NO_ERROR)
      if (wxThread *slow = GetThread()) slow->SetPriority(ZOR_BT_WORKER_PRIORITY);
  }
  if (rc != wxTHREAD_NO_ERROR) {
    delete thread;  // never run: its end clears our pointer
    return rc;
  }
  m_WorkerStarted = true;
  rc = thread->Run();
  if (rc != wxTHREAD_NO_ERROR) {
    m_WorkerStarted = false;
    delete thread;
  }
  return rc;
}

wxThread::ExitCode zorBackTranslator::Entry() {
  {
    // wx names a thread only from inside it.
    wxLogNull quiet;
    wxThread::SetNameForCurrent("zorBackTranslator Thread");
  }
  Prepare();
  // The abandoned flag is left as it is: a translator abandoned before its
  // thread got going must not deliver.
  if (!GetLine()) strcpx(m_Output, ZOR_BACKTRANS_ERROR, sizeof m_Output);
  bool fresh = true;
  if (std::strcmp(m_Output, m_LastResult) != 0) CopyWhole(m_LastResult, m_Output, sizeof m_LastResult);
  else fresh = m_Output[0] == '\0';
  if (fresh && !m_Abandoned.load()) m_ValidUpTo = TextEnd();
  DeactivateStreams();
  SaveCheckpoint();
  QueueCompletion(fresh && !m_Abandoned.load());
  // Nothing of this translator is touched after the event is queued: the
  // main thread may delete it from here on (it waits for our end).
  return 0;
}

bool zorBackTranslator::QueueCompletion(bool delivered) {
  wxEvtHandler *target = CompletionTarget();
  if (!target) return false;
  m_CompletionQueued = true;
  auto *event = new wxThreadEvent(wxEVT_THREAD, 0);
  event->SetInt(delivered ? 1 : 0);
  event->SetPayload<zorBackTranslator *>(this);
  target->QueueEvent(event);
  return true;
}

void zorBackTranslator::CompleteWithoutWorker() {
  if (m_ThreadModel == kWorkerThread && !m_WorkerStarted && !m_CompletionQueued) QueueCompletion(false);
}

void zorBackTranslator::HandleEvent(wxThreadEvent &event) {
  zorBackTranslator *t = nullptr;
  if (event.GetPayload<zorBackTranslator *>()) t = event.GetPayload<zorBackTranslator *>();
  if (!t) return;
  if (t->m_Document) {
    zorMainThreadEventContext context(t->m_Document->m_MainWindow);
    t->CompleteAsynchronousBackTrans(event.GetInt() != 0);
  }
  delete t;
}

void zorBackTranslator::CompleteAsynchronousBackTrans(bool delivered) {
  zorWindSpecs::CompleteBackTrans(m_Document, this);
  zorWindSpecs *d = m_Document;
  // Runs after the worker's last write, so the flag reads safely here; a
  // translator abandoned at any time never shows its line.
  if (!d || !delivered || m_Abandoned.load()) return;
  char line[sizeof d->m_TranslatedLine];
  CopyWhole(line, m_LastResult, sizeof line);
  if (std::strcmp(line, d->m_TranslatedLine) == 0) return;
  std::memcpy(d->m_TranslatedLine, line, sizeof line);
  if (d->m_TranslatedLineWindow) xvt_dwin_invalidate_rect(d->m_TranslatedLineWindow, nullptr);
}

// ---- Synchronous use and control ----

bool zorBackTranslator::Generate(char *text, size_t size) {
  if (!GetLine()) strcpx(m_Output, ZOR_BACKTRANS_ERROR, sizeof m_Output);
  if (!text || size == 0) return false;
  std::string cut(size, '\0');
  CopyWhole(&cut[0], m_Output, size);
  if (std::strcmp(cut.c_str(), text) == 0) return false;
  std::memcpy(text, cut.c_str(), std::strlen(cut.c_str()) + 1);
  return true;
}

void zorBackTranslator::Abandon() {
  m_Abandoned = true;
  m_ValidUpTo = 0;
}

void zorBackTranslator::Invalidate(long offset) {
  int64_t now = m_ValidUpTo.load();
  while (offset < now && !m_ValidUpTo.compare_exchange_weak(now, offset)) {
  }
}

// ---- Text helpers ----

int zorBackTranslator::VemsiLength(unsigned ch) {
  char byte = 0;
  int n = 0;
  while (chdids(ch, n, &byte) && n < 4) ++n;
  return n + 1;
}

int zorBackTranslator::ConvertToVemsi(char *out, unsigned ch) {
  int n = 0;
  while (chdids(ch, n, out + n) && n < 4) ++n;
  return n + 1;
}

void zorBackTranslator::StripExtraSpaceInOutput(const char *text, long &length) {
  if (length > 0 && text[length - 1] == ' ') --length;
}

void zorBackTranslator::CopyWhole(char *out, const char *text, size_t size) {
  if (!out || size == 0) return;
  const auto *p = reinterpret_cast<const unsigned char *>(text ? text : "");
  size_t n = 0;
  while (p[n]) {
    size_t step = (_vemsi[p[n]].flags & ZQCHI_LEAD) && p[n + 1] ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memmove(out, p, n);
  out[n] = '\0';
}

namespace {

wxString Shown(const char *bytes, size_t length) {
  std::string s(bytes, length);
  for (char &c : s) {
    if (c == 0x1C) c = '[';
    else if (c == 0x1F) c = ']';
  }
  return wxString(s.c_str(), wxConvLibc);
}

}  // namespace

wxString zorBackTranslator::DebugOutputStream(zqios__s_stream &stream, bool dropTrailingBlank) {
  char *block = nullptr;
  size_t length = 0;
  if (zqios_stream_capture_buf(&stream, &block, 1, &length) != 0 || !block) return wxString();
  if (dropTrailingBlank && length > 0 && block[length - 1] == ' ') --length;
  wxString text = Shown(block, length);
  std::free(block);
  return text;
}

wxString zorBackTranslator::DebugInputStream(zqios__s_stream &stream) {
  if (zqios_stream_rewind(&stream, 1) != 0) return wxString();
  zqios__s_stream copy;
  zqios_stream_create(&copy, nullptr);
  if (zqios_stream_activate_autobuf(&copy, 2, 4096, 4096) != 0) return wxString();
  char step[4096];
  while (size_t n = zqios_stream_read(step, 1, sizeof step, &stream)) zqios_stream_write(step, 1, n, &copy);
  char *block = nullptr;
  size_t length = 0;
  wxString text;
  if (zqios_stream_capture_buf(&copy, &block, 1, &length) == 0 && block) text = Shown(block, length);
  std::free(block);
  zqios_stream_destroy(&copy);
  return text;
}

// ---- The document's current screen translator ----

zorBackTranslator *zorGetBackTranslator(zorWindSpecs *d) {
  if (!d) return nullptr;
  ++d->m_BackTranslationCount;
  if (auto *current = static_cast<zorBackTranslator *>(d->m_BackTranslator)) current->Abandon();
  zorBackTranslator *t = nullptr;
  if (d->m_CodesView)
    t = new zorCodedViewBackTranslator(d->m_Section, d, nullptr, zorBackTranslator::kWorkerThread);
  else
    t = new zorFormattedViewBackTranslator(d->m_Section, d, nullptr, zorBackTranslator::kWorkerThread);
  d->m_BackTranslator = t;
  return t;
}

void zorResetBackTranslator(zorWindSpecs *d) {
  if (!d || !d->m_BackTranslator) return;
  static_cast<zorBackTranslator *>(d->m_BackTranslator)->Abandon();
  d->m_BackTranslator = nullptr;
}

void zorBackTranslateCaretLine(zorWindSpecs *d, int force) {
  if (!d || !d->m_Editor) return;
  zorBackTranslator *t = zorGetBackTranslator(d);
  t->GoTo(d->m_Editor->cursor, force != 0);
  // Without an application to queue on, nothing else would complete it.
  if (!t->WorkerStarted() && !t->m_CompletionQueued) {
    t->CompleteAsynchronousBackTrans(false);
    delete t;
  }
}
