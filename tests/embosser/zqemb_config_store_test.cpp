#include "embosser/zqemb_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/log.h>

#include "tests/embosser/zqemb_fixture.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] =
    "\"X1\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
    "\"Idx\" V1 - V2 { Driver = \"Emb_IndexEmbosserDriver\" MaximumCells = 30 }\n"
    "\"Idx\" V3_early - V3 { Driver = \"Emb_IndexEmbosserDriver\" MaximumCells = 31 }\n";

class EmbStore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }

  // Saves a record of model index under name into a store.
  void Save(const char *name, ZQEMB_WHERE where, int model = 0, const char *port = "") {
    Config c(&defs.set, model);
    ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_Config_Name, name));
    ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_PortName, port));
    c->StoreWhere = where;
    ASSERT_EQ(0, Emb_Configuration_Save(c.c)) << name;
  }
  // Writes a stored group by hand, as an older program would have.
  void WriteGroup(ZQEMB_WHERE where, const char *name, const std::string &entries) {
    zqembConfig store(where, defs.set.tag, ZQEMB_PLAIN);
    wxString group = wxString("/Configurations/") + name + "/";
    wxString rest(entries);
    while (!rest.empty()) {
      wxString line = rest.BeforeFirst('\n');
      rest = rest.AfterFirst('\n');
      wxString key = line.BeforeFirst('='), value = line.AfterFirst('=');
      long n = 0;
      if (value.ToLong(&n)) store.Write(group + key, n);
      else store.Write(group + key, value);
    }
    ASSERT_TRUE(store.Flush());
  }

  Definitions defs{kElt};
};

}  // namespace

TEST_F(EmbStore, SaveAndLoadRoundTrip) {
  Config c(&defs.set, 0);
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_Config_Name, "Office"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_PortName, "/tmp/out.brf"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_PortType, 2));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_InterlineInkAdjustV, -12));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_EndofPage, 6));
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_CustomSetupStart, "<esc>A"));
  ASSERT_EQ(0, Emb_Configuration_Save(c.c));

  Config back(&defs.set, 1, 48);
  memset(Emb_Configuration_ExtraBytes(back.c, nullptr), 'x', 48);
  ASSERT_EQ(0, Emb_Configuration_Load(&defs.set, back.c, "Office"));
  EXPECT_EQ(1, Emb_Configuration_Equal(c.c, back.c, EMB_EQUAL_NAME | EMB_EQUAL_MODEL | EMB_EQUAL_ITEMS));
  EXPECT_EQ(0, back->incompleteLoad);
  EXPECT_EQ(ZQEMB_USER, back->StoreWhere);
  int length = 0;
  char *extra = static_cast<char *>(Emb_Configuration_ExtraBytes(back.c, &length));
  EXPECT_EQ(48, length);  // the caller's area is neither read nor written
  EXPECT_EQ(std::string(48, 'x'), std::string(extra, 48));

  // The lock is gone once the save is over.
  zqembConfig check(ZQEMB_USER, defs.set.tag, ZQEMB_READ);
  EXPECT_FALSE(check.HasGroup("/Configurations/Office/WriteLock"));
}

TEST_F(EmbStore, LoadFailuresLeaveTheRecordAlone) {
  Save("Office", ZQEMB_USER);
  Config c(&defs.set, 1);
  c->StoreWhere = ZQEMB_ALL_USERS;
  const std::string name300(300, 'n'), name299(299, 'n');
  // A missing or overlong name loads nothing, and says so.
  EXPECT_EQ(-1, Emb_Configuration_Load(&defs.set, c.c, nullptr));
  EXPECT_EQ(-1, Emb_Configuration_Load_Specific(&defs.set, c.c, name300.c_str(), ZQEMB_USER));
  EXPECT_EQ(-1, Emb_Configuration_Load(&defs.set, c.c, name299.c_str()));
  EXPECT_EQ(-1, Emb_Configuration_Load(&defs.set, c.c, "Nowhere"));
  EXPECT_EQ(-1, Emb_Configuration_Load_Specific(&defs.set, c.c, "Office", ZQEMB_ALL_USERS));
  EXPECT_EQ(ZQEMB_ALL_USERS, c->StoreWhere);
  EXPECT_STREQ("Idx", c->model->name);

  // A stored model the definitions lack, or no model at all.
  WriteGroup(ZQEMB_USER, "Gone", "Model=Perkins\nPortType=2\n");
  WriteGroup(ZQEMB_USER, "Modelless", "PortType=2\n");
  EXPECT_EQ(-1, Emb_Configuration_Load(&defs.set, c.c, "Gone"));
  EXPECT_EQ(-1, Emb_Configuration_Load(&defs.set, c.c, "Modelless"));
  EXPECT_EQ(1, c->PortType);
}

TEST_F(EmbStore, UnsafeNamesAreRefused) {
  for (const char *name : {"", ".", "..", "../Other", "a/b"}) {
    Config c(&defs.set, 0);
    ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_Config_Name, name));
    EXPECT_EQ(-1, Emb_Configuration_Save(c.c)) << name;
    EXPECT_EQ(-1, Emb_ConfigList_Delete_Specific(defs.set.tag, name, ZQEMB_USER)) << name;
  }
}

