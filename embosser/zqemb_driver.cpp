// The driver table, its lookup, the setup-sequence template string and the
// debug capture file.
#include "embosser/zqemb_driver.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver_bmp.h"
#include "embosser/zqemb_driver_ebt.h"
#include "embosser/zqemb_driver_braillo.h"
#include "embosser/zqemb_driver_elekul.h"
#include "embosser/zqemb_driver_enabling.h"
#include "embosser/zqemb_driver_gemini.h"
#include "embosser/zqemb_driver_index.h"
#include "embosser/zqemb_driver_openers.h"
#include "embosser/zqemb_driver_tiger.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_settings.h"

namespace {

// A record with the generic slots; each family then replaces its own.
constexpr Emb_Driver__struct generic(const char *name) {
  return {name,
          Emb_Generic_OnJobOpening,
          Emb_Generic_OnJobOpened,
          Emb_Generic_OnJobClosing,
          nullptr,
          Emb_Generic_OrderPage,
          Emb_Generic_OpenCopy,
          Emb_Generic_OpenPage,
          Emb_Generic_SendLine,
          nullptr,
          Emb_Generic_ClosePage,
          Emb_Generic_CloseCopy,
          Emb_Generic_PassStart,
          Emb_Generic_PassEnd,
          Emb_Generic_FormValidateSettings,
          nullptr,
          nullptr,
          0,
          nullptr,
          nullptr};
}

const char kGenericName[] = "Emb_GenericEmbosserDriver";
const char kTigerName[] = "Emb_TigerEmbosserDriver";

// The Tiger family draws its pages; what it does not replace is generic.
constexpr Emb_Driver__struct tiger() {
  Emb_Driver__struct d = generic(kTigerName);
  d.OnJobOpening = Emb_Tiger_OnJobOpening;
  d.OnJobOpened = Emb_Tiger_OnJobOpened;
  d.OnJobClosed = Emb_Tiger_OnJobClosed;
  d.OpenPage = Emb_Tiger_OpenPage;
  d.SendLine = Emb_Tiger_SendLine;
  d.SendInterlinePrint = Emb_Tiger_SendInterlinePrint;
  d.ClosePage = Emb_Tiger_ClosePage;
  d.SendImage = Emb_Tiger_SendImage;
  d.SendLabel = Emb_Tiger_SendLabel;
  d.UseDC = 1;
  return d;
}

// The families that differ from the generic one only at the start of a job
// (and ThielAdvanced at its end).
constexpr Emb_Driver__struct opener(const char *name, Emb_JobSlot_fn opened,
                                    Emb_JobSlot_fn closing = Emb_Generic_OnJobClosing) {
  Emb_Driver__struct d = generic(name);
  d.OnJobOpened = opened;
  d.OnJobClosing = closing;
  return d;
}

// The families that print ink above the braille: a page is collected and
// written when it closes.
#define EMB_INK_FAMILY(fn, family)                      \
  constexpr Emb_Driver__struct fn(const char *name) {   \
    Emb_Driver__struct d = generic(name);               \
    d.OnJobOpening = Emb_##family##_OnJobOpening;       \
    d.OnJobOpened = Emb_##family##_OnJobOpened;         \
    d.OnJobClosing = Emb_##family##_OnJobClosing;       \
    d.OnJobClosed = Emb_##family##_OnJobClosed;         \
    d.OrderPage = Emb_##family##_OrderPage;             \
    d.OpenPage = Emb_##family##_OpenPage;               \
    d.SendLine = Emb_##family##_SendLine;               \
    d.SendInterlinePrint = Emb_##family##_SendInterlinePrint; \
    d.ClosePage = Emb_##family##_ClosePage;             \
    return d;                                           \
  }
EMB_INK_FAMILY(bmp, BMP)
EMB_INK_FAMILY(dotnprint, DotnPrint)
#undef EMB_INK_FAMILY

// The Elekul family draws pages into sheets and sends them all at the end.
// The closed slot frees the sheets of a job that ended before its last pass.
constexpr Emb_Driver__struct elekul() {
  Emb_Driver__struct d = generic("Emb_ElekulEmbosserDriver");
  d.OnJobOpened = Emb_Elekul_OnJobOpened;
  d.OnJobClosing = Emb_Elekul_OnJobClosing;
  d.OnJobClosed = Emb_Elekul_OnJobClosed;
  d.OpenCopy = Emb_Elekul_OpenCopy;
  d.OpenPage = Emb_Elekul_OpenPage;
  d.SendLine = Emb_Elekul_SendLine;
  d.ClosePage = Emb_Elekul_ClosePage;
  d.CloseCopy = Emb_Elekul_CloseCopy;
  return d;
}

constexpr Emb_Driver__struct enabling() {
  Emb_Driver__struct d = generic("Emb_EnablingEmbosserDriver");
  d.OnJobOpened = Emb_Enable_OnJobOpened;
  d.FormValidateSettings = Emb_Enable_FormValidateSettings;
  d.SendImage = Emb_Enable_SendImage;
  return d;
}

constexpr Emb_Driver__struct index_family() {
  Emb_Driver__struct d = generic("Emb_IndexEmbosserDriver");
  d.OnJobOpening = Emb_Index_OnJobOpening;
  d.OnJobOpened = Emb_Index_OnJobOpened;
  d.OnJobClosed = Emb_Index_OnJobClosed;
  d.OpenPage = Emb_Index_OpenPage;
  d.SendLine = Emb_Index_SendLine;
  d.SendInterlinePrint = Emb_Index_SendInterlinePrint;
  d.ClosePage = Emb_Index_ClosePage;
  d.SendImage = Emb_Index_SendImage;
  return d;
}

// Besides its own slots the Braillo record frees its picture when a job is
// closed before its last pass ended.
constexpr Emb_Driver__struct braillo() {
  Emb_Driver__struct d = generic("Emb_BrailloEmbosserDriver");
  d.OnJobOpening = Emb_Braillo_OnJobOpening;
  d.OnJobOpened = Emb_Braillo_OnJobOpened;
  d.OnJobClosing = Emb_Braillo_OnJobClosing;
  d.OnJobClosed = Emb_Braillo_OnJobClosed;
  d.OrderPage = Emb_Braillo_OrderPage;
  d.OpenCopy = Emb_Braillo_OpenCopy;
  d.OpenPage = Emb_Braillo_OpenPage;
  d.SendLine = Emb_Braillo_SendLine;
  d.ClosePage = Emb_Braillo_ClosePage;
  d.CloseCopy = Emb_Braillo_CloseCopy;
  return d;
}

constexpr Emb_Driver__struct gemini() {
  Emb_Driver__struct d = generic("Emb_Gemini_EmbosserDriver");
  d.OnJobOpening = Emb_Gemini_OnJobOpening;
  d.OnJobOpened = Emb_Gemini_OnJobOpened;
  d.OnJobClosing = Emb_Gemini_OnJobClosing;
  d.OnJobClosed = Emb_Gemini_OnJobClosed;
  d.OrderPage = Emb_Gemini_OrderPage;
  d.OpenPage = Emb_Gemini_OpenPage;
  d.SendLine = Emb_Gemini_SendLine;
  d.SendInterlinePrint = Emb_Gemini_SendInterlinePrint;
  d.ClosePage = Emb_Gemini_ClosePage;
  d.CloseCopy = Emb_Gemini_CloseCopy;
  d.PassEnd = Emb_Gemini_PassEnd;
  return d;
}

// The Velloc typewriter: its own frames on the direct device, lines handed
// to the registered connection otherwise.
constexpr Emb_Driver__struct typewriter() {
  Emb_Driver__struct d = generic("Emb_Typewriter_EmbosserDriver");
  d.OnJobOpened = Emb_Typewriter_OnJobOpened;
  d.OpenPage = Emb_Typewriter_OpenPage;
  d.SendLine = Emb_Typewriter_SendLine;
  d.ClosePage = Emb_Typewriter_ClosePage;
  d.PreSend = Emb_Typewriter_PreSend;
  d.PostSend = Emb_Typewriter_PostSend;
  return d;
}

}  // namespace

