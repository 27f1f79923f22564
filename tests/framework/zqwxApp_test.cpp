#include "framework/zqwxApp.h"

#include "framework/zqwxXVTApp.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

// The test application: the framework's start-up runs before the tests (with
// the "version.xml" the build puts beside this binary); main creates nothing,
// each test makes what it needs.
class TestApp : public zqwxXVTApp {
 public:
  int main(int, const wchar_t **) override { return 0; }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace {

// Catches every modal dialog (message boxes included) and answers OK.
class BoxCatcher : public wxModalDialogHook {
 public:
  BoxCatcher() { Register(); }
  ~BoxCatcher() override { Unregister(); }
  std::vector<std::pair<std::string, std::string>> boxes;   // message, caption

 protected:
  int Enter(wxDialog *dialog) override {
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(dialog))
      boxes.emplace_back(box->GetMessage().utf8_string(), box->GetTitle().utf8_string());
    return wxID_OK;
  }
  void Exit(wxDialog *) override {}
};

struct ProbeRun {
  int status;
  std::string out;
};

// Copies the probe program into dir under name and runs it there.
ProbeRun RunProbe(const zqtest::TempDir &dir, const std::string &name, const std::string &env = "",
                  const std::string &args = "") {
  std::string exe = dir.file(name);
  std::filesystem::copy_file(ZQ_PROBE_PATH, exe, std::filesystem::copy_options::overwrite_existing);
  std::string cmd = env + " '" + exe + "' " + args + " 2>&1";
  ProbeRun run{-1, ""};
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) run.out += buf;
  int st = pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

std::string VersionXml(const std::string &appName, const std::string &packageName, bool withServiceRelease) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions><application name=\"" + appName +
                  "\"><PackageName>" + packageName +
                  "</PackageName><PackageDate>d</PackageDate><PackageGUID>g</PackageGUID>"
                  "<PackageStatus>s</PackageStatus><ProductName>p</ProductName>"
                  "<MajorVersion>12</MajorVersion><MinorVersion>7</MinorVersion>";
  if (withServiceRelease) s += "<ServiceRelease>0</ServiceRelease>";
  return s + "</application></versions>\n";
}

bool Has(const std::string &out, const std::string &line) { return out.find(line) != std::string::npos; }

}  // namespace

TEST(StartUp, NeedsACompleteVersionFileBesideTheProgram) {
  {
    zqtest::TempDir dir;
    ProbeRun r = RunProbe(dir, "zindle");
    EXPECT_NE(0, r.status) << r.out;
    EXPECT_FALSE(Has(r.out, "main")) << r.out;   // no main, so no window either
  }
  {
    zqtest::TempDir dir;
    zqtest::WriteFile(dir.file("version.xml"), VersionXml("ZINDLE", "X (B7)", true));
    ProbeRun r = RunProbe(dir, "zindle");
    EXPECT_EQ(0, r.status) << r.out;
    EXPECT_TRUE(Has(r.out, "main tag=B7 name=X (B7)\ncreate\nrun shown=0\n")) << r.out;
  }
  {
    zqtest::TempDir dir;
    zqtest::WriteFile(dir.file("version.xml"), VersionXml("zindle", "X (B7)", false));
    ProbeRun r = RunProbe(dir, "zindle");
    EXPECT_NE(0, r.status) << r.out;
    EXPECT_FALSE(Has(r.out, "main")) << r.out;
  }
}

// The program's own switches reach main whole, and wx's parser, which does
// not know them, prints nothing about them.
TEST(StartUp, TheProgramsSwitchesPassWithoutComplaint) {
  zqtest::TempDir dir;
  zqtest::WriteFile(dir.file("version.xml"), VersionXml("zindle", "X (B7)", true));
  ProbeRun r = RunProbe(dir, "zindle", "",
                        "--stderr --braille:Emb1 --copies=2 --Debug=x -q -- \"my book.zqb\" '?'");
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_TRUE(Has(r.out, "main tag=B7 name=X (B7)\narg --stderr\narg --braille:Emb1\narg --copies=2\n"
                         "arg --Debug=x\narg -q\narg --\narg my book.zqb\narg ?\ncreate\n"))
      << r.out;
  for (const char *said : {"nknown", "option", "Usage", "sage:"}) EXPECT_FALSE(Has(r.out, said)) << r.out;
}

