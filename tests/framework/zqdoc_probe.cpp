// A program derived from zqwxApp alone, for the hand-over between two
// processes: started with document names it is a client, which starts a
// server (itself with "--server") and hands the names over; the server
// writes each name it is handed as a line to the file $ZQ_PROBE_LOG, closes
// the document again and ends once $ZQ_PROBE_DOCS documents have come (or
// after $ZQ_PROBE_GUARD_MS milliseconds, exit code 3).
#include "framework/zqwxApp.h"
#include "framework/zqwxDocument.h"

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

class ProbeDoc : public zqwxDocument {};

class ProbeApp : public zqwxApp {
 public:
  bool OnCmdLineParsed(wxCmdLineParser &parser) override {
    if (!zqwxApp::OnCmdLineParsed(parser)) return false;
    for (size_t i = 0; i < parser.GetParamCount(); i++) m_names.push_back(parser.GetParam(i));
    return true;
  }

  bool OnInit() override {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!zqwxApp::OnInit()) return false;
    // Whatever happens, nothing here waits for a person.
    m_guard.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
      fprintf(stderr, "probe: gave up waiting\n");
      exit(3);
    });
    const char *guard = getenv("ZQ_PROBE_GUARD_MS");
    m_guard.StartOnce(guard ? atoi(guard) : 15000);
    if (GetClient()) {
      for (const wxString &n : m_names)
        if (!CreateDocWin(n, nullptr)) {
          fprintf(stderr, "probe: could not hand over %s\n", n.utf8_str().data());
          return false;
        }
      return !m_names.empty();
    }
    return GetServer() != nullptr;
  }

  zqwxDocument *DoCreateDocWin(const wxString &name) override {
    if (FILE *log = fopen(getenv("ZQ_PROBE_LOG"), "a")) {
      fprintf(log, "%s\n", name.utf8_str().data());
      fclose(log);
    }
    auto *doc = new ProbeDoc;
    int wanted = atoi(getenv("ZQ_PROBE_DOCS") ? getenv("ZQ_PROBE_DOCS") : "1");
    bool last = ++m_received >= wanted;
    // Closing the document closes its client's connection.
    CallAfter([this, doc, last] {
      delete doc;
      if (last) m_end.StartOnce(200);
    });
    return doc;
  }

  ProbeApp() {
    m_end.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { ExitMainLoop(); });
  }

 private:
  std::vector<wxString> m_names;
  int m_received = 0;
  wxTimer m_guard;
  wxTimer m_end;
};
wxIMPLEMENT_APP(ProbeApp);
