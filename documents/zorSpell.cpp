// Spell checking: the checker's life, the word walk over a document, the
// suggestions and additions, and the Spell Check command.
#include "documents/zorSpell.h"

#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqslistr.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorFind.h"
#include "documents/zorSelection.h"
#include "docdata/zorTemplates.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"
#include "engines/zqlwe.h"
#include "framework/zqwxXVTWin.h"
#include "platform/zqreplace.h"

lwe *lwe_handle = nullptr;

namespace {

enum { kCodeStart = 28, kAssistedHyphen = 29, kCodeEnd = 31, kHardSpace = 30 };

FILE *fp_ovd = nullptr;  // the user's list, open while the checker is
// Words the user chose to ignore everywhere: accepted until the program
// ends, never written into the user's list.
std::set<std::string> gIgnoredAll;
// Whether a word went into the user's list since it was read: a list
// nobody changed is not written again at the end of every run.
bool gUserListChanged = false;
// The misspelled part of the last word found.
char gMisspelling[LWE_WORD_MAX * 2 + 2];

bool Blank(int b) { return b == ' ' || b == kHardSpace || b == '\t' || b == '\n' || b == '\r'; }

// The user's list: its folder (made when create) and full name.
bool UserListPath(int create, wxString *path) {
  DIRECTORY dir{};
  if (!zorGetUserSpellDictDir(&dir, create)) return false;
  wxFileName name(wxString(dir.path), wxString(ZOR_USER_SPELL_DICT_NAME));
  *path = name.GetFullPath();
  return true;
}

// Writes the list into a new file beside the old one and renames it over
// that: a failed or cut-short write never takes the user's words with it.
void WriteUserList() {
  wxString path;
  if (!UserListPath(1, &path)) {
    wxLogWarning("The spelling list was not written: its folder cannot be made.");
    return;
  }
  std::string target(path.utf8_str());
  std::string temp;
  int fd = zqpf_create_beside(target, &temp);
  if (fd < 0) {
    wxLogWarning("The spelling list %s was not written: %s", path, strerror(errno));
    return;
  }
  FILE *file = fdopen(fd, "w");
  if (!file) {
    int e = errno;
    close(fd);
    unlink(temp.c_str());
    wxLogWarning("The spelling list %s was not written: %s", path, strerror(e));
    return;
  }
  int rc = lweodb(lwe_handle, file);
  int e = rc != 0 ? EIO : 0;
  if (rc == 0 && (fflush(file) != 0 || ferror(file) || fsync(fd) != 0)) rc = 1, e = errno;
  if (fclose(file) != 0 && rc == 0) rc = 1, e = errno;
  if (rc == 0 && rename(temp.c_str(), target.c_str()) != 0) rc = 1, e = errno;
  if (rc == 0) zqpf_sync_folder_of(target);
  if (rc != 0) {
    unlink(temp.c_str());
    wxLogWarning("The spelling list %s was not written, the old one is kept: %s", path, strerror(e ? e : EIO));
  }
}

int64_t TextEnd(const zorWindSpecs *doc) { return ebwgel(doc->m_EditBuffer); }

// Looks word up part by part as the engine cuts it: false with the first
// misspelled part's place in the word, passing over the parts ignored
// everywhere and those ending at or before skip (already shown).
bool Accepted(const char *word, int length, int skip, int *partStart, int *partEnd) {
  lwe *h = lwe_handle;
  h->text = word;
  h->text_len = length;
  h->scan_start = 0;
  while (h->scan_start < h->text_len) {
    if (lwelw(h)) continue;
    std::string part(word + h->word_start, static_cast<size_t>(h->scan_pos - h->word_start));
    if (h->scan_pos <= skip || gIgnoredAll.count(part)) continue;
    *partStart = h->word_start;
    *partEnd = h->scan_pos;
    return false;
  }
  return true;
}

}  // namespace

// ---- The checker ----

int zorInitLWE() {
  FILE *user = zorOpenUserSpellDict(L"r", nullptr);
  if (!user) {
    // A list that exists but cannot be read is never replaced by an empty one.
    wxString path;
    bool exists = UserListPath(0, &path) && wxFileName::Exists(path);
    if (!exists) {
      if (FILE *made = zorOpenUserSpellDict(L"w", nullptr)) fclose(made);
      user = zorOpenUserSpellDict(L"r", nullptr);
    }
  }
  lwe_handle = lweini("english.dcb", user, 0);
  if (!lwe_handle) {
    if (user) fclose(user);
    return ZOR_LWE_FAILED;
  }
  fp_ovd = user;
  return user ? ZOR_LWE_OPEN : ZOR_LWE_NO_USER_LIST;
}

void zorWrapupLWE() {
  if (!lwe_handle) return;
  if (fp_ovd) {
    if (gUserListChanged) WriteUserList();
    fclose(fp_ovd);
    fp_ovd = nullptr;
  }
  lwefin(lwe_handle);
  lwe_handle = nullptr;
  gUserListChanged = false;
  gIgnoredAll.clear();
}

// ---- Finding misspellings ----