// The sixteen families.
const Emb_Driver__struct emb_driver_table[EMB_DRIVER_COUNT] = {
    generic(kGenericName),
    enabling(),
    index_family(),
    opener("Emb_ThielEmbosserDriver", Emb_Thiel_OnJobOpened),
    opener("Emb_ThielAdvancedEmbosserDriver", Emb_ThielAdvanced_OnJobOpened,
           Emb_ThielAdvanced_OnJobClosing),
    opener("Emb_OhtsukiEmbosserDriver", Emb_Ohtsuki_OnJobOpened),
    opener("Emb_VersapointEmbosserDriver", Emb_VP_OnJobOpened),
    generic("Emb_PumaEmbosserDriver"),
    tiger(),
    dotnprint("Emb_DotnPrint_EmbosserDriver"),
    braillo(),
    bmp("Emb_BMP_EmbosserDriver"),
    gemini(),
    elekul(),
    opener("Emb_MountbattenEmbosserDriver", Emb_Mountbatten_OnJobOpened),
    typewriter(),
};

const Emb_Driver__struct *find_driver_map(const Emb_Configuration__struct *c) {
  const Emb_Model__struct *m = Emb_Configuration_Model(c);
  if (!m) return nullptr;
  const char *name = m->Driver;
  if (strcmp(name, kTigerName) == 0 && c->defaults.TigerLegacyMode) name = kGenericName;
  for (const Emb_Driver__struct &d : emb_driver_table) {
    if (strcmp(d.name, name) == 0) return &d;
  }
  return nullptr;
}

