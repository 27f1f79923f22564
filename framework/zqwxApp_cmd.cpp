// The command line and the single-instance connection: hidden switches
// choose whether this instance serves documents, hands them to a server or
// stands alone.
#include "framework/zqwxApp.h"

#include "core/zqpid.h"
#include "framework/zqwxAppIPC.h"
#include "framework/zqwxDocument.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <fstream>
#include <string>
#include <vector>

wxConnectionBase *zqwxAppServer::OnAcceptConnection(const wxString &topic) {
  // Only a hand-over is served: a peer asking for anything else gets nothing.
  if (topic != ZQWX_CLIENT_TOPIC) return nullptr;
  return new zqwxDocumentConnection;
}

wxConnectionBase *zqwxAppClient::OnMakeConnection() { return new zqwxDocumentConnection; }

wxConnectionBase *zqwxAppClient::MakeConnection(const wxString &topic) {
  return wxTCPClient::MakeConnection("localhost", zqwxApp::GetAppServerServiceName(), topic);
}

wxString zqwxDocumentOptions::Serialize(const wchar_t *prefix) const {
  wxString text = prefix ? prefix : L"";
  for (const_iterator it = begin(); it != end(); ++it) text << "\n" << it->first << "\n" << it->second;
  return text;
}

wxString zqwxDocumentOptions::Unserialize(const wxString &text) {
  clear();
  wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  if (lines.empty()) return wxString();
  for (size_t i = 1; i + 1 < lines.size(); i += 2) (*this)[lines[i]] = lines[i + 1];
  return lines[0];
}

bool zqwxDocumentOptions::GetOption(const wchar_t *name, wxString &value) const {
  const_iterator it = find(name ? name : L"");
  if (it == end()) return false;
  value = it->second;
  return true;
}

// The service name and the server's lock live together in this user's own
// 0700 temporary folder ("$TMPDIR/zindle-<uid>/"), out of reach of other
// users; the lock takes the instance checker name with ".lock", the socket
// the name itself.
static wxString ServerFolder(bool make) {
  pidh namer;
  pidini(&namer, "SRV");
  if (make && !pidfolder(&namer)) return wxString();
  return wxString::FromUTF8(namer.folder);
}

wxString zqwxApp::GetServerInstanceCheckerName() {
  return GetExeName(true) + "." + wxGetUserId() + ".srv";
}

wxString zqwxApp::GetAppServerServiceName() { return ServerFolder(false) + GetServerInstanceCheckerName(); }

bool zqwxApp::IsServerRunning() {
  wxString folder = ServerFolder(true);
  if (folder.empty()) return false;
  wxLogNull quiet;   // a lock it cannot make means no server it could reach
  wxSingleInstanceChecker checker;
  if (!checker.Create(GetServerInstanceCheckerName() + ".lock", folder)) return false;
  return checker.IsAnotherRunning();
}

void zqwxApp::OnInitCmdLine(wxCmdLineParser &parser) { OnInitCmdLine(parser, true, true); }

