// Word conversion: a generated document of 1,000 pages (about 2 MB of text
// from Debian's licence texts) with headings, lists, a table every ten pages
// and a footnote a page, converted whole; twice the pages for comparison.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "converters/zqwrd.h"
#include "converters/zqwrd_convert.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "tests/support/zqtest_wordgen.h"

namespace {

// The paragraphs of the licence texts, lines joined.
std::vector<std::string> LicenceParagraphs() {
  std::vector<std::string> out;
  const std::string dir = "/usr/share/common-licenses/";
  DIR *d = opendir(dir.c_str());
  std::vector<std::string> names;
  for (dirent *e = d ? readdir(d) : nullptr; e; e = readdir(d))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  if (d) closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    std::ifstream in(dir + name);
    std::string line, paragraph;
    while (std::getline(in, line)) {
      size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos) {
        if (!paragraph.empty()) out.push_back(paragraph);
        paragraph.clear();
        continue;
      }
      if (!paragraph.empty()) paragraph += ' ';
      for (char c : line.substr(first))
        if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) paragraph += c;
    }
    if (!paragraph.empty()) out.push_back(paragraph);
  }
  if (out.empty()) out.push_back("Permission is granted to copy, distribute and modify this text.");
  return out;
}

zqtest::WordPara Cell(const std::u16string &text, const std::string &papx) {
  return zqtest::WordPara{0, papx, {{text, ""}}};
}

std::string Document(int pages) {
  static const std::vector<std::string> paragraphs = LicenceParagraphs();
  using namespace zqtest;
  WordGen g;
  g.compressed = true;  // 8-bit text, as Word writes it for Western languages
  g.styles[1] = {1, 1, "Heading 1", "", ""};
  g.styles[3] = {49, 1, "List Number", "", ""};
  WordList list{1, false, {}};
  for (int i = 0; i < 9; i++) {
    WordLevel l;
    l.text = {static_cast<char16_t>(i), u'.'};
    list.levels.push_back(l);
  }
  g.tables[ZQWRD_KEY_LST] = LstTable({list});
  g.tables[ZQWRD_KEY_LFO] = LfoTable({{1, {}}});
  size_t next = 0;
  int32_t cp = 0, note_cp = 0;
  auto add = [&](const WordPara &p) {
    g.main.push_back(p);
    for (const WordRun &r : p.runs) cp += static_cast<int32_t>(r.text.size());
  };
  const std::string cell = InTable(), row_end = InTable() + RowEnd();
  for (int page = 0; page < pages; page++) {
    if (page % 5 == 0) add(P("Chapter " + std::to_string(page / 5 + 1), 1));
    size_t length = 0;
    bool noted = false;
    while (length < 1900) {
      std::string text = paragraphs[next++ % paragraphs.size()];
      length += text.size();
      if (!noted) {
        // The page's footnote, after the first word.
        size_t space = text.find(' ');
        if (space == std::string::npos) space = text.size();
        g.footnote_refs.push_back(cp + static_cast<int32_t>(space));
        g.footnote_starts.push_back(note_cp);
        std::string note = "Note on page " + std::to_string(page + 1) + ".";
        g.footnotes.push_back(P(note));
        note_cp += static_cast<int32_t>(note.size()) + 1;
        text.insert(space, "\x02");
        noted = true;
      }
      add(P(text));
    }
    for (int item = 0; item < 3; item++)
      add(P("Item " + std::to_string(item + 1) + " of the list", 3, ListOverride(1) + ListLevel(item % 2)));
    if (page % 10 == 9) {
      for (int row = 0; row < 2; row++) {
        add(Cell(U("Term\x07"), cell));
        add(Cell(U("Meaning of the term\x07"), cell));
        add(Cell(U("\x07"), row_end));
      }
    }
    add(P("End of page " + std::to_string(page + 1) + "\x0C"));
  }
  g.footnote_starts.push_back(note_cp);
  return g.Build();
}

}  // namespace

static void BM_WordConvertDocument(benchmark::State &state) {
  const std::string bytes = Document(static_cast<int>(state.range(0)));
  const std::string map = std::string(ZQ_BENCH_RESOURCES) + "zor.mws";
  const std::wstring wide(map.begin(), map.end());
  int64_t written = 0;
  for (auto _ : state) {
    FILE *input = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
    zqerr__s_report report;
    zqerr_report_create(&report);
    zqwrd__s_document doc;
    zqwrd_document_create(&doc, &report);
    FILE *file = std::tmpfile();
    edch *pf = edcopn(file, 0, nullptr);
    std::vector<unsigned char> buffer(1 << 16);
    int64_t marks[8] = {};
    ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 8, 0, 1024);
    int rc = -1;
    if (zqwrd_document_activate_fp(&doc, input) == 0 &&
        zqwrd_stream_activate(&doc.main, &doc, zqwrdOLEStreamName) == 0 && zqwrd_read_header(&doc) == 0) {
      zqwrd__s_options o{};
      o.preserve_hard_page_breaks = 1;
      o.print_pages = ZQWRD_PRINT_INTERNAL;
      o.allow_codes = 1;
      o.user_styles_allowed = 1;
      rc = zqwrd_convert_word_document(&doc, h, &written, &o, nullptr, wide.c_str(), nullptr, nullptr, nullptr,
                                       0, nullptr);
    }
    if (rc != 0) state.SkipWithError("the conversion failed");
    ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
    if (doc.main.ole.active) zqwrd_stream_deactivate(&doc.main, &doc);
    zqwrd_document_destroy(&doc);
    std::fclose(input);
  }
  state.counters["input_bytes"] = static_cast<double>(bytes.size());
  state.counters["output_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_WordConvertDocument)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