bool Emb_Driver_Known(const char *name) {
  if (!name) return false;
  for (const Emb_Driver__struct &d : emb_driver_table)
    if (strcmp(d.name, name) == 0) return true;
  return false;
}

int Emb_Driver_Get_UseDC(const Emb_Configuration__struct *c) {
  const Emb_Driver__struct *d = find_driver_map(c);
  return d && d->UseDC ? 1 : 0;
}

Emb_FormValidateSettings_fn Emb_Driver_Get_FormValidateSettings(const Emb_Configuration__struct *c) {
  const Emb_Driver__struct *d = find_driver_map(c);
  return d ? d->FormValidateSettings : nullptr;
}

namespace {
const Emb_Driver__struct *job_driver(const Emb_Job__struct *job) {
  return job ? find_driver_map(job->configuration) : nullptr;
}
bool in_ink_prepass(const Emb_Job__struct *job) {
  return job->passNumber <= Emb_Job_GetInkPrePassCount(const_cast<Emb_Job__struct *>(job));
}
}  // namespace

#define EMB_SLOT_BY_CONFIG(type, slot)                                   \
  type Emb_Driver_Get_##slot(const Emb_Configuration__struct *c) {      \
    const Emb_Driver__struct *d = find_driver_map(c);                   \
    return d ? d->slot : nullptr;                                        \
  }
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, OnJobOpening)
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, OnJobOpened)
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, OnJobClosing)
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, OnJobClosed)
EMB_SLOT_BY_CONFIG(Emb_OrderPage_fn, OrderPage)
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, PassStart)
EMB_SLOT_BY_CONFIG(Emb_JobSlot_fn, PassEnd)
#undef EMB_SLOT_BY_CONFIG

Emb_SendImage_fn Emb_Driver_Get_SendImage(const Emb_Job__struct *job) {
  const Emb_Driver__struct *d = job_driver(job);
  return d ? d->SendImage : nullptr;
}
Emb_SendLabel_fn Emb_Driver_Get_SendLabel(const Emb_Job__struct *job) {
  const Emb_Driver__struct *d = job_driver(job);
  return d ? d->SendLabel : nullptr;
}

#define EMB_SLOT_BY_JOB(type, slot, ink)                        \
  type Emb_Driver_Get_##slot(const Emb_Job__struct *job) {      \
    const Emb_Driver__struct *d = job_driver(job);              \
    if (d && in_ink_prepass(job)) return ink;                   \
    return d ? d->slot : nullptr;                               \
  }