TEST_F(EmbStore, OldRecordsAreUpgraded) {
  // No version: a 1.0 record. Its Index page end 0 becomes 1.
  WriteGroup(ZQEMB_USER, "Old Index", "Model=Idx\nIndexModel=2\nEndofPage=0\n");
  Config c(&defs.set, 0);
  ASSERT_EQ(0, Emb_Configuration_Load(&defs.set, c.c, "Old Index"));
  EXPECT_EQ(1, c->defaults.EndofPage);
  EXPECT_EQ(1, c->VersionMajor);
  EXPECT_EQ(1, c->VersionMinor);
  // Generation 2 of a 1.0 record is 3 today: the model of range 3 to 4,
  // while the record keeps the number it stored.
  EXPECT_EQ(31, c->model->AbsMaxCells);
  EXPECT_EQ(2, c->defaults.IndexModel);
  EXPECT_EQ(1, c->incompleteLoad);

  WriteGroup(ZQEMB_USER, "Old Plain", "Model=x1\nIndexModel=3\nEndofPage=0\n");
  ASSERT_EQ(0, Emb_Configuration_Load(&defs.set, c.c, "Old Plain"));
  EXPECT_STREQ("X1", c->model->name);
  EXPECT_EQ(0, c->defaults.IndexModel);
  EXPECT_EQ(0, c->defaults.EndofPage);

  // A 2.0 record keeps its values.
  WriteGroup(ZQEMB_USER, "New Index",
             "Model=Idx\nVersionMajor=2\nVersionMinor=0\nIndexModel=2\nEndofPage=0\n");
  ASSERT_EQ(0, Emb_Configuration_Load(&defs.set, c.c, "New Index"));
  EXPECT_EQ(30, c->model->AbsMaxCells);
  EXPECT_EQ(0, c->defaults.EndofPage);
  EXPECT_EQ(2, c->VersionMajor);
  EXPECT_EQ(0, c->VersionMinor);
}

// A value its field cannot hold (a hand-edited or damaged store) is put back
// to what a reset gives and named in a warning; values in range stay.
TEST_F(EmbStore, StoredValuesOutOfRangeArePutBackAndSaid) {
  struct Warnings : wxLog {
    Warnings() : old(wxLog::SetActiveTarget(this)) {}
    ~Warnings() override { wxLog::SetActiveTarget(old); }
    void DoLogRecord(wxLogLevel level, const wxString &text, const wxLogRecordInfo &) override {
      if (level == wxLOG_Warning) texts.push_back(text.utf8_string());
    }
    std::vector<std::string> texts;
    wxLog *old;
  } log;
  struct Case {
    const char *entries;
    int right, left, top, spacing;
    const char *said;  // null: nothing said
  } cases[] = {
      {"RightMostProg=300000\nLeftProg=-5\nTopProg=2000000000\nBrailloSpacing=99\n", 42, 0, 0, 16,
       "The embosser configuration \"Far\" holds values out of range: RightMostProg=300000 is outside 1 to 42; "
       "42 is used; LeftProg=-5 is outside 0 to 41; 0 is used; TopProg=2000000000 is outside 0 to 25; 0 is used; "
       "BrailloSpacing=99 is outside 1 to 16; 16 is used."},
      {"RightMostProg=0\nLeftProg=3\n", 42, 3, 0, 16,
       "The embosser configuration \"Far\" holds values out of range: RightMostProg=0 is outside 1 to 42; 42 is "
       "used."},
      // The left margin is checked against the right-most cell it lies under.
      {"RightMostProg=30\nLeftProg=30\nTopProg=25\n", 30, 0, 25, 16,
       "The embosser configuration \"Far\" holds values out of range: LeftProg=30 is outside 0 to 29; 0 is used."},
      {"RightMostProg=42\nLeftProg=41\nTopProg=25\nBrailloSpacing=1\n", 42, 41, 25, 1, nullptr},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.entries);
    log.texts.clear();
    Emb_ConfigList_Delete(defs.set.tag, "Far");
    WriteGroup(ZQEMB_USER, "Far", std::string("Model=X1\nVersionMajor=2\nVersionMinor=0\n") + k.entries);
    Config c(&defs.set, 0);
    ASSERT_EQ(0, Emb_Configuration_Load(&defs.set, c.c, "Far"));
    EXPECT_EQ(k.right, c->RightMostProg);
    EXPECT_EQ(k.left, c->LeftProg);
    EXPECT_EQ(k.top, c->TopProg);
    EXPECT_EQ(k.spacing, c->BrailloSpacing);
    wxLog::FlushActive();
    if (k.said) EXPECT_EQ(std::vector<std::string>{k.said}, log.texts);
    else EXPECT_TRUE(log.texts.empty());
  }
}