int zorFindNextMisspelling(zorWindSpecs *doc, int64_t from, int64_t to, char *word, size_t size) {
  if (!lwe_handle) {
    zorFindShowError(ERRSTR_LWE_NO_SPELLCHECKER);
    return 0;
  }
  doeh *m = doc->m_Editor;
  if (!m || !word || size == 0) return 0;
  if (doc->m_SelectionActive && zorSetChangeFlag(doc, ZOR_CHANGE_CARET)) zorEndSel(doc);
  xvt_scr_set_busy_cursor();
  int64_t end = TextEnd(doc);
  for (int64_t p = from;;) {
    // Blanks and whole codes are passed over.
    while (p < end) {
      int b = doe_byte(m, p);
      if (Blank(b)) {
        p++;
      } else if (b == kCodeStart) {
        while (p < end && doe_byte(m, p) != kCodeEnd) p++;
        p++;
      } else {
        break;
      }
    }
    if (p >= end) return 0;
    while (p > m->startOffset) {
      int b = doe_byte(m, p - 1);
      if (Blank(b) || b == kCodeEnd) break;
      p--;
    }
    int64_t q = p;
    while (q < end) {
      int b = doe_byte(m, q);
      if (Blank(b) || b == kCodeStart) break;
      q++;
    }
    int64_t start = p;
    p = q;
    if (start >= to) return 0;
    // An assisted hyphen only marks where the word may break: the word is
    // looked up without it, and places keeps each byte's offset.
    std::string origin;
    std::vector<int64_t> places;
    for (int64_t at = start; at < q; ++at) {
      int b = doe_byte(m, at);
      if (b == kAssistedHyphen) continue;
      origin += static_cast<char>(b);
      places.push_back(at);
    }
    // A word too long for the buffer cannot be in a list (an address, a
    // file name): it is passed over and the check goes on.
    if (origin.size() >= size) continue;
    size_t length = origin.size();
    if (length == 0) continue;
    std::memcpy(word, origin.data(), length);
    word[length] = '\0';
    int partStart = 0, partEnd = 0;
    int skip = static_cast<int>(std::count_if(places.begin(), places.end(), [&](int64_t at) { return at < from; }));
    if (Accepted(word, static_cast<int>(length), skip, &partStart, &partEnd)) continue;
    size_t partLength = static_cast<size_t>(partEnd - partStart);
    std::memcpy(gMisspelling, word + partStart, partLength);
    gMisspelling[partLength] = '\0';
    if (partLength == 0 || !zorSetChangeFlag(doc, ZOR_CHANGE_CARET)) continue;
    // The part runs in the text from its first letter to after its last,
    // over the hyphens between them.
    int64_t partFrom = places[static_cast<size_t>(partStart)];
    int64_t partTo = places[static_cast<size_t>(partEnd) - 1] + 1;
    doeUpdateToLoc(m, partFrom);
    zorStartSel(doc);
    while (m->cursor.offset < partTo)
      if (!doe_move(m, DOE_RIGHT)) break;
    if (m->cursor.offset != from) return 1;
    zorEndSel(doc);
  }
}

char *zorFetchActualMisspelling(char *out, size_t size) {
  if (!out || size == 0) return out;
  size_t n = std::min(std::strlen(gMisspelling), size - 1);
  std::memcpy(out, gMisspelling, n);
  out[n] = '\0';
  return out;
}

void zorSetupReplacementSLIST(s_zq_slistr_sl_def *list) {
  lwe *h = lwe_handle;
  if (!h || !list) return;
  h->text = gMisspelling;
  h->text_len = static_cast<int>(std::strlen(gMisspelling));
  h->scan_start = 0;
  lwelw(h);  // makes the misspelled part the engine's current word
  h->sg_state = 0;
  std::set<std::string> seen;
  while (lwesg(h)) {
    if (!seen.insert(h->candidate).second) continue;
    if (!zq_xvtr_slist_add_sorted(list, h->candidate, 0, 1, 1)) {
      zorFindShowError(ERRSTR_SPELL_LIST_ADD_ITEM);
      return;
    }
  }
}

void zorAddToDictionary(const char *word, int mark) {
  if (!word || !mark || !lwe_handle) return;
  if (mark == '*') {
    gIgnoredAll.insert(word);
    return;
  }
  if (lwead(lwe_handle, word, mark)) gUserListChanged = true;
  else zorFindShowError(ERRSTR_SPELL_ADD_TO_DICT);
}

// ---- The command ----

void zorSpellOptionsDlg(zorWindSpecs *doc) {
  if (!lwe_handle) {
    zorFindShowError(ERRSTR_LWE_NO_SPELLCHECKER);
    return;
  }
  doeh *m = doc ? doc->m_Editor : nullptr;
  if (!m) return;
  zorSpellCheckData data{};
  data.document = doc;
  bool selected = doc->m_SelectionActive;
  int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
  if (selected) {
    data.start = std::min(caret, anchor);
    data.end = std::max(caret, anchor);
    data.scope = SPELL_SEARCH_SELECTION;
    data.note = ERRSTR_END_OF_SELECTION;
    doeUpdateToLoc(m, data.start);
  } else {
    data.start = caret;
    data.end = TextEnd(doc);
    data.scope = SPELL_SEARCH_TO_END;
    data.note = ERRSTR_END_OF_DOC;
  }
  if (!zorFindNextMisspelling(doc, data.start, data.end, data.word, sizeof data.word)) {
    zorFindShowNote(data.note);
  } else if (zorRunFindDialog(doc, DLG_SPELL_OPTIONS, &data) && data.finished) {
    zorFindShowNote(data.note);
  }
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_CARET)) return;
  if (selected) {
    doeUpdateToLoc(m, anchor);
    if (!data.finished) zorEndSel(doc);
    zorStartSel(doc);
    doeUpdateToLoc(m, caret);
  } else {
    doeUpdateToLoc(m, caret);
    if (!data.finished) zorEndSel(doc);
  }
}