EMB_SLOT_BY_JOB(Emb_JobSlot_fn, OpenCopy, Emb_InkPrePass_OpenCopy)
EMB_SLOT_BY_JOB(Emb_OpenPage_fn, OpenPage, Emb_InkPrePass_OpenPage)
EMB_SLOT_BY_JOB(Emb_SendLine_fn, SendLine, Emb_InkPrePass_SendLine)
EMB_SLOT_BY_JOB(Emb_SendInterlinePrint_fn, SendInterlinePrint, Emb_InkPrePass_SendInterlinePrint)
EMB_SLOT_BY_JOB(Emb_JobSlot_fn, ClosePage, Emb_InkPrePass_ClosePage)
EMB_SLOT_BY_JOB(Emb_JobSlot_fn, CloseCopy, Emb_InkPrePass_CloseCopy)
EMB_SLOT_BY_JOB(Emb_PortHook_fn, PreSend, nullptr)
EMB_SLOT_BY_JOB(Emb_PortHook_fn, PostSend, nullptr)
#undef EMB_SLOT_BY_JOB

// The ink pre-pass draws nothing of its own here: the ink pages are the
// RizuRedi RA printer's, and the braille passes follow on the embosser.
int Emb_InkPrePass_OnJobOpening(Emb_Job__struct *) { return 0; }
int Emb_InkPrePass_OnJobClosed(Emb_Job__struct *) { return 0; }
int Emb_InkPrePass_OpenCopy(Emb_Job__struct *) { return 0; }
int Emb_InkPrePass_CloseCopy(Emb_Job__struct *) { return 0; }
int Emb_InkPrePass_OpenPage(Emb_Job__struct *, int) { return 0; }
int Emb_InkPrePass_SendLine(Emb_Job__struct *, const char *, int, int, int) { return 0; }
int Emb_InkPrePass_SendInterlinePrint(Emb_Job__struct *, const wchar_t *, int, int, int) {
  return 0;
}
int Emb_InkPrePass_ClosePage(Emb_Job__struct *) { return 0; }

FILE *Emb_DebugCaptureFile(const char *tag, const char *extension, char *path, size_t size) {
  char folder[1024];
  if (!Emb_DebugCapturePath(tag, folder, sizeof folder) || !folder[0]) return nullptr;
  if (!wxFileName::DirExists(wxString(folder, wxConvLibc))) return nullptr;
  std::string base(folder);
  if (base.back() != '/') base += '/';
  const std::string ext = extension ? extension : "";
  for (int n = 1; n <= 9999; n++) {
    char name[16];
    snprintf(name, sizeof name, "dbg%04d", n);
    const std::string candidate = base + name + "." + ext;
    // Created here or not at all: an existing file (or a link planted in a
    // shared capture folder) is never opened for writing.
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    FILE *f = fdopen(fd, "wb");
    if (!f) {
      close(fd);
      unlink(candidate.c_str());
      return nullptr;
    }
    if (path && size > 0) strcpx(path, (base + name + ".brf").c_str(), size);
    return f;
  }
  return nullptr;
}

int Emb_Util_Adjust_MarginBoost(int edge, int margin, int &boost) {
  const int total = margin + boost;
  if (margin + boost < edge) boost = edge - margin;
  return total;
}

embJobString &embJobString::operator=(const char *text) {
  wxString::operator=(text ? wxString(text, wxConvLibc) : wxString());
  return *this;
}

void embJobString::Replace(const char *key, int value, int minimum, int maximum) {
  if (maximum < minimum || !key) return;
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  wxString::Replace(wxString(key, wxConvLibc), wxString::Format("%d", value), true);
}

void embJobString::Replace(const char *key, const char *text, bool all) {
  if (!key) return;
  wxString::Replace(wxString(key, wxConvLibc), text ? wxString(text, wxConvLibc) : wxString(),
                    all);
}