TEST(StartUp, DestroyDuringCreateEndsWithoutTheMainLoop) {
  zqtest::TempDir dir;
  zqtest::WriteFile(dir.file("version.xml"), VersionXml("zindle", "Zindle (B1)", true));
  ProbeRun r = RunProbe(dir, "zindle", "ZQ_PROBE_DESTROY_AT_CREATE=1");
  EXPECT_TRUE(Has(r.out, "create\ndestroy\n")) << r.out;
  EXPECT_FALSE(Has(r.out, "run")) << r.out;
  EXPECT_NE(0, r.status);
}

// A resources folder of its own for the probe: the general folder and the
// English and German ones, each with one file.
void MakeResources(const zqtest::TempDir &dir, bool generalGood, bool englishGood, bool germanGood) {
  const std::string good =
      "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
      "<object class=\"wxMenuBar\" name=\"M\"/></resource>";
  std::filesystem::create_directories(dir.file("res/en"));
  std::filesystem::create_directories(dir.file("res/de"));
  zqtest::WriteFile(dir.file("res/general.xrc"), generalGood ? good : "broken");
  zqtest::WriteFile(dir.file("res/en/english.xrc"), englishGood ? good : "broken");
  zqtest::WriteFile(dir.file("res/de/german.xrc"), germanGood ? good : "broken");
  zqtest::WriteFile(dir.file("version.xml"), VersionXml("zindle", "Zindle (B1)", true));
}

TEST(StartUp, StopsWhenBothResourceFoldersFail) {
  zqtest::TempDir dir;
  MakeResources(dir, false, false, true);
  ProbeRun r = RunProbe(dir, "zindle", "ZINDLE_RESOURCES='" + dir.file("res") + "'");
  EXPECT_NE(0, r.status) << r.out;
  EXPECT_TRUE(Has(r.out, "box Resource File english.xrc is corrupted | Application Error")) << r.out;
  EXPECT_TRUE(Has(r.out, "box Resource File general.xrc is corrupted | Application Error")) << r.out;
  EXPECT_TRUE(Has(r.out, "Error loading resources: all available files are corrupted!")) << r.out;
  EXPECT_FALSE(Has(r.out, "main")) << r.out;

  MakeResources(dir, false, true, true);   // one good folder is enough
  r = RunProbe(dir, "zindle", "ZINDLE_RESOURCES='" + dir.file("res") + "'");
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_TRUE(Has(r.out, "main")) << r.out;
}

TEST(StartUp, FailedLanguageSwitchKeepsTheLanguage) {
  zqtest::TempDir dir;
  MakeResources(dir, false, true, false);
  ProbeRun r = RunProbe(dir, "zindle", "ZQ_PROBE_LANGUAGE=de ZINDLE_RESOURCES='" + dir.file("res") + "'");
  EXPECT_TRUE(Has(r.out, "box Resource File german.xrc is corrupted")) << r.out;
  EXPECT_TRUE(Has(r.out, "language kept")) << r.out;
  MakeResources(dir, false, true, true);
  r = RunProbe(dir, "zindle", "ZQ_PROBE_LANGUAGE=de ZINDLE_RESOURCES='" + dir.file("res") + "'");
  EXPECT_TRUE(Has(r.out, "language changed")) << r.out;
}

