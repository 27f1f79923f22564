#include "embosser/zqemb_form.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "embosser/zqemb_model.h"

namespace {

Emb_Form_Paper__struct MakeForm(const char *name, int lines, int cells) {
  Emb_Form_Paper__struct f{};
  strcpy(f.name, name);
  f.maxLines = f.maxLinesLarge = lines;
  f.maxCells = f.maxCellsLarge = cells;
  f.suggestedLines = lines - 1;
  f.suggestedCells = cells - 2;
  f.topMargin = f.bindingOffset = f.bottomMargin = f.rightMargin = -1;
  return f;
}

s__zqemb_braille_dim Dim(const char *form, int lines, int top, int cells, int binding) {
  s__zqemb_braille_dim d{};
  strcpy(d.Form, form);
  d.LinesPerPage = lines;
  d.TopMargin = top;
  d.CharsPerLine = cells;
  d.BindingMargin = binding;
  return d;
}

}  // namespace

TEST(EmbForm, NamesTextMeasuresAndSkipsWhatDoesNotFit) {
  Emb_Form_Paper__struct a4 = MakeForm("A4", 27, 34), letter = MakeForm("LETTER", 25, 40);
  a4.next = &letter;
  Emb_Model__struct model{};
  model.forms = &a4;

  unsigned long size = 0;
  ASSERT_EQ(0, zqemb_model_form_names(&model, nullptr, &size));
  EXPECT_EQ(13u, size);  // "A4\r\nLETTER\r\n" and the NUL

  char buf[32];
  size = 13;
  ASSERT_EQ(0, zqemb_model_form_names(&model, buf, &size));
  EXPECT_EQ(std::string("A4\r\nLETTER\r\n"), buf);
  EXPECT_EQ(13u, size);

  size = 12;
  memset(buf, 'x', sizeof buf);
  ASSERT_EQ(0, zqemb_model_form_names(&model, buf, &size));
  EXPECT_EQ(std::string("A4\r\n"), buf);
  EXPECT_EQ(13u, size);

  // A long first name that does not fit is skipped; the shorter one after it is written.
  Emb_Form_Paper__struct longer = MakeForm("LONGNAME", 25, 40), shorter = MakeForm("B5", 25, 40);
  longer.next = &shorter;
  model.forms = &longer;
  size = 6;
  ASSERT_EQ(0, zqemb_model_form_names(&model, buf, &size));
  EXPECT_EQ(std::string("B5\r\n"), buf);
  EXPECT_EQ(15u, size);

  EXPECT_EQ(-1, zqemb_model_form_names(&model, nullptr, nullptr));
  size = 4;
  EXPECT_EQ(-1, zqemb_model_form_names(&model, nullptr, &size));
  Emb_Model__struct empty{};
  size = 0;
  EXPECT_EQ(-1, zqemb_model_form_names(&empty, nullptr, &size));
}

TEST(EmbForm, GetIntAndGetString) {
  Emb_Form_Paper__struct f = MakeForm("a4", 27, 34);
  f.paperLength = 117;
  f.paperWidth = 83;
  f.folio = 1;
  f.sheetNumber = 2;
  long v = 0;
  EXPECT_EQ(0, Emb_Form_GetInt(&f, EMB_FORM_LENGTH, &v));
  EXPECT_EQ(117, v);
  EXPECT_EQ(0, Emb_Form_GetInt(&f, EMB_FORM_WIDTH, &v));
  EXPECT_EQ(83, v);
  EXPECT_EQ(0, Emb_Form_GetInt(&f, EMB_FORM_FOLIO, &v));
  EXPECT_EQ(1, v);
  EXPECT_EQ(0, Emb_Form_GetInt(&f, EMB_FORM_SHEET, &v));
  EXPECT_EQ(2, v);
  EXPECT_EQ(-1, Emb_Form_GetInt(&f, 4, &v));
  EXPECT_EQ(-1, Emb_Form_GetInt(nullptr, 2, &v));
  EXPECT_EQ(-1, Emb_Form_GetInt(&f, 2, nullptr));

  int needed = 0;
  EXPECT_EQ(0, Emb_Form_GetString(&f, 1, nullptr, 0, &needed, 0));
  EXPECT_EQ(200, needed);
  char buf[200];
  EXPECT_EQ(0, Emb_Form_GetString(&f, 0, buf, 2, &needed, 0));
  EXPECT_EQ(3, needed);
  EXPECT_STREQ("a", buf);  // cut to the size, terminated
  EXPECT_EQ(0, Emb_Form_GetString(&f, 1, buf, sizeof buf, nullptr, 0));
  EXPECT_STREQ("A4 Braille Paper 210mm x 297mm", buf);
  EXPECT_EQ(-1, Emb_Form_GetString(&f, 2, buf, sizeof buf, nullptr, 0));
  EXPECT_EQ(-1, Emb_Form_GetString(nullptr, 0, buf, sizeof buf, nullptr, 0));
}

