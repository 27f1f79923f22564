// The document base class and its undo log.
#include "framework/zqwxDocument.h"

#include "framework/zqwxApp.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

ZQWX_IMPLEMENT_ABSTRACT_CLASS(zqwxDocument, wxDocument)

// The embosser library compiles its own copy of these classes. Its
// application pointer is never set, so that copy has no application object
// to tell (and must link none: the program's is registered with wx).
#ifdef ZQWX_NO_CLASSINFO
#define ZQWX_WITH_APP 0
#else
#define ZQWX_WITH_APP 1
#endif

void zqwxDocUndoChange::AddPiece(zqwxDocUndoPiece *piece) {
  wxASSERT_MSG(piece, "no piece");
  if (piece) m_pieces.emplace_back(piece);
}

void zqwxDocUndoChange::Undo() {
  for (auto it = m_pieces.rbegin(); it != m_pieces.rend(); ++it) (*it)->Undo();
}

void zqwxDocUndoChange::Redo() {
  for (auto &piece : m_pieces) piece->Redo();
}

void zqwxDocUndoLog::Add(std::unique_ptr<zqwxDocUndoChange> change) {
  m_changes.push_back(std::move(change));
  static bool reminded = false;   // once per process, whichever log is first
  if (!reminded) {
    reminded = true;
#if ZQWX_WITH_APP
    zqwxApp::TODO_ForAFutureVersion(L"Allow variable setting of undo change log in zqwxDocument object");
#endif
  }
  if (m_changes.size() > kMaxChanges)
    m_changes.erase(m_changes.begin(), m_changes.begin() + (m_changes.size() - kMaxChanges));
}

std::unique_ptr<zqwxDocUndoChange> zqwxDocUndoLog::TakeNewest() {
  if (m_changes.empty()) return nullptr;
  std::unique_ptr<zqwxDocUndoChange> change = std::move(m_changes.back());
  m_changes.pop_back();
  return change;
}

zqwxDocument::zqwxDocument() : wxDocument(nullptr) {
#if ZQWX_WITH_APP
  if (zqwxApp *app = zqwxApp::GetApp()) app->AddDoc(this);
#endif
}

zqwxDocument::~zqwxDocument() {
  // A deleted connection closes; its peer learns it from its own side.
  std::vector<zqwxDocumentConnection *> connections;
  connections.swap(m_connections);
  for (zqwxDocumentConnection *c : connections) delete c;
  m_record.reset();
  m_undo.Clear();
  m_redo.Clear();
#if ZQWX_WITH_APP
  if (zqwxApp *app = zqwxApp::GetApp()) app->RemoveDoc(this);
#endif
}

void zqwxDocument::UndoRecordStart(const wxString &description) {
  m_record.reset(new zqwxDocUndoChange(description));
}

void zqwxDocument::UndoRecordAddPiece(zqwxDocUndoPiece *piece) {
  wxASSERT_MSG(m_record, "no undo record in progress");
  if (!m_record) {
    delete piece;   // it was handed over; nothing else would free it
    return;
  }
  m_record->AddPiece(piece);
}

void zqwxDocument::UndoRecordEnd() {
  wxASSERT_MSG(m_record, "no undo record in progress");
  if (!m_record) return;
  m_undo.Add(std::move(m_record));
  m_redo.Clear();
  m_balance++;
}

bool zqwxDocument::CanUndo() const { return !m_undo.IsEmpty() || m_record; }

bool zqwxDocument::CanUndo(wxString &description) const {
  if (m_record) description = m_record->GetDescription();
  else if (const zqwxDocUndoChange *c = m_undo.Newest()) description = c->GetDescription();
  return CanUndo();
}

bool zqwxDocument::CanRedo() const { return !m_redo.IsEmpty() && !m_record; }

bool zqwxDocument::CanRedo(wxString &description) const {
  if (const zqwxDocUndoChange *c = m_redo.Newest()) description = c->GetDescription();
  return CanRedo();
}

void zqwxDocument::Undo() {
  std::unique_ptr<zqwxDocUndoChange> change = m_undo.TakeNewest();
  wxASSERT_MSG(change, "nothing to undo");
  if (!change) return;
  change->Undo();
  m_redo.Add(std::move(change));
  m_balance--;
}

void zqwxDocument::Redo() {
  std::unique_ptr<zqwxDocUndoChange> change = m_redo.TakeNewest();
  wxASSERT_MSG(change, "nothing to redo");
  if (!change) return;
  change->Redo();
  m_undo.Add(std::move(change));
  m_balance++;
}