void zqwxApp::OnInitCmdLine(wxCmdLineParser &parser, bool allowInstances, bool allowDebug) {
  wxApp::OnInitCmdLine(parser);
  parser.EnableLongOptions();
  // Documents to open.
  parser.AddParam("", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
  DeleteInstanceRoles();
  if (allowInstances) {
    bool server = FoundHiddenSwitch(parser, "server", wxEmptyString, 0);
    bool client = FoundHiddenSwitch(parser, "client", wxEmptyString, 0);
    bool standalone = FoundHiddenSwitch(parser, "standalone", wxEmptyString, 0);
    if (server) {
      m_server = new zqwxAppServer;
      // A folder that is not safely ours gets no socket: the server then
      // serves nobody, as when listening fails.
      wxString folder = ServerFolder(true);
      if (!folder.empty()) m_server->Create(GetAppServerServiceName());
      TODO_BeforeRelease(L"Error checking below");
      m_instanceChecker = new wxSingleInstanceChecker;
      if (!folder.empty()) m_instanceChecker->Create(GetServerInstanceCheckerName() + ".lock", folder);
    } else if (client) {
      m_client = new zqwxAppClient;
    } else if (standalone) {
      // neither
    } else if (!IsDebuggerAttached()) {
      m_client = new zqwxAppClient;
    }
  }
  if (allowDebug && FoundHiddenSwitch(parser, "debug", wxEmptyString, 0)) m_debug = true;
  // A desktop program says nothing on its console unless asked to.
  wxLog::SetLogLevel(m_debug ? wxLOG_Max : wxLOG_Info);
}

bool zqwxApp::FoundHiddenSwitch(wxCmdLineParser &parser, const wxString &name, const wxString &description,
                                int flags) {
  wxString wanted = "--" + name;
  for (int i = 1; i < argc; i++) {
    if (argv[i] == wanted) {
      parser.AddLongSwitch(name, description, flags);
      return true;
    }
  }
  return false;
}

// Linux tells whether a debugger traces this process in /proc/self/status.
bool zqwxApp::IsDebuggerAttached() const {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 10, "TracerPid:") == 0) return std::stol(line.substr(10)) != 0;
  return false;
}

bool zqwxApp::OnCmdLineParsed(wxCmdLineParser &parser) {
  if (!wxApp::OnCmdLineParsed(parser)) return false;
  if (!m_client) return true;
  if (!IsServerRunning()) {
    // The executable itself as the server, started from an argument list,
    // never through a shell.
    std::vector<wxString> args = {GetExeName(false), "--server"};
    if (m_debug) args.push_back("--debug");
    wxString shown;
    for (const wxString &a : args) shown << (shown.empty() ? "" : " ") << "\"" << a << "\"";
    std::vector<const wchar_t *> list;
    for (const wxString &a : args) list.push_back(a.wc_str());
    list.push_back(nullptr);
    if (wxExecute(list.data(), wxEXEC_ASYNC) == 0) {
      unsigned long code = wxSysErrorCode();
      wxLogError("Cannot launch a server.  Command line: [%s] Error: %ld, 0x%08lX, \"%s\"", shown,
                 static_cast<long>(code), code, wxSysErrorMsgStr(code));
    }
  }
  if (!IsServerRunning()) {
    wxMilliSleep(20);
    for (int i = 0; i < 19 && !IsServerRunning(); i++) wxMilliSleep(120);
  }
  if (!IsServerRunning()) {
    // The instance cannot do what it was started for; it ends cleanly
    // rather than aborting.
    wxLogError(_("Cannot launch a server"));
    return false;
  }
  return true;
}

bool zqwxApp::CreateDocWin(const wxString &name, zqwxDocumentConnection *connection) {
  // A document that arrived over a connection is opened here, never handed
  // on again.
  if (!m_client || connection) {
    zqwxDocument *doc = DoCreateDocWin(name);
    if (!doc) return false;
    if (m_server && connection) {
      doc->OnClientConnect(connection);
      if (m_debug && !GetDebugLog()) CreateDebugLog();
    }
    return true;
  }
  wxConnectionBase *link = m_client->MakeConnection(ZQWX_CLIENT_TOPIC);
  if (!link) return false;
  m_connections++;
  return link->Execute(m_docOptions.Serialize(name.wc_str()));
}

void zqwxApp::OnDocumentDisconnect(zqwxDocumentConnection *connection) {
  if (!connection && m_client) {
    int before = m_connections--;
    if (before <= 1) ExitMainLoop();
  } else if (connection && m_server) {
    if (zqwxDocument *doc = connection->GetDocument()) doc->OnClientDisconnect(connection);
  }
}

void zqwxApp::DeleteInstanceRoles() {
  delete m_client;
  m_client = nullptr;
  delete m_server;
  m_server = nullptr;
  delete m_instanceChecker;
  m_instanceChecker = nullptr;
}