TEST(EmbForm, Descriptions) {
  struct Case { const char *form, *prefix; unsigned size; const char *want; };
  const Case cases[] = {
      {"a4", nullptr, 200, "A4 Braille Paper 210mm x 297mm"},
      {"10_N", "once", 200, "10 inch length, 34 cells"},
      {"10_N", nullptr, 200, "Narrow Width, 10 Inch Long, Braille Paper"},
      {"11_w", "none", 200, "Wide Width, 11 Inch Long, Braille Paper"},  // no prefixed row
      {"custom7", nullptr, 200, "custom7"},                              // described by itself
      {"A3", nullptr, 3, "A3"},
      {"A3", nullptr, 6, "A3 Br"},
  };
  for (const Case &c : cases) {
    char out[200];
    ZQEMB_get_form_description_with_prefix(out, c.form, c.prefix, c.size);
    EXPECT_STREQ(c.want, out) << c.form << " " << (c.prefix ? c.prefix : "");
  }
}

TEST(EmbForm, CheckLinesAndCells) {
  Emb_Form_Paper__struct f = MakeForm("11_W", 25, 40);
  Emb_Model__struct model{};
  model.forms = &f;
  zqemb_form_check_in in{};
  int request = -1, lines = -1, cells = -1, dl = 0, dc = 0;

  s__zqemb_braille_dim d = Dim("11_w", 25, 1, 40, 0);  // the form is found ignoring case
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, &dl, &dc));
  EXPECT_EQ(0, request);
  EXPECT_EQ(EMB_LIM_WITH_MARGIN, lines);  // top margin plus lines exceed; the lines alone fit
  EXPECT_EQ(EMB_LIM_AT_PROG, cells);
  EXPECT_EQ(24, dl);
  EXPECT_EQ(38, dc);

  d = Dim("11_W", 25, 0, 41, 3);
  in.topProg = 1;
  in.leftProg = 3;
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(EMB_LIM_BELOW_PROG, lines);
  EXPECT_EQ(EMB_LIM_AT_PROG | EMB_LIM_WITH_MARGIN | EMB_LIM_ALONE, cells);

  in.automatedMargins = 1;  // programmed margins count as 0
  d = Dim("11_W", 25, 0, 40, 41);
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(EMB_LIM_AT_PROG, lines);
  EXPECT_EQ(EMB_LIM_MARGIN | EMB_LIM_WITH_MARGIN, cells);

  d = Dim("LETTER", 25, 0, 40, 0);
  EXPECT_EQ(-1, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  in.ignoreForm = 1;  // no form: unlimited, the usual 25 by 40
  d = Dim("LETTER", 2000, 1, 900, 0);
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, &dl, &dc));
  EXPECT_EQ(0, lines & ~EMB_LIM_AT_PROG);
  EXPECT_EQ(25, dl);
  EXPECT_EQ(40, dc);
  EXPECT_EQ(-1, zqemb_form_check(&model, &in, nullptr, &request, &lines, &cells, nullptr, nullptr));
}

TEST(EmbForm, CheckInterpointAndInterline) {
  Emb_Form_Paper__struct f = MakeForm("11_W", 25, 40);
  f.maxLinesLarge = 12;
  f.maxCellsLarge = 40;
  Emb_Model__struct model{};
  model.forms = &f;
  model.LessLinesInterpoint = 1;
  zqemb_form_check_in in{};
  int request = -1, lines = -1, cells = -1;

  // Interpoint asked of a model without it: bit 4, and the lines are not reduced.
  s__zqemb_braille_dim d = Dim("11_W", 25, 0, 40, 0);
  d.Interpoint = 1;
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(EMB_REQ_INTERPOINT, request);
  EXPECT_EQ(EMB_LIM_AT_PROG, lines);

  // With interpoint available the form loses LessLinesInterpoint lines.
  model.CanDoInterpoint = 1;
  in.interpointSetting = 1;
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(0, request);
  EXPECT_EQ(EMB_LIM_AT_PROG | EMB_LIM_WITH_MARGIN | EMB_LIM_ALONE, lines);

  // Interline print without the setting: bit 1, and the interline limits apply.
  d = Dim("11_W", 12, 0, 40, 0);
  d.InterlinePrint = 1;
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(EMB_REQ_INTERLINE, request);
  EXPECT_EQ(EMB_LIM_AT_PROG, lines);
  model.TranSend = 1;
  in.tranSendPrinter = 1;  // a TranSend ink printer makes interline print available
  d.InterlinePrint = 0;
  d.DoubleSizePrint = 1;
  ASSERT_EQ(0, zqemb_form_check(&model, &in, &d, &request, &lines, &cells, nullptr, nullptr));
  EXPECT_EQ(0, request);
}
