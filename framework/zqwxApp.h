// The application base class: folders, the version record, dialog and menu
// resources, locale and catalogues, the debug log and developer reminders,
// the list of documents and the built-in embosser loader.
#pragma once

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/dynlib.h>
#include <wx/hashmap.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <cstdarg>
#include <memory>
#include <vector>

class wxDir;
class wxHtmlHelpController;
class wxLogWindow;
class wxMenuBar;
class wxPoint;
class wxXmlResource;
class wxConfigBase;
class wxFileConfig;
class wxSingleInstanceChecker;
class zqwxAppClient;
class zqwxAppServer;
class zqwxDocument;
class zqwxDocumentConnection;
struct Emb_Initialization_Params;
struct Emb_Model_Set;

// The embosser library compiles its own copies of framework classes; it
// defines ZQWX_NO_CLASSINFO so that their wx run-time class names are not
// registered a second time in the program's process.
#ifdef ZQWX_NO_CLASSINFO
#define ZQWX_DECLARE_DYNAMIC_CLASS(name)
#define ZQWX_IMPLEMENT_DYNAMIC_CLASS(name, base)
#define ZQWX_DECLARE_ABSTRACT_CLASS(name)
#define ZQWX_IMPLEMENT_ABSTRACT_CLASS(name, base)
#else
#define ZQWX_DECLARE_DYNAMIC_CLASS(name) wxDECLARE_DYNAMIC_CLASS(name)
#define ZQWX_IMPLEMENT_DYNAMIC_CLASS(name, base) wxIMPLEMENT_DYNAMIC_CLASS(name, base)
#define ZQWX_DECLARE_ABSTRACT_CLASS(name) wxDECLARE_ABSTRACT_CLASS(name)
#define ZQWX_IMPLEMENT_ABSTRACT_CLASS(name, base) wxIMPLEMENT_ABSTRACT_CLASS(name, base)
#endif

typedef int (*zqwxEmbInitFunction)(Emb_Initialization_Params *params, Emb_Model_Set *set);
typedef int (*zqwxEmbFinishFunction)(Emb_Model_Set *set);

WX_DECLARE_STRING_HASH_MAP(int, zqwxReminderCounts);
WX_DECLARE_STRING_HASH_MAP(wxString, zqwxDocOptions);

// Options that travel with a document handed to a server instance.
class zqwxDocumentOptions : public zqwxDocOptions {
 public:
  explicit zqwxDocumentOptions(size_t buckets = 100) : zqwxDocOptions(buckets) {}
  // prefix (null is empty), then for every entry a newline, the key, a
  // newline and the value.
  wxString Serialize(const wchar_t *prefix) const;
  // Empties the map, reads the keys and values that follow the first line
  // back into it and returns the first line: the document name, blanks and
  // all. A name cannot hold a newline.
  wxString Unserialize(const wxString &text);
  // Copies the value of name (null is empty); false, value unchanged, when absent.
  bool GetOption(const wchar_t *name, wxString &value) const;
};

// The contents of "version.xml": ten texts, all empty until a read fills them.
class zqwxAppVersion {
 public:
  // Reads path, selecting the <application> whose name equals applicationName
  // without case (the first one when it is empty). False, without a message,
  // for a missing or non-XML file, no match, or any of the eight fields absent.
  bool ReadVersionFile(const wxString &path, const wxString &applicationName);
  // "version.xml" beside the executable (application named like it), else in
  // the executable's folder followed directly by subfolder (first application).
  bool ReadVersionFile(wxString subfolder);
  // major "." minor, with "SR " and the service release when asked and not "0".
  wxString GetVersion(bool withServiceRelease) const;

  wxString name;            // PackageName; becomes the application name
  wxString majorVersion;    // MajorVersion
  wxString minorVersion;    // MinorVersion
  wxString serviceRelease;  // ServiceRelease; "0" means none
  wxString buildTag;        // between the first "(" and the last ")" of PackageName
  wxString packageName;     // PackageName
  wxString packageDate;     // PackageDate, not parsed
  wxString packageGUID;     // PackageGUID, not parsed
  wxString packageStatus;   // PackageStatus, not parsed
  wxString productName;     // ProductName
};

class zqwxApp : public wxApp {
 public:
  zqwxApp(zqwxEmbInitFunction init = nullptr, zqwxEmbFinishFunction finish = nullptr);
  ~zqwxApp() override;

  static zqwxApp *GetApp();

  bool OnInit() override;            // OnInit(false)
  virtual bool OnInit(bool readVersion);
  int OnExit() override;
  void OnInitCmdLine(wxCmdLineParser &parser) override;   // (parser, true, true)
  bool OnCmdLineParsed(wxCmdLineParser &parser) override;
  wxAppTraits *CreateTraits() override;   // Linux folders through wxStandardPaths