void zqwxDocument::Modify(bool modified) {
  m_modified = modified;
  if (!modified) m_balance = 0;
}

bool zqwxDocument::IsModified() const { return m_modified || m_balance != 0; }

wxXmlNode *zqwxDocument::CreateValueNode(const wxString &name, const wxString &value) {
  auto *node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, value));
  return node;
}

wxXmlNode *zqwxDocument::CreateValueNode(const wxString &name, int value) {
  return CreateValueNode(name, wxString::Format("%d", value));
}

// Numbers in files are written and read in the C locale: a file written
// under a decimal-comma locale must read back under any other.
namespace {
class CNumbers {
 public:
  CNumbers() : m_c(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))) {
    if (m_c) m_old = uselocale(m_c);
  }
  ~CNumbers() {
    if (m_c) {
      uselocale(m_old);
      freelocale(m_c);
    }
  }
  CNumbers(const CNumbers &) = delete;
  CNumbers &operator=(const CNumbers &) = delete;

 private:
  locale_t m_c;
  locale_t m_old = static_cast<locale_t>(0);
};
}  // namespace

// Six decimals, as "%f" writes them.
wxXmlNode *zqwxDocument::CreateValueNode(const wxString &name, double value) {
  char text[400];   // the widest double "%f" can write fits
  {
    CNumbers c;
    std::snprintf(text, sizeof text, "%f", value);
  }
  return CreateValueNode(name, wxString::FromAscii(text));
}

bool zqwxDocument::ParseValueNode(const wxXmlNode *node, const wxString &name, wxString &value) {
  if (!node || node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != name) return false;
  const wxXmlNode *child = node->GetChildren();
  if (!child || child->GetNext() || child->GetType() != wxXML_TEXT_NODE) return false;
  value = child->GetContent();
  return true;
}

// The converters skip leading blanks; a complete number has none.
static bool Complete(const wxString &text) { return !text.empty() && !wxIsspace(text[0]); }

bool zqwxDocument::ParseValueNode(const wxXmlNode *node, const wxString &name, int &value) {
  wxString text;
  if (!ParseValueNode(node, name, text) || !Complete(text) || !text.IsAscii()) return false;
  wxCharBuffer ascii = text.ToAscii();
  char *end = nullptr;
  errno = 0;
  long n;
  {
    CNumbers c;
    n = std::strtol(ascii.data(), &end, 10);
  }
  if (errno || *end || n < INT_MIN || n > INT_MAX) return false;
  value = static_cast<int>(n);
  return true;
}

bool zqwxDocument::ParseValueNode(const wxXmlNode *node, const wxString &name, double &value) {
  wxString text;
  if (!ParseValueNode(node, name, text) || !Complete(text) || !text.IsAscii()) return false;
  wxCharBuffer ascii = text.ToAscii();
  char *end = nullptr;
  double d;
  {
    CNumbers c;
    d = std::strtod(ascii.data(), &end);
  }
  if (*end) return false;
  value = d;
  return true;
}

void zqwxDocument::OnClientConnect(zqwxDocumentConnection *connection) {
  m_connections.push_back(connection);
  connection->SetDocument(this);
}

void zqwxDocument::OnClientDisconnect(zqwxDocumentConnection *connection) {
  auto it = std::find(m_connections.begin(), m_connections.end(), connection);
  if (it != m_connections.end()) m_connections.erase(it);
  // The document stays open when its last client has gone.
#if ZQWX_WITH_APP
  if (m_connections.empty()) zqwxApp::TODO_BeforeRelease(L"Figure out why following line would cause crash");
#endif
}

bool zqwxDocumentConnection::OnExec(const wxString &, const wxString &data) {
#if ZQWX_WITH_APP
  if (zqwxApp *app = zqwxApp::GetApp()) {
    wxString name = app->GetDocumentOptions().Unserialize(data);
    return app->CreateDocWin(name, this);
  }
#endif
  return false;
}

bool zqwxDocumentConnection::OnDisconnect() {
#if ZQWX_WITH_APP
  zqwxApp *app = zqwxApp::GetApp();
  if (app) app->OnDocumentDisconnect(this);
  delete this;
  if (app) app->OnDocumentDisconnect(nullptr);
#else
  delete this;
#endif
  return true;
}
