// Job output primitives: every byte a driver family sends goes through here,
// under the job's copy and side rules.
#include "embosser/zqemb_job.h"

#include <wx/string.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_model.h"

// The job's named escape sequences: upper-case name (with its angle
// brackets) to the text sent in its place.
class embStoredEscapeSequences : public std::map<std::string, std::string> {};

namespace {

// Dot patterns of North American Braille ASCII, space (32) to underscore (95);
// dot n is bit n - 1.
constexpr unsigned char dots(const char *d) {
  unsigned char bits = 0;
  for (; *d; d++) bits |= static_cast<unsigned char>(1u << (*d - '1'));
  return bits;
}
const unsigned char ZQEMB_USASCII_HEX[64] = {
    dots(""),      dots("2346"),  dots("5"),     dots("3456"),  dots("1246"),  dots("146"),
    dots("12346"), dots("3"),     dots("12356"), dots("23456"), dots("16"),    dots("346"),
    dots("6"),     dots("36"),    dots("46"),    dots("34"),    dots("356"),   dots("2"),
    dots("23"),    dots("25"),    dots("256"),   dots("26"),    dots("235"),   dots("2356"),
    dots("236"),   dots("35"),    dots("156"),   dots("56"),    dots("126"),   dots("123456"),
    dots("345"),   dots("1456"),  dots("4"),     dots("1"),     dots("12"),    dots("14"),
    dots("145"),   dots("15"),    dots("124"),   dots("1245"),  dots("125"),   dots("24"),
    dots("245"),   dots("13"),    dots("123"),   dots("134"),   dots("1345"),  dots("135"),
    dots("1234"),  dots("12345"), dots("1235"),  dots("234"),   dots("2345"),  dots("136"),
    dots("1236"),  dots("2456"),  dots("1346"),  dots("13456"), dots("1356"),  dots("246"),
    dots("1256"),  dots("12456"), dots("45"),    dots("456"),
};

bool starts(const char *text, const char *prefix) {
  return strncasecmp(text, prefix, strlen(prefix)) == 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The key of a stored sequence for a text: up to and including its first
// '>', in upper case.
std::string escape_key(const char *text) {
  const char *end = strchr(text, '>');
  std::string key(text, end ? static_cast<size_t>(end - text + 1) : strlen(text));
  for (char &c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return key;
}

// One fixed tag after '<': its byte and the length of the tag text through
// its '>'; 0 when it is none of them. With stored, "#d" is known too.
size_t fixed_tag(const char *t, unsigned char *out, bool with_decimal_tag) {
  static const struct { const char *tag; unsigned char byte; } kNamed[] = {
      {"esc>", 0x1B}, {"lf>", 0x0A}, {"cr>", 0x0D}, {"ff>", 0x0C}};
  for (const auto &n : kNamed) {
    if (starts(t, n.tag)) {
      *out = n.byte;
      return strlen(n.tag);
    }
  }
  if (starts(t, "ctrl-")) {
    unsigned char c = static_cast<unsigned char>(t[5]);
    if (c >= 64 && c <= 126 && t[6] == '>') {
      *out = static_cast<unsigned char>(c < 96 ? c - 64 : c - 96);
      return 7;
    }
    return 0;
  }
  if (with_decimal_tag && starts(t, "#d")) {
    if (isdigit(static_cast<unsigned char>(t[2])) && isdigit(static_cast<unsigned char>(t[3])) &&
        isdigit(static_cast<unsigned char>(t[4])) && t[5] == '>') {
      *out = static_cast<unsigned char>(((t[2] - '0') * 100 + (t[3] - '0') * 10 + (t[4] - '0')) % 256);
      return 6;
    }
    return 0;
  }
  const char *close = strchr(t, '>');
  if (close && get_char(out, t)) return static_cast<size_t>(close - t + 1);
  if (starts(t, "lt>")) { *out = '<'; return 3; }
  if (starts(t, "gt>")) { *out = '>'; return 3; }
  return 0;
}

bool convert(Emb_Job__struct *job, const char *text, std::string &out) {
  out.clear();
  for (const char *p = text; *p;) {
    if (*p != '<') {
      out += *p++;
      continue;
    }
    const char *t = p + 1;
    if (!strchr(t, '>')) return false;  // a '<' that is never closed
    if (job && job->storedEscapes) {
      auto it = job->storedEscapes->find(escape_key(p));
      if (it != job->storedEscapes->end()) {
        out += it->second;
        p = strchr(p, '>') + 1;
        continue;
      }
    }
    unsigned char byte = 0;
    size_t n = fixed_tag(t, &byte, true);
    if (n == 0) return false;
    out += static_cast<char>(byte);
    p = t + n;
  }
  return true;
}

const Emb_Model__struct *job_model(const Emb_Job__struct *job) {
  return job && job->configuration ? job->configuration->model : nullptr;
}

int write_byte(Emb_Job__struct *job, unsigned char byte, int force) {
  return Emb_Job_Write(job, &byte, 1, force);
}

}  // namespace

int Emb_Job_Write(Emb_Job__struct *job, const void *bytes, int length, int force) {
  if (!job || !bytes || length <= 0) return 0;
  if (!force && (job->copyIndex >= job->copiesToSend || job->suppressOutput)) return 0;
  const auto *b = static_cast<const unsigned char *>(bytes);
  int rc = job->sink ? job->sink(job, job->sinkData, b, length) : 0;
  if (rc == 0 && job->sink) job->bytesQueued += length;
  // The capture holds exactly what the port was given.
  if (rc == 0 && job->capture) fwrite(b, 1, static_cast<size_t>(length), job->capture);
  return rc;
}

int Emb_Job_Write_EOL(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  if (sisic(c->CodePageTableFile, "pumavi")) return write_byte(job, 0x81, 0);
  const bool cr_only = c->defaults.CrMac, lf_only = c->defaults.LfUnix;
  // Both switches on is what the setup's "CR and LF" choice stores: it means
  // both bytes, not neither.
  if (cr_only && lf_only) return Emb_Job_Write(job, "\r\n", 2, 0);
  int rc = 0;
  if (!lf_only) rc = write_byte(job, '\r', 0);
  if (rc == 0 && !cr_only) rc = write_byte(job, '\n', 0);
  return rc;
}

int Emb_Job_Write_EOP(Emb_Job__struct *job) {
  assert(job && job->configuration);
  int rc = 0;
  if (job->linesOnPage <= 0) {
    // A page without lines still has to move the paper on.
    rc = Emb_Job_Write(job, "  ", 2, 0);
    if (rc == 0) rc = Emb_Job_Write_EOL(job);
    if (rc) return rc;
  }
  const unsigned char *map = job->codePage;
  switch (job->configuration->defaults.EndofPage) {
    case 2: case 4: return 0;
    case 3: return write_byte(job, map ? map[11] : 11, 0);
    case 5: return write_byte(job, 0x83, 0);
    case 6: return write_byte(job, 0x12, 0);
    default: return write_byte(job, map ? map[12] : 12, 0);
  }
}

bool get_char(unsigned char *out, const char *t) {
  assert(out && t);
  if (t[0] == '0' && t[1] >= '0' && t[1] <= '7' && t[2] >= '0' && t[2] <= '7' && t[3] >= '0' &&
      t[3] <= '7') {
    *out = static_cast<unsigned char>(((t[1] - '0') * 64 + (t[2] - '0') * 8 + (t[3] - '0')) % 256);
    return true;
  }
  const char *p = nullptr;
  int base = 10;
  if (t[0] == 'x' || t[0] == 'X') p = t + 1, base = 16;
  else if (t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) p = t + 2, base = 16;
  else p = t;
  long value = 0;
  int digits = 0;
  for (; *p != '>'; p++, digits++) {
    int d = base == 16 ? hex_digit(*p) : (isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : -1);
    if (d < 0) return false;
    value = value * base + d;
    if (value > 255) return false;
  }
  if (digits == 0) return false;
  *out = static_cast<unsigned char>(value);
  return true;
}

// The error of a user escape text that cannot be converted, in words: the
// job would otherwise end empty with nothing said.
static void invalid_text(Emb_Job__struct *job, const char *text) {
  Emb_Job_SetErrorReason(job, "zqemb_jobout", __LINE__, EINVAL,
                         "the embosser configuration's codes \"%.100s\" hold a <...> code that is not known "
                         "or not closed; mend them in the embosser setup",
                         text);
}

bool Convert_user_escapes(Emb_Job__struct *job, char *out, const char *text) {
  if (!out || !text) return false;
  std::string bytes;
  if (!convert(job, text, bytes)) {
    invalid_text(job, text);
    return false;
  }
  memcpy(out, bytes.c_str(), bytes.size() + 1);
  return true;
}

int count_user_escape(const char *text) {
  if (!text) return 0;
  int n = 0;
  for (const char *p = text; *p; n++) {
    if (*p != '<') {
      p++;
      continue;
    }
    unsigned char byte = 0;
    size_t len = fixed_tag(p + 1, &byte, false);
    if (len == 0) return 0;
    p += 1 + len;
  }
  return n;
}

int Emb_JobWriteSequence(Emb_Job__struct *job, const char *text, int force) {
  if (!text) return -1;
  std::string bytes;
  if (!convert(job, text, bytes)) {
    invalid_text(job, text);
    return -1;
  }
  // The bytes end at the first zero, as the text would in a C buffer.
  return Emb_Job_Write(job, bytes.c_str(), static_cast<int>(strlen(bytes.c_str())), force);
}

int Emb_Job_RetrieveEscapeSequence(Emb_Job__struct *job, const char *text, std::wstring *result) {
  if (result) result->clear();
  if (!job || !text || !job->storedEscapes) return -1;
  auto it = job->storedEscapes->find(escape_key(text));
  if (it == job->storedEscapes->end()) return -1;
  // One wide character per stored byte: the codes go back out unchanged.
  if (result)
    for (unsigned char b : it->second) result->push_back(static_cast<wchar_t>(b));
  return 0;
}

int Emb_Job_StoreEscapeSequence(Emb_Job__struct *job, const char *name, const char *text) {
  if (!job || !name || !text) return -1;
  if (!job->storedEscapes) job->storedEscapes = new (std::nothrow) embStoredEscapeSequences;
  if (!job->storedEscapes) return -1;
  std::string key(name);
  for (char &c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return job->storedEscapes->emplace(key, text).second ? 0 : -1;
}

void Emb_Job_FreeEscapeSequences(Emb_Job__struct *job) {
  if (!job) return;
  delete job->storedEscapes;
  job->storedEscapes = nullptr;
}

int Emb_Job_StartCodes(Emb_Job__struct *job, int write, const char *name, const char *format, ...) {
  if (!job || !job->configuration || !format) return -1;
  char codes[400];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(codes, sizeof codes, format, args);
  va_end(args);
  if (n < 0) return -1;
  if (n >= static_cast<int>(sizeof codes)) n = sizeof codes - 1;
  const Emb_Configuration__struct *c = job->configuration;
  if (c->UseCustomSetup && name && sisic(c->CustomSetupStart, name)) {
    // A family may name one code twice, or store its codes again later in
    // the job: the first text stays, and that is no failure.
    if (Emb_Job_RetrieveEscapeSequence(job, name, nullptr) == 0) return 0;
    return Emb_Job_StoreEscapeSequence(job, name, std::string(codes, n).c_str());
  }
  return write ? Emb_Job_Write(job, codes, n, 0) : 0;
}

extern "C" Emb_Form_Paper__struct *zqemb_get_right_form(Emb_Job__struct *job) {
  const Emb_Model__struct *m = job_model(job);
  if (!m) return nullptr;
  char name[sizeof job->formName + 1];
  memcpy(name, job->formName, sizeof job->formName);
  name[sizeof job->formName] = '\0';
  return zqemb_model_find_form(m, name, true);
}

int zqemb_graphics_command(Emb_Job__struct *job, int kind) {
  assert(job && job->configuration);
  if (kind == job->graphicsMode) return 0;
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Model__struct *m = c->model;
  int rc = 0;
  if (m && (m->Index16Graphics || m->Index20Graphics)) {
    if (kind >= 2 && job->graphicsMode <= 1) {
      if (!job->graphicsHeaderKind) {
        const char setup = kind == 8 ? '2' : kind == 4 ? '0' : '1';
        std::string s;
        if (Emb_ROM_Index3OrNewer(c, 1)) {
          s = std::string("\x1b" "DGD") + setup + ";";
        } else {
          const int low = c->defaults.Customize & 0xFF;
          const int fields_byte = static_cast<signed char>((c->defaults.Customize >> 8) & 0xFF);
          if (low != 1) {
            const int at = low ? low : 27;
            const int fields = fields_byte == 0 ? 40 : (fields_byte < 0 ? 0 : fields_byte);
            s = "\x1b\x0f\x02";
            for (int i = 1; i <= fields; i++) s += i == at ? std::string(1, setup) + "," : "x,";
            s += "\x1b\x0f";
          }
        }
        rc = Emb_Job_Write(job, s.data(), static_cast<int>(s.size()), 0);
        job->graphicsHeaderKind = kind;
      }
      if (rc == 0) rc = Emb_Job_Write(job, "\x1b" "1", 2, 0);
    } else if (kind <= 1 && job->graphicsMode >= 2) {
      rc = Emb_Job_Write(job, "\x1b]", 2, 0);
    }
  } else if (m && (m->VPGraphics || m->ETMediumResGraphics || m->ETHighResGraphics)) {
    // A model of the fine grid alone is offered its pictures too: it must
    // enter graphics mode for them like the others.
    if (m->VPGraphics && strcmp(m->Driver, "Emb_MountbattenEmbosserDriver") == 0)
      rc = Emb_Job_Write(job, "{GF}", 4, 0);
    else if (kind == 8 && m->ETHighResGraphics)
      rc = Emb_Job_Write(job, "\x1b" "6", 2, 0);
    else if (kind == 2 || kind == 4 || kind == 8)
      rc = Emb_Job_Write(job, "\x1b" "1", 2, 0);
    else
      rc = Emb_Job_Write(job, "\x1b]", 2, 0);
  }
  if (rc) return rc;
  job->graphicsMode = kind;
  return 0;
}

int zqemb_max_lines_per_page(Emb_Job__struct *job) {
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const Emb_Configuration__struct *c = job->configuration;
  int lines = c->TranSendInkPrinter[0]
                  ? form->paperLength * 100 / (c->TranSendFontSize == 1 ? 490 : 400)
                  : form->maxLines;
  if (job->interpoint) lines -= c->model->LessLinesInterpoint;
  return lines;
}

int Emb_Allocate_codepage(unsigned char **map, unsigned char **buffer) {
  if (!map || !buffer) return -1;
  if (!*map) *map = static_cast<unsigned char *>(calloc(128, 1));
  if (!*buffer) *buffer = static_cast<unsigned char *>(calloc(256, 1));
  return *map && *buffer ? 0 : -1;
}

int Emb_Allocate_and_Populate_codepage(Emb_Job__struct *job) {
  if (!job || !job->configuration) return -1;
  if (Emb_Allocate_codepage(&job->codePage, &job->lineBuffer)) return -1;
  unsigned char *map = job->codePage;
  for (int i = 0; i < 128; i++) map[i] = static_cast<unsigned char>(i);
  const Emb_Configuration__struct *c = job->configuration;
  if (strcic(c->CodePageTableFile, "display.cpt") == 0 &&
      strcic(c->CodePageTableSection, "North American English") == 0) {
    // Braille ASCII itself: only the letter case and the bracket forms vary.
    for (int i = 'a'; i <= 'z'; i++) {
      if (c->defaults.LettersUpperCase) map[i] = static_cast<unsigned char>(i - 32);
      else map[i - 32] = static_cast<unsigned char>(i);
    }
    static const int kPlain[] = {64, 91, 92, 93, 94}, kCurly[] = {96, 123, 124, 125, 126};
    for (int i = 0; i < 5; i++) {
      if (c->defaults.BracketsCurly) map[kPlain[i]] = static_cast<unsigned char>(kCurly[i]);
      else map[kCurly[i]] = static_cast<unsigned char>(kPlain[i]);
    }
    if (!c->defaults.BracketsCurly) map[127] = 95;
    return 0;
  }
  return EMB_Find_CodePage_Name(job);
}

int EMB_Find_CodePage_Name(Emb_Job__struct *job) {
  if (!job || !job->configuration || !job->codePage) return -1;
  const Emb_Configuration__struct *c = job->configuration;
  unsigned char *map = job->codePage;
  const Emb_CodePage__struct *table = nullptr;
  for (const Emb_CodePage__struct *t = c->model ? c->model->codePages : nullptr; t; t = t->next) {
    if (strcic(t->table, c->CodePageTableSection) != 0) continue;
    if (!table || strcic(t->file, c->CodePageTableFile) == 0) table = t;  // same file preferred
  }
  if (!table) return -1;
  for (int ch = 32; ch < 96; ch++) map[ch] = table->codes[ZQEMB_USASCII_HEX[ch - 32]];
  for (int ch = 96; ch < 128; ch++) map[ch] = table->codes[ZQEMB_USASCII_HEX[ch - 64]];
  return 0;
}

int zqemb_Multi_command_start(Emb_Job__struct *job, int count) {
  assert(job && job->configuration);
  const Emb_Model__struct *m = job->configuration->model;
  if (!m || !m->VPmulti) return 0;
  char text[24];
  // Two digits at least: a count of 10 is "10", not "010".
  const int n = snprintf(text, sizeof text, "%c(%02d", 0x1B, count);
  return Emb_Job_Write(job, text, n, 0);
}

int Emb_Have_Sent_Escape(Emb_Job__struct *job, int kind) {
  if (!job || !job->configuration) return 0;
  return Emb_Configuration_IsSetupAutomated(job->configuration, kind) ? 1 : 0;
}

void Emb_Job_Pause_For_PED(Emb_Job__struct *) {}

bool Emb_Job_IsControlChar(int type, int character) {
  switch (type) {
    case EMB_CTL_BELOW_32: return character < 32;
    case EMB_CTL_ABOVE_128: return character > 128;
    default: return false;
  }
}

int Emb_Job_PassPortType(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  const int ink_passes =
      c->TranSendInkPrinter[0] && job->interlineMode && (job->options & EMB_JOB_INK_PREPASS) ? 1 : 0;
  // The ink pre-pass port is opened at job opening, before pass 1 starts.
  if (ink_passes && job->passNumber < 2) return 1;
  return c->PortType;
}

int Emb_Job_SetError(Emb_Job__struct *job, const char *file, int line, int code) {
  if (!job) return code;
  const char *base = file ? strrchr(file, '/') : nullptr;
  strcpx(job->errorFile, base ? base + 1 : (file ? file : ""), sizeof job->errorFile);
  job->errorLine = line;
  job->errorCode = code;
  job->errorReason[0] = '\0';
  // A failure of the job stays with it, though a later call records success:
  // its file port's file then never replaces an earlier one.
  if (code != 0) job->failed = 1;
  return code;
}

int Emb_Job_RightEdge(const Emb_Job__struct *job) {
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(const_cast<Emb_Job__struct *>(job));
  const int width = form ? form->maxCells : 0;
  return width > 0 && width < c->RightMostProg ? width : c->RightMostProg;
}

int Emb_Job_SetErrorReason(Emb_Job__struct *job, const char *file, int line, int code,
                           const char *format, ...) {
  if (!job) return code;
  Emb_Job_SetError(job, file, line, code);
  va_list args;
  va_start(args, format);
  vsnprintf(job->errorReason, sizeof job->errorReason, format, args);
  va_end(args);
  return code;
}

int Emb_AllocateBraillePage(unsigned char ***page, int rows, int cells) {
  if (!page || *page || rows <= 0 || cells < 0) return -1;
  auto **p = static_cast<unsigned char **>(calloc(static_cast<size_t>(rows), sizeof(unsigned char *)));
  if (!p) return -1;
  for (int r = 0; r < rows; r++) {
    p[r] = static_cast<unsigned char *>(calloc(static_cast<size_t>(cells) + 1, 1));
    if (!p[r]) {
      Emb_FreeBraillePage(&p, rows, cells);
      return -1;
    }
  }
  *page = p;
  return 0;
}

int Emb_ClearBraillePage(unsigned char **page, int rows, int cells) {
  if (!page) return -1;
  for (int r = 0; r < rows; r++) {
    if (!page[r]) return -1;
    memset(page[r], 0, static_cast<size_t>(cells) + 1);
  }
  return 0;
}

int Emb_FreeBraillePage(unsigned char ***page, int rows, int) {
  if (!page || !*page) return -1;
  int rc = 0;
  for (int r = 0; r < rows; r++) {
    if (!(*page)[r]) rc = -1;
    free((*page)[r]);
  }
  free(*page);
  *page = nullptr;
  return rc;
}

int Emb_AllocateInterlinePage(wchar_t ****page, int rows, int cells) {
  if (!page || *page || rows <= 0 || cells < 0) return -1;
  auto ***p = static_cast<wchar_t ***>(calloc(static_cast<size_t>(rows), sizeof(wchar_t **)));
  if (!p) return -1;
  for (int r = 0; r < rows; r++) {
    p[r] = static_cast<wchar_t **>(calloc(static_cast<size_t>(cells) + 1, sizeof(wchar_t *)));
    if (!p[r]) {
      Emb_FreeInterlinePage(&p, rows, cells);
      return -1;
    }
  }
  *page = p;
  return 0;
}

int Emb_ClearInterlinePage(wchar_t ***page, int rows, int cells) {
  if (!page) return -1;
  for (int r = 0; r < rows; r++) {
    if (!page[r]) return -1;
    for (int i = 0; i < cells; i++) {
      free(page[r][i]);
      page[r][i] = nullptr;
    }
  }
  return 0;
}

int Emb_FreeInterlinePage(wchar_t ****page, int rows, int cells) {
  if (!page || !*page) return -1;
  int rc = 0;
  for (int r = 0; r < rows; r++) {
    if (!(*page)[r]) {
      rc = -1;
      continue;
    }
    for (int i = 0; i < cells; i++) free((*page)[r][i]);
    free((*page)[r]);
  }
  free(*page);
  *page = nullptr;
  return rc;
}

int Emb_Job_Write_2buffer(Emb_Job__struct *job, const void *bytes, int length, int rows,
                          int cells) {
  if (!job || !job->driverData) return -1;
  if (job->linesOnPage < 0 || job->linesOnPage >= rows || !bytes) return 0;
  unsigned char *row = static_cast<unsigned char **>(job->driverData)[job->linesOnPage];
  if (!row) return -1;
  size_t used = strnlen(reinterpret_cast<char *>(row), static_cast<size_t>(cells));
  const auto *b = static_cast<const unsigned char *>(bytes);
  for (int i = 0; i < length && used < static_cast<size_t>(cells); i++) row[used++] = b[i];
  return 0;
}