  // Single-instance mode: the hidden switches "--server", "--client",
  // "--standalone" and "--debug" choose the role. Without one an instance is
  // a client, unless a debugger is attached.
  void OnInitCmdLine(wxCmdLineParser &parser, bool allowInstances, bool allowDebug);
  // Declares the switch "--" + name to the parser only when an argument is
  // exactly that (so that it stays out of the usage text otherwise).
  bool FoundHiddenSwitch(wxCmdLineParser &parser, const wxString &name, const wxString &description, int flags);
  // Whether another process holds the server's instance name.
  static bool IsServerRunning();
  // The server's socket: a path in this user's own temporary folder.
  static wxString GetAppServerServiceName();
  static wxString GetServerInstanceCheckerName();
  // Opens the document here (server or stand-alone instance, or a document
  // that arrived over connection) or hands its name to the server; false when
  // neither worked.
  bool CreateDocWin(const wxString &name, zqwxDocumentConnection *connection);
  // A connection closes: with itself, then again with null once deleted.
  void OnDocumentDisconnect(zqwxDocumentConnection *connection);
  zqwxDocumentOptions &GetDocumentOptions() { return m_docOptions; }
  zqwxAppClient *GetClient() const { return m_client; }
  zqwxAppServer *GetServer() const { return m_server; }
  bool GetDebugFlag() const { return m_debug; }

  // Hooks.
  virtual zqwxDocument *DoCreateDocWin(const wxString &name);
  virtual bool IsDebuggerAttached() const;   // the kernel's tracer of this process
  virtual void OnResourcesLoading();
  virtual bool OnResourcesLoaded(bool ok);

  // Folders; the prefixes end with a path separator.
  static wxString GetExeName(bool nameOnly, bool unused = false);
  static wxString GetExeDirPrefix();
  static wxString GetExeDirName();
  static wxString ResourcePrefix(wxString subfolder = wxEmptyString);
  static wxString TablePrefix();
  static wxString DocumentsPrefix();
  static wxString TempDirPrefix();
  static wxString UserLocalDataPrefix();
  static wxString GetLocalizedResourcesPrefix();

  static wxString GetDisplayName();
  static bool GetMetricPref();
  static void SetMetricPref(bool metric);
  static wxString GetVersion();                    // always "Invalid Version"
  wxDateTime GetLinkDateTime(const wxString &);    // always invalid
  static bool InQuorvaneDomain();                  // always false

  // Documents alive, in creation order.
  void AddDoc(zqwxDocument *doc);
  void RemoveDoc(zqwxDocument *doc);
  zqwxDocument *FindExistingDoc(const wxString &fileName);
  const std::vector<zqwxDocument *> &GetDocs() const { return m_docs; }

  // The built-in embosser loader (unused by the program, which loads the
  // definitions itself).
  static Emb_Model_Set *GetEmbModelSet();
  int Emb_Initialize(int major, int minor);

  // The version record.
  static bool ReadVersionFile(const wxString &path);
  static bool ReadExtVersionFile(const wxString &path, const wxString &applicationName);
  static wxString GetPackageName();
  static wxString GetPackageDate();
  static wxString GetPackageGUID();
  static wxString GetPackageStatus();
  static wxString GetProductName();
  static wxString GetMajorVersion();
  static wxString GetMinorVersion();
  static wxString GetServiceRelease();
  static const wxString &GetBuildTag();
  // The update-check address (https, fields percent-encoded); empty without
  // an application object. CheckUpdates opens it in the browser.
  static wxString GetUpdateCheckURL();
  static void CheckUpdates(wxWindow *parent);

  // Dialog and menu resources, interface language.
  // The resource object; with a name, only the file that defines it need
  // have been read (without one, every listed file is).
  static wxXmlResource *GetXRCFile();
  static wxXmlResource *GetXRCFile(const wxString &name);
  static bool LoadXmlResources(const wxDir &folder);
  static wxMenuBar *LoadMenuBar(wxWindow *parent, const wxString &name);
  static void SetInterfaceLanguage(const wxLanguageInfo *language);
  // Gives t a catalogue loader that reads the catalogue folders once for
  // every domain, where the stock one reads them all for each catalogue.
  static void UseCatalogueListCache(wxTranslations *t);
  // A folder to look for catalogues in, for both loaders.
  static void AddCatalogueFolder(const wxString &prefix);
  static int GetInterfaceLanguage();

  // Debug log and developer reminders.
  static bool CreateDebugLog();
  static wxLogWindow *GetDebugLog();
  static bool DeferExitForDebugLog();
  static void LogDebug(const wchar_t *format, ...);
  static void VLogDebug(const wchar_t *format, va_list args);
  static void LogFileDescription(const wchar_t *description, const wchar_t *fileName);
  static void TODO_BeforeRelease(const wchar_t *format, ...);
  static void TODO_BeforeBeta(const wchar_t *format, ...);
  static void TODO_ForAFutureVersion(const wchar_t *format, ...);
  static bool Screen_TODO(const wxString &text);

