// Tests of deferred text.
#include "editor/pgidt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "editor/pgiwg.h"
#include "tests/editor/pgi_fixture.h"

namespace {

class DeferredText : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    ASSERT_EQ(0, chiini(nullptr));  // collection names are read as Unicode
  }
  // Reads the document as the page loop does, handing the deferred-text
  // codes and print page indicators over, and lists the words it sets; an
  // indicator's line start, set up when its placed text ends, shows as
  // "[lea]" (its lead style in lead_style_at_lea).
  std::vector<std::string> Run() {
    std::vector<std::string> out;
    int64_t off = 0, pos = -1;
    for (int guard = 0; guard < 500; ++guard) {
      int64_t noff = 0, npos = 0;
      zqc_style style = pgixfs_g.style;
      pgiwgw(off, pos, &noff, &npos, &style, false, &pgixc_g.word);
      const wordata &w = pgixc_g.word;
      if (w.kind == 2) {
        int64_t at = w.start_offset, at_pos = w.start_position;
        const int leas = pgixfs_g.lea_count;
        switch (w.code_type) {
          case 179: pgi_keep_deferred_text_start(at, at_pos, &noff, &npos); break;
          case 180: pgi_keep_deferred_text_end(at, at_pos, &noff, &npos); break;
          case 181: pgi_keep_deferred_text_place(at, at_pos, &noff, &npos); break;
          case 99:
            pgixfs_g.lead_style = 'F';
            pgi_keep_deferred_text_autoplace_at_lea(at, at_pos, &noff, &npos);
            if (!pgixfs_g.dt_current) out.push_back("[lea]");
            else pgixfs_g.lead_style = ' ';  // the placed text has line starts of its own
            break;
          default: break;
        }
        if (pgixfs_g.lea_count > leas) {
          out.push_back("[lea]");
          lead_style_at_lea = pgixfs_g.lead_style;
        }
      } else if (w.count > 0) {
        std::string word;
        for (int i = 0; i < w.count; ++i)
          if (w.cells[i].ch != ' ') word += static_cast<char>(w.cells[i].ch);  // a space after a code leads the word
        if (!word.empty()) out.push_back(word);
      }
      if (noff < 0 && npos < 0) break;
      off = noff;
      pos = npos;
    }
    return out;
  }
  pgiDeferredTextArray &records() { return *handle->deferred_text; }
  int lead_style_at_lea = 0;
};

using Words = std::vector<std::string>;

TEST_F(DeferredText, PlaceCodeSetsTheSegmentsSinceTheLastPlacement) {
  doc.text =
      "A \x1C" "dts~Notes\x1Fone\x1C" "dte\x1F B \x1C" "dts~notes\x1Ftwo\x1C" "dte\x1F C "
      "\x1C" "dtp~notes\x1F D \x1C" "dts~notes\x1Fthree\x1C" "dte\x1F E \x1C" "dtp~NOTES\x1F F "
      "\x1C" "dtp~other\x1F G";
  EXPECT_EQ((Words{"A", "B", "C", "one", "two", "D", "E", "three", "F", "G"}), Run());
  EXPECT_EQ(nullptr, pgixfs_g.dt_current);
  EXPECT_EQ(5u, records().size());  // three segments, two placements; "other" had nothing
}

TEST_F(DeferredText, SegmentWithParametersIsSetAtEveryPlacement) {
  doc.text =
      "\x1C" "dts1~h\x1Fhead\x1C" "dte\x1F \x1C" "dts~h\x1Fx\x1C" "dte\x1F \x1C" "dtp~h\x1F | "
      "\x1C" "dts~h\x1Fy\x1C" "dte\x1F \x1C" "dtp~h\x1F .";
  EXPECT_EQ((Words{"head", "x", "|", "head", "y", "."}), Run());
}

TEST_F(DeferredText, AutomaticPlacementAtThePrintPageIndicator) {
  doc.text = "\x1C" "dtp1~n\x1F x \x1C" "dts~n\x1Fnote\x1C" "dte\x1F y \x1Clea\x1F z \x1Clea\x1F w";
  EXPECT_EQ((Words{"x", "y", "note", "[lea]", "z", "[lea]", "w"}), Run());
  EXPECT_EQ('F', lead_style_at_lea);  // the indicator's line start is back
}

TEST_F(DeferredText, AutomaticNamesAreKeptOnceAtTheEnd) {
  doc.text = "\x1C" "dtp1~a\x1F\x1C" "dtp1~b\x1F\x1C" "dtp1~A\x1F\x1C" "dtp1~ba\x1F\x1C" "dtp1~b\x1F";
  Run();
  EXPECT_STREQ("a~ba~b~", reinterpret_cast<const char *>(pgixfs_g.dt_autoplace));
}

TEST_F(DeferredText, FullAutomaticListKeepsWholeNames) {
  pgixfs_g.dt_autoplace[0] = 0;
  std::string list;
  for (int i = 0; i < 40; ++i) {
    doc.text = "\x1C" "dtp1~name" + std::to_string(100 + i) + "\x1F";
    Run();
  }
  std::string got = reinterpret_cast<const char *>(pgixfs_g.dt_autoplace);
  EXPECT_LT(got.size(), sizeof pgixfs_g.dt_autoplace);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ('~', got.back());
  EXPECT_EQ(0u, got.size() % 8);  // "nameNNN~" entries only
}

TEST_F(DeferredText, InvalidatingInsideASegmentDropsItAndAllAfter) {
  doc.text =
      "\x1C" "dts~n\x1Fone\x1C" "dte\x1F \x1C" "dts~n\x1Ftwo\x1C" "dte\x1F \x1C" "dts~n\x1F"
      "three\x1C" "dte\x1F \x1C" "dtp~n\x1F";
  Run();
  ASSERT_EQ(4u, records().size());
  pgi_keep_deferred_text_invalidate(handle, static_cast<int64_t>(doc.text.find("two") + 1));
  EXPECT_EQ(1u, records().size());
  pgi_keep_deferred_text_invalidate(handle, 0);
  EXPECT_EQ(0u, records().size());
}

// A state saved in the middle of a placement may outlive the segment it
// names; its end code then ends the placement instead of reading freed memory.
TEST_F(DeferredText, PlacementOfADroppedSegmentEnds) {
  doc.text = "\x1C" "dts~n\x1Fone two\x1C" "dte\x1F \x1C" "dtp~n\x1F end";
  Run();
  pgixfs_g.dt_current = records().at(0);
  pgixfs_g.dt_saved_pos = 77;
  pgixfs_g.dt_saved_pos_sub = -1;
  pgi_keep_deferred_text_invalidate(handle, 0);
  int64_t next = 0, pos = 0;
  pgi_keep_deferred_text_end(0, -1, &next, &pos);
  EXPECT_EQ(nullptr, pgixfs_g.dt_current);
  EXPECT_EQ(77, next);
  EXPECT_EQ(-1, pos);
}

TEST_F(DeferredText, ReformattingReusesRecords) {
  doc.text = "\x1C" "dts~n\x1Fone\x1C" "dte\x1F \x1C" "dtp~n\x1F end";
  Words first = Run();
  size_t n = records().size();
  pgixfs_g = page->state;  // the page formatted again from its top
  EXPECT_EQ(first, Run());
  EXPECT_EQ(n, records().size());
}

TEST_F(DeferredText, SegmentWithoutEndRunsToTheEnd) {
  doc.text = "a \x1C" "dts~n\x1Flost words";
  EXPECT_EQ((Words{"a"}), Run());
}

}  // namespace
