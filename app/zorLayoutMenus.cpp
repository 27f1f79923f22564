// The Layout code items.
#include "app/zorLayoutMenus.h"

#include "base/zorAppUtil.h"
#include "documents/zorChangeFlags.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorSelection.h"
#include "documents/zorWindowUpdate.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"

namespace {

#define POINT(t) {{t, ZOR_PLACE_POINT}, {nullptr, 0}}, nullptr, false
#define PAIR(a, b) {{a, ZOR_PLACE_START}, {b, ZOR_PLACE_END}}, nullptr, false
#define START(t) {{t, ZOR_PLACE_START}, {nullptr, 0}}, nullptr, false
#define WORD(t) {{t, ZOR_PLACE_WORD}, {nullptr, 0}}, nullptr, false
#define SHORTCUT(n) {{nullptr, 0}, {nullptr, 0}}, n, false
#define NONE {{nullptr, 0}, {nullptr, 0}}, nullptr, false

const zorLayoutCodeItem kItems[] = {
    // Translation codes.
    {1701, ZOR_CODE_SHORTCUT, SHORTCUT("Grade0Code")},
    {1702, ZOR_CODE_INSERT, POINT("[tx][g1]")},
    {1703, ZOR_CODE_INSERT, POINT("[tx][g2]")},
    {1704, ZOR_CODE_SHORTCUT, SHORTCUT("ComputerBrailleCode")},
    {1705, ZOR_CODE_INSERT, POINT("[g1][fl-span]")},
    {1706, ZOR_CODE_INSERT, POINT("[g1][fl-lifg]")},
    // Character codes.
    {1801, ZOR_CODE_INSERT, {{"&+", ZOR_PLACE_PLAIN}, {nullptr, 0}}, nullptr, false},
    {1802, ZOR_CODE_TERMSIGN, NONE},
    {1803, ZOR_CODE_HARDSPACE, {{"\x1E", ZOR_PLACE_PLAIN}, {nullptr, 0}}, nullptr, false},
    {1804, ZOR_CODE_INSERT, PAIR("[:]", "[;]")},
    // Line codes.
    {1901, ZOR_CODE_INSERT, POINT("[l]")},
    {1902, ZOR_CODE_INSERT, POINT("[sk1]")},
    {1903, ZOR_CODE_INSERT, POINT("[skn]")},
    {1904, ZOR_CODE_INSERT, PAIR("[hds]", "[hde]")},
    {1905, ZOR_CODE_INSERT, POINT("[fr]")},
    {1906, ZOR_CODE_SHORTCUT, SHORTCUT("FlushRightCode")},
    {1907, ZOR_CODE_INSERT, POINT("[l][run]")},
    {1908, ZOR_CODE_INSERT, POINT("[svsbl0]")},
    {1909, ZOR_CODE_INSERT, POINT("[svsbl1]")},
    {1910, ZOR_CODE_PARAGRAPH, NONE},
    // Left margin.
    {2001, ZOR_CODE_INSERT, POINT("[ind1]")},
    {2002, ZOR_CODE_INSERT, POINT("[ind2]")},
    {2003, ZOR_CODE_INSERT, POINT("[ind3]")},
    {2004, ZOR_CODE_INSERT, POINT("[ind4]")},
    {2005, ZOR_CODE_INSERT, POINT("[ind5]")},
    {2006, ZOR_CODE_INSERT, POINT("[ind7]")},
    {2007, ZOR_CODE_INSERT, POINT("[ind9]")},
    {2008, ZOR_CODE_INSERT, POINT("[ind11]")},
    {2009, ZOR_CODE_INSERT, POINT("[ind13]")},
    // Right margin.
    {2101, ZOR_CODE_INSERT, POINT("[rm0]")},
    {2102, ZOR_CODE_INSERT, POINT("[rm1]")},
    {2103, ZOR_CODE_INSERT, POINT("[rm2]")},
    {2104, ZOR_CODE_INSERT, POINT("[rm4]")},
    {2105, ZOR_CODE_INSERT, POINT("[rm6]")},
    // Runover.
    {2201, ZOR_CODE_INSERT, POINT("[ptye]")},
    {2202, ZOR_CODE_INSERT, POINT("[ptys1]")},
    {2203, ZOR_CODE_INSERT, POINT("[ptys2]")},
    {2204, ZOR_CODE_INSERT, POINT("[ptys3]")},
    {2205, ZOR_CODE_INSERT, POINT("[ptys4]")},
    {2206, ZOR_CODE_INSERT, POINT("[ptys5]")},
    {2207, ZOR_CODE_INSERT, POINT("[ptys6]")},
    {2208, ZOR_CODE_INSERT, POINT("[ptys8]")},
    {2209, ZOR_CODE_INSERT, POINT("[ptys10]")},
    // Mathematics.
    {2301, ZOR_CODE_INSERT, PAIR("[tcs]", "[tce]")},
    {2302, ZOR_CODE_INSERT, PAIR("[ts]", "[te]")},
    {2304, ZOR_CODE_INSERT, PAIR("[bs]", "[be]")},
    {2305, ZOR_CODE_INSERT, PAIR("[ps]", "[pe]")},
    {2306, ZOR_CODE_INSERT, START("[e]")},
    {2307, ZOR_CODE_INSERT, PAIR("[us]", "[ue]")},
    {2308, ZOR_CODE_INSERT, PAIR("[os]", "[oe]")},
    {2310, ZOR_CODE_INSERT, {{"[fs]", ZOR_PLACE_START}, {"[fl][fe]", ZOR_PLACE_END}}, nullptr, true},
    {2311, ZOR_CODE_INSERT, PAIR("[sqrts]", "[sqrte]")},
    {2312, ZOR_CODE_INSERT, {{"[ixrts]", ZOR_PLACE_START}, {"[ixrtd][ixrte]", ZOR_PLACE_END}}, nullptr, true},
    {2314, ZOR_CODE_INSERT, WORD("[i]")},
    {2315, ZOR_CODE_INSERT, WORD("[ii]")},
    {2316, ZOR_CODE_INSERT, PAIR("[fts~b]", "[fte~b]")},
    {2317, ZOR_CODE_INSERT, PAIR("[fts~i]", "[fte~i]")},
    {2318, ZOR_CODE_INSERT, START("[eqvn]")},
    {2319, ZOR_CODE_INSERT, PAIR("[ons]", "[one]")},
    {2320, ZOR_CODE_INSERT, START("[rmn]")},
    {2321, ZOR_CODE_INSERT, PAIR("[ecans]", "[ecane]")},
    {2323, ZOR_CODE_INSERT, POINT("[bar]")},
    {2324, ZOR_CODE_INSERT, POINT("[evb]")},
    {2325, ZOR_CODE_INSERT, POINT("[bline]")},
    {2326, ZOR_CODE_INSERT, START("[enclis]")},
    {2327, ZOR_CODE_INSERT, START("[nr]")},
    // Page codes.
    {2401, ZOR_CODE_SHORTCUT, SHORTCUT("NewPageCode")},
    {2402, ZOR_CODE_SHORTCUT, SHORTCUT("NewRefPageCode")},
    {2403, ZOR_CODE_INSERT, PAIR("[kps]", "[kpe]")},
    {2404, ZOR_CODE_INSERT, PAIR("[vcs]", "[vce]")},
};

#undef POINT
#undef PAIR
#undef START
#undef WORD
#undef SHORTCUT
#undef NONE

const int kItemCount = static_cast<int>(sizeof kItems / sizeof kItems[0]);

}  // namespace