TEST(StartUp, TestApplicationIsStarted) {
  zqwxApp *app = zqwxApp::GetApp();
  ASSERT_NE(nullptr, app);
  EXPECT_EQ("Invalid Version", zqwxApp::GetVersion());
  EXPECT_EQ("B1", zqwxApp::GetBuildTag());
  EXPECT_EQ("Zindle 12.7 (B1)", zqwxApp::GetPackageName());
  EXPECT_EQ(app->GetAppName(), zqwxApp::GetPackageName());
  EXPECT_EQ("Quorvane Systems, Inc.", app->GetVendorName());
  // The folders: the build tree's resources, English in its own subfolder.
  EXPECT_EQ(zqtest::ResourcesDir(), zqwxApp::ResourcePrefix().utf8_string());
  EXPECT_EQ(zqtest::ResourcesDir() + "en/", zqwxApp::GetLocalizedResourcesPrefix().utf8_string());
  EXPECT_EQ(zqtest::ResourcesDir() + "tables/", zqwxApp::ResourcePrefix("tables").utf8_string());
  EXPECT_TRUE(zqwxApp::GetExeDirPrefix().EndsWith("/"));
  EXPECT_EQ("framework_gui_test", zqwxApp::GetExeName(true));
  // The catalogue named after the program is compiled by the build and loaded.
  ASSERT_NE(nullptr, wxTranslations::Get());
  EXPECT_TRUE(wxTranslations::Get()->IsLoaded("zindle"));
}

TEST(StartUp, UpdateAddressIsHttpsAndEncoded) {
  wxString url = zqwxApp::GetUpdateCheckURL();
  EXPECT_TRUE(url.StartsWith("https://")) << url;
  EXPECT_TRUE(url.Contains("/check_updates.asp?Language=EN&PackageGUID=%7B6B1C2F5E-")) << url;
  EXPECT_TRUE(url.Contains("&PackageDate=2026-12-18&Product=Zindle&MajorVersion=12&MinorVersion=7")) << url;
}

TEST(Resources, ACorruptedFileIsReportedAndTheOthersLoad) {
  zqtest::TempDir dir;
  zqtest::WriteFile(dir.file("x.xrc"), "this is not a resource file");
  std::filesystem::create_directory(dir.file("y.xrc"));
  const std::string head = "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\">";
  zqtest::WriteFile(dir.file("cut.xrc"), head + "<object class=\"wxMenuBar\" name=\"CUT_MB\">");
  zqtest::WriteFile(dir.file("root.xrc"), "<?xml version=\"1.0\"?><menu><object class=\"wxMenuBar\" name=\"ROOT_MB\"/></menu>");
  zqtest::WriteFile(dir.file("amp.xrc"), head + "<!-- a comment --><object class=\"wxMenuBar\" name=\"A&amp;B_MB\">"
                                                 "<object class=\"wxMenu\" name=\"INNER_MB_FILE\"><label>File</label>"
                                                 "</object></object></resource>");
  zqtest::WriteFile(dir.file("good.xrc"),
                    "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
                    "<object class=\"wxMenuBar\" name=\"GOOD_MB\"><object class=\"wxMenu\" name=\"GOOD_MB_FILE\">"
                    "<label>File</label></object></object></resource>");
  BoxCatcher catcher;
  EXPECT_FALSE(zqwxApp::LoadXmlResources(wxDir(wxString::FromUTF8(dir.path()))));
  using Box = std::pair<std::string, std::string>;
  EXPECT_EQ((std::vector<Box>{{"Resource File cut.xrc is corrupted", "Application Error"},
                              {"Resource File root.xrc is corrupted", "Application Error"},
                              {"Resource File x.xrc is corrupted", "Application Error"},
                              {"Resource File y.xrc is corrupted", "Application Error"}}),
            catcher.boxes);
  // A top-level object is found by its name as written, entities read.
  wxMenuBar *amp = zqwxApp::LoadMenuBar(nullptr, "A&B_MB");
  ASSERT_NE(nullptr, amp);
  delete amp;
  wxMenuBar *bar = zqwxApp::LoadMenuBar(nullptr, "GOOD_MB");
  ASSERT_NE(nullptr, bar);
  delete bar;
  EXPECT_EQ(nullptr, zqwxApp::LoadMenuBar(nullptr, "NO_SUCH_MB"));
  EXPECT_TRUE(zqwxApp::LoadXmlResources(wxDir(wxString::FromUTF8(dir.file("missing")))));
}