TEST_F(EmbStore, ListOverBothStores) {
  long count = -1;
  EXPECT_EQ(-1, Emb_ConfigList_Count(defs.set.tag, &count));
  Save("Office", ZQEMB_USER);
  Save("office", ZQEMB_ALL_USERS);
  Save("Shared", ZQEMB_ALL_USERS);
  ASSERT_EQ(0, Emb_ConfigList_Count(defs.set.tag, &count));
  EXPECT_EQ(2, count);
  char name[300];
  int where = -1;
  ASSERT_EQ(0, Emb_ConfigList_GetName(defs.set.tag, 1, name, sizeof name));
  EXPECT_STREQ("Office", name);
  ASSERT_EQ(0, Emb_ConfigList_GetWhere(defs.set.tag, 2, &where));
  EXPECT_EQ(ZQEMB_ALL_USERS, where);
  EXPECT_EQ(-1, Emb_ConfigList_GetName(defs.set.tag, 0, name, sizeof name));
  EXPECT_EQ(-1, Emb_ConfigList_GetWhere(defs.set.tag, 3, &where));

  // Deleting the per-user one uncovers the all-users one of the same name.
  EXPECT_EQ(0, Emb_ConfigList_Delete(defs.set.tag, "Office"));
  ASSERT_EQ(0, Emb_ConfigList_GetName(defs.set.tag, 1, name, sizeof name));
  EXPECT_STREQ("office", name);
  EXPECT_EQ(-1, Emb_ConfigList_Delete_Specific(defs.set.tag, "Office", ZQEMB_USER));

  int writable = -1;
  EXPECT_EQ(0, Emb_ConfigList_Is_Writable(ZQEMB_USER, defs.set.tag, &writable));
  EXPECT_EQ(1, writable);
  zqembConfig store(ZQEMB_USER, defs.set.tag, ZQEMB_READ);
  wxString group;
  long cookie = 0;
  for (bool more = store.GetFirstGroup(group, cookie); more; more = store.GetNextGroup(group, cookie))
    EXPECT_FALSE(group.StartsWith("_TEST_CONFIG_WRITE_")) << group;
}

TEST_F(EmbStore, ConfigurationText) {
  Save("Office", ZQEMB_ALL_USERS);
  char *text = nullptr;
  ASSERT_EQ(0, Emb_Configuration_Reg_To_Buf(&defs.set, defs.set.tag, &text));
  ASSERT_NE(nullptr, text);
  const std::string s(text);
  free(text);
  const std::string head = "6;Office;Model=2,X1;PortName=0,;PortType=1;VersionMajor=2;VersionMinor=0;";
  const std::string tail = "TranSendSEFilter=0;eof=0;";
  EXPECT_EQ(head, s.substr(0, head.size()));
  ASSERT_GE(s.size(), tail.size());
  EXPECT_EQ(tail, s.substr(s.size() - tail.size()));
  EXPECT_NE(std::string::npos, s.find("InterlineFont=5,Arial;"));
}

TEST_F(EmbStore, TextBackIntoTheAllUsersStore) {
  Config c(&defs.set, 0);
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_Config_Name, "A"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c.c, EMB_ITEM_PortName, "a;b=c"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_InterlineInkAdjustH, -5));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c.c, EMB_ITEM_LeftProg, 2));
  c->StoreWhere = ZQEMB_ALL_USERS;
  ASSERT_EQ(0, Emb_Configuration_Save(c.c));
  char *text = nullptr;
  ASSERT_EQ(0, Emb_Configuration_Reg_To_Buf(&defs.set, defs.set.tag, &text));
  std::string s(text);
  free(text);
  EXPECT_EQ("1;A;Model=", s.substr(0, 10));
  EXPECT_NE(std::string::npos, s.find("PortName=5,a;b=c;"));
  EXPECT_NE(std::string::npos, s.find("InterlineInkAdjustH=-5;"));

  // Into a fresh store, under a second name as well.
  ASSERT_EQ(0, Emb_ConfigList_Delete(defs.set.tag, "A"));
  std::string two = s + "1;B;" + s.substr(4);
  ASSERT_EQ(0, Emb_Configuration_Buf_To_Reg(&defs.set, two.c_str()));
  for (const char *name : {"A", "B"}) {
    Config back(&defs.set, 1);
    ASSERT_EQ(0, Emb_Configuration_Load_Specific(&defs.set, back.c, name, ZQEMB_ALL_USERS)) << name;
    EXPECT_STREQ("a;b=c", back->PortName);
    EXPECT_EQ(-5, back->InterlineInkAdjustH);
    EXPECT_EQ(2, back->LeftProg);
    EXPECT_EQ(1, Emb_Configuration_Equal(c.c, back.c, EMB_EQUAL_MODEL | EMB_EQUAL_ITEMS)) << name;
  }

  // Damaged texts stop the reading without harm.
  for (const char *bad : {"x", "5;AB;", "3;ABC", "1;Z;Model=9,X1;", "1;Z;Model=2,X1", "2;"})
    EXPECT_EQ(0, Emb_Configuration_Buf_To_Reg(&defs.set, bad)) << bad;
  long count = 0;
  ASSERT_EQ(0, Emb_ConfigList_Count(defs.set.tag, &count));
  EXPECT_EQ(2, count);
}