const zorLayoutCodeItem *zorLayoutCodeItemFor(int id) {
  for (const zorLayoutCodeItem &item : kItems)
    if (item.id == id) return &item;
  return nullptr;
}

const zorLayoutCodeItem *zorLayoutCodeItems(int *count) {
  if (count) *count = kItemCount;
  return kItems;
}

bool zorRunLayoutCodeItemWith(zorWindSpecs *document, int id, const zorCodeInserter &inserter) {
  const zorLayoutCodeItem *item = zorLayoutCodeItemFor(id);
  if (!item || !document) return false;
  switch (item->action) {
    case ZOR_CODE_PARAGRAPH:
      // The paragraph break checks its change itself.
      inserter.insert_paragraph_break(document);
      return true;
    case ZOR_CODE_HARDSPACE:
      if (!zorCheckSimpleChangeAndSetFlag(document, 0x1E)) return false;
      break;
    default:
      if (!zorSetChangeFlag(document, ZOR_CHANGE_STRUCTURE)) return false;
      break;
  }
  switch (item->action) {
    case ZOR_CODE_SHORTCUT:
      // An empty shortcut inserts nothing; the change stays recorded.
      inserter.insert_shortcut(document, item->shortcut);
      break;
    case ZOR_CODE_TERMSIGN:
      inserter.insert_text(document, document->m_Kind == ZOR_WDT_BRAILLE ? ",'" : "&@", ZOR_PLACE_PLAIN);
      break;
    default:
      for (const zorCodeInsertion &step : item->insert)
        if (step.text) inserter.insert_text(document, step.text, step.placement);
      break;
  }
  if (item->endSelectionAfter && document->m_SelectionActive) {
    inserter.end_selection(document);
    if (document->m_Editor) doe_move(document->m_Editor, 0);
  }
  return true;
}

namespace {

int InsertText(zorWindSpecs *document, const char *text, int placement) {
  zorMenuInsertText(document, text, placement);
  return 1;
}

const zorCodeInserter kProgram = {InsertText, zorInsertShortcut, zorMenuInsertParagraphBreak, zorEndSel};

}  // namespace

bool zorLayoutCodeItemIsWired(int id) { return zorLayoutCodeItemFor(id) != nullptr; }

bool zorRunLayoutCodeItem(zorWindSpecs *&document, int id) {
  if (!zorRunLayoutCodeItemWith(document, id, kProgram)) return false;
  zorMoreEventsOrUpdateWindow(&document);
  return true;
}