  // The help book: HTML pages in the resources folder's folder named by the
  // "Info.plist" key "CFBundleHelpBookFolder" (the book named by
  // "CFBundleHelpBookName"), shown by the opener (the default browser at a
  // file URL). False, opening nothing, without a book name or folder, for a
  // page that is not ASCII or not there, or when the opener fails.
  typedef bool (*HelpOpener)(const wxString &url);
  static HelpOpener SetHelpOpener(HelpOpener opener);   // answers the previous one
  static bool HelpDisplayContents();                    // the start page "index.html"
  static bool HelpDisplaySection(const wxString &page); // "/"-separated, inside the book
  static bool HelpDisplayTOC();                         // false
  static bool RegisterHelp();                           // once; later calls answer the first result
  static wxString GetHelpFileName();                    // resources + exe name + ".help"
  // The wx help controller; with addBook, null unless GetHelpFileName() loads.
  static wxHtmlHelpController *GetHelpController(bool addBook);
  static bool HelpDisplayContextPopup(int id);
  static bool HelpDisplaySection(int section);
  static bool HelpDisplayTextPopup(const wxString &text, const wxPoint &position);
  static bool HelpKeywordSearch(const wxString &keyword);
  static bool HelpQuit();
  // The framework's settings stores, each made on first use and deleted by
  // OnExit (which writes it); null without an application object. The user
  // settings store "QuorSettings" holds the remembered answers of messages.
  static wxConfigBase *UserSettings();
  static wxConfigBase *InstallationSettings();
  static wxConfigBase *QuorvaneSettings();
  // The vendor store on given files: the global file only when globalOnly,
  // else the local file only. Whichever form is asked first makes the store.
  static wxConfigBase *QuorvaneSettings(wxString globalFile, wxString localFile, bool globalOnly);
  // A box with a check box: an answer stored under "PersistentMessageBox/"
  // + key comes back without a box; otherwise the box's button identifier,
  // stored when the check box was ticked.
  static int PersistentMessageBox(const wxString &key, const wxString &message, const wxString &checkText,
                                  const wxString &caption, int style, wxWindow *parent, int x, int y);

  // The dock badge: nothing to show on Linux; true.
  static bool SetDockBadgeLabel(const wxString &label);

 protected:
  void DeleteInstanceRoles();   // the client, the server and the server's mark
  static void Remind(const wchar_t *prefix, const wchar_t *format, va_list args);
  static bool DoRegisterHelp();

  zqwxEmbInitFunction m_embInit;          // given to the constructor; null in the program
  zqwxEmbFinishFunction m_embFinish;      // likewise
  wxLocale m_locale;                      // set up at start
  zqwxReminderCounts m_reminders;         // issues per reminder format text
  zqwxAppVersion m_version;               // "version.xml"
  bool m_debug = false;                   // hidden "debug" switch; never set in this program
  wxLogWindow *m_debugLog = nullptr;      // never created in this program
  std::vector<zqwxDocument *> m_docs;     // every living document
  zqwxDocumentOptions m_docOptions;       // options handed to a server instance
  zqwxAppClient *m_client = nullptr;      // owned; a client instance's
  zqwxAppServer *m_server = nullptr;      // owned; the server instance's
  int m_connections = 0;                  // a client's hand-overs not yet closed
  wxSingleInstanceChecker *m_instanceChecker = nullptr;   // owned; marks the running server
  wxFileConfig *m_vendorStore = nullptr;  // owned
  wxDynamicLibrary m_embLibrary;          // the embosser library when the loader loaded it
  bool m_embLoaded = false;               // the loader initialised the library
  std::unique_ptr<Emb_Model_Set> m_embModels;  // zero-filled at construction
  wxString m_exePath;                     // full path of the executable
  wxHtmlHelpController *m_help = nullptr; // created here, never deleted (wx owns its frame)
  wxFileConfig *m_installStore = nullptr; // owned
  int m_language = wxLANGUAGE_DEFAULT;    // interface language
  bool m_metric = false;                  // metric preference
  wxFileConfig *m_userStore = nullptr;    // owned: "QuorSettings"
  wxString m_localizedResources;          // ends with a separator
  wxString m_resources;                   // ends with a separator

  static zqwxApp *ms_app;

  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxApp);
};

// Event types obtained once at load time.
extern int zqwxEVT_TABLET;
extern int zqwxEVT_PELLIXIMAGE;
extern int zqwxEVT_SHIFT_RELEASE;
