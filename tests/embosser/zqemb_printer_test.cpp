#include "embosser/zqemb_printer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "embosser/zqemb_model.h"
#include "tests/support/zqtest.h"

TEST(EmbPrinter, ListIsSortedKeepsDuplicatesAndFindsExactly) {
  wxArrayString names;
  for (const char *n : {"office", "Lab", "basement", "Lab"}) names.Add(n);
  zqembPrinterDriverList list(names);
  wxArrayString got = list.GetNames(nullptr, nullptr);
  ASSERT_EQ(4u, got.GetCount());
  EXPECT_EQ("Lab", got[0]);  // ordinal order: capitals first
  EXPECT_EQ("Lab", got[1]);
  EXPECT_EQ("basement", got[2]);
  EXPECT_EQ("office", got[3]);

  auto not_lab = [](void *, zqembPrinterDriver *p) { return p->GetName() != "Lab"; };
  EXPECT_EQ(2u, list.GetNames(not_lab, nullptr).GetCount());
  ASSERT_NE(nullptr, list.Find("office"));
  EXPECT_EQ(nullptr, list.Find("Office"));
}

TEST(EmbPrinter, SystemListDoesNotFailWithoutAPrintServer) {
  zqembPrinterDriverList list(wxString("ignored"));
  wxArrayString names = list.GetNames(nullptr, nullptr);
  for (size_t i = 1; i < names.GetCount(); i++) EXPECT_LE(names[i - 1], names[i]);
  EXPECT_EQ("", Emb_GetDriverName("no such queue"));
}

TEST(EmbPrinter, RegularForm) {
  struct Case { const char *in, *want; };
  const Case cases[] = {
      {"Maker ESC/P2 Model", "MAKERMODEL"},
      {"maker esc/p model", "MAKERMODEL"},
      {"Laser Jet 4", "LASERJET4"},
      {"Compatible :", "COMPATIBLE:"},
      {"", ""},
  };
  for (const Case &c : cases) {
    char out[256];
    Emb_Regularize_TranSendSE_DriverName(out, c.in, sizeof out);
    EXPECT_STREQ(c.want, out) << c.in;
  }
  char same[64] = "Word ESC/P2 5";
  Emb_Regularize_TranSendSE_DriverName(same, same, sizeof same);  // in place
  EXPECT_STREQ("WORD5", same);
  char small[4];
  Emb_Regularize_TranSendSE_DriverName(small, "abcdef", sizeof small);
  EXPECT_STREQ("ABC", small);
}

TEST(EmbPrinter, VersionedMatching) {
  wxArrayString list;
  char entry[64];
  Emb_Regularize_TranSendSE_DriverName(entry, "WORD 5", sizeof entry);
  list.Add(entry);
  EXPECT_TRUE(Emb_Transend_Match_To_List("Word 7", list, true));
  EXPECT_TRUE(Emb_Transend_Match_To_List("Word 5", list, true));
  EXPECT_FALSE(Emb_Transend_Match_To_List("Word 3", list, true));
  EXPECT_FALSE(Emb_Transend_Match_To_List("Word 7", list, false));
  EXPECT_FALSE(Emb_Transend_Match_To_List("Word 3", list, false));
  EXPECT_TRUE(Emb_Transend_Match_To_List("word  5", list, false));
  EXPECT_FALSE(Emb_Transend_Match_To_List("Other 7", list, true));
  wxArrayString empty;
  EXPECT_FALSE(Emb_Transend_Match_To_List("Word 5", empty, true));

  wxString base;
  int version = 0;
  parse_printer_driver_name("A2B3C", base, &version);
  EXPECT_EQ("A#B#C", base);
  EXPECT_EQ(23, version);  // digits of separate runs are joined
  version = 0;
  parse_printer_driver_name("NODIGITS", base, &version);
  EXPECT_EQ(0, version);
  version = 0;
  parse_printer_driver_name("X99999999999999999999", base, &version);
  EXPECT_EQ("X#", base);
  EXPECT_GT(version, 0);  // a long run saturates, never wraps
}

TEST(EmbPrinter, DriverListsFromTheDefinitionsFolder) {
  zqtest::TempDir dir;
  Emb_Model_Set set{};
  strcpy(set.folder, dir.path().c_str());
  wxArrayString supported, compatible;
  Emb_Transend_Read_List(&set, supported, compatible);  // no file: nothing
  EXPECT_EQ(0u, supported.GetCount() + compatible.GetCount());

  zqtest::WriteFile(dir.file("tsedrvrs.txt"), "-TranSendSE 2\nSupported:\nLaser 1\n***\n");
  Emb_Transend_Read_List(&set, supported, compatible);  // another header: nothing
  EXPECT_EQ(0u, supported.GetCount() + compatible.GetCount());

  zqtest::WriteFile(dir.file("tsedrvrs.txt"),
                    "-TranSendSE 1\n"
                    "Ignored before any section\n"
                    "Supported:   | the drivers known to work\n"
                    "Maker ESC/P2 Model\n"
                    "Ink Jet 4\n"
                    "compatible :\n"
                    "WORD 5\n"
                    "***\n");
  Emb_Transend_Read_List(&set, supported, compatible);
  ASSERT_EQ(2u, supported.GetCount());
  EXPECT_EQ("MAKERMODEL", supported[0]);
  EXPECT_EQ("INKJET4", supported[1]);
  ASSERT_EQ(1u, compatible.GetCount());
  EXPECT_EQ("WORD5", compatible[0]);
  EXPECT_TRUE(Emb_Transend_Match_To_List("Maker Model", supported, false));
  EXPECT_TRUE(Emb_Transend_Match_To_List("Word 7", compatible, true));
}