TEST(Resources, LanguageWithoutAFolderIsAccepted) {
  const wxLanguageInfo *german = wxLocale::GetLanguageInfo(wxLANGUAGE_GERMAN);
  ASSERT_NE(nullptr, german);
  zqwxApp::SetInterfaceLanguage(german);
  EXPECT_EQ(wxLANGUAGE_GERMAN, zqwxApp::GetInterfaceLanguage());
  EXPECT_EQ(zqtest::ResourcesDir() + "de/", zqwxApp::GetLocalizedResourcesPrefix().utf8_string());
  zqwxApp::SetInterfaceLanguage(wxLocale::GetLanguageInfo(wxLANGUAGE_ENGLISH));
  EXPECT_EQ(wxLANGUAGE_ENGLISH, zqwxApp::GetInterfaceLanguage());
  zqwxApp::SetInterfaceLanguage(nullptr);   // nothing happens
  EXPECT_EQ(wxLANGUAGE_ENGLISH, zqwxApp::GetInterfaceLanguage());
}

TEST(Reminders, AtMostThreeLinesPerTextAcrossKinds) {
  ASSERT_TRUE(zqwxApp::CreateDebugLog());
  wxLogWindow *log = zqwxApp::GetDebugLog();
  ASSERT_NE(nullptr, log);
  wxTextCtrl *text = nullptr;
  for (wxWindow *w : log->GetFrame()->GetChildren())
    if ((text = dynamic_cast<wxTextCtrl *>(w))) break;
  ASSERT_NE(nullptr, text);
  text->Clear();
  auto lines = [&](const wxString &needle) {
    int n = 0;
    for (int i = 0; i < text->GetNumberOfLines(); i++) n += text->GetLineText(i).Contains(needle) ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 4; i++) zqwxApp::TODO_BeforeRelease(L"release item %d", i);
  EXPECT_EQ(3, lines("TODO (Before release): release item"));
  EXPECT_EQ(0, lines("release item 3"));   // the fourth writes no line

  zqwxApp::TODO_BeforeBeta(L"shared %s", L"text");
  zqwxApp::TODO_ForAFutureVersion(L"shared %s", L"text");
  zqwxApp::TODO_BeforeBeta(L"shared %s", L"text");
  zqwxApp::TODO_ForAFutureVersion(L"shared %s", L"text");   // the fourth of one count
  EXPECT_EQ(2, lines("TODO (Before beta): shared text"));
  EXPECT_EQ(1, lines("TODO (For a future version): shared text"));
  EXPECT_FALSE(zqwxApp::Screen_TODO(L"shared %s"));
  EXPECT_TRUE(zqwxApp::Screen_TODO(L"fresh"));

  zqwxApp::LogDebug(L"plain %s line %d", L"debug", 7);
  EXPECT_EQ(1, lines("plain debug line 7"));
}

TEST(Documents, RemovedOnceAndUnknownIgnored) {
  zqwxApp *app = zqwxApp::GetApp();
  auto *a = reinterpret_cast<zqwxDocument *>(0x10);
  auto *b = reinterpret_cast<zqwxDocument *>(0x20);
  app->AddDoc(a);
  app->AddDoc(b);
  app->RemoveDoc(a);
  app->RemoveDoc(a);
  app->RemoveDoc(reinterpret_cast<zqwxDocument *>(0x30));
  EXPECT_EQ((std::vector<zqwxDocument *>{b}), app->GetDocs());
  app->RemoveDoc(b);
  EXPECT_TRUE(app->GetDocs().empty());
}
