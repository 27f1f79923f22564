// The setup dialog's resource "zqemb.xrc", read with libxml2 (no display):
// every control the dialog's code finds by name is there with its kind, the
// notebook has its four pages, the device panel its seven groups with the
// signature controls as the third item of the Braillo group, and the
// choices whose item order is a configuration value have that many items.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/zqtest.h"

namespace {

struct DocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

std::string Attr(xmlNode *n, const char *name) {
  xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
  std::string s = v ? reinterpret_cast<char *>(v) : "";
  xmlFree(v);
  return s;
}

bool Is(xmlNode *n, const char *element) {
  return n->type == XML_ELEMENT_NODE && strcmp(reinterpret_cast<const char *>(n->name), element) == 0;
}

std::vector<xmlNode *> Children(xmlNode *n, const char *element) {
  std::vector<xmlNode *> out;
  for (xmlNode *c = n ? n->children : nullptr; c; c = c->next)
    if (Is(c, element)) out.push_back(c);
  return out;
}

// Every named object below node: name to class.
void Collect(xmlNode *node, std::map<std::string, std::string> &out) {
  for (xmlNode *c : Children(node, "object")) {
    if (!Attr(c, "name").empty()) out[Attr(c, "name")] = Attr(c, "class");
    Collect(c, out);
  }
}

xmlNode *Find(xmlNode *node, const std::string &name) {
  for (xmlNode *c : Children(node, "object")) {
    if (Attr(c, "name") == name) return c;
    if (xmlNode *f = Find(c, name)) return f;
  }
  return nullptr;
}

// The object a sizer item holds.
xmlNode *Held(xmlNode *sizeritem) {
  std::vector<xmlNode *> o = Children(sizeritem, "object");
  return o.empty() ? nullptr : o[0];
}

bool IsSizer(xmlNode *n) { return n && Attr(n, "class").find("Sizer") != std::string::npos; }

const struct { const char *name, *kind; } kControls[] = {
    {"ZQEMB_DLG_GENERAL_EDIT_CONFIG", "wxTextCtrl"},
    {"ZQEMB_CONFIG_GENERAL_MODEL", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_RB_WINDRIVER", "wxRadioButton"},
    {"ZQEMB_DLG_GENERAL_RB_PORT", "wxRadioButton"},
    {"ZQEMB_DLG_GENERAL_RB_FILE", "wxRadioButton"},
    {"ZQEMB_DLG_GENERAL_LISTBUTTON_WINDRIVER", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_LISTBUTTON_PORT", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_EDIT_FILENAME", "wxTextCtrl"},
    {"ZQEMB_DLG_GENERAL_EDIT_FILENAME_NOTE", "wxStaticText"},
    {"ZQEMB_DLG_GENERAL_SERIAL_INITIALIZE", "wxCheckBox"},
    {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_BAUD", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_DATA_BITS", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_STOP_BITS", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_PARITY", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_HANDSHAKING", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_GROUP_WHERE", "wxStaticText"},
    {"ZQEMB_DLG_GENERAL_LISTBUTTON_WHERE", "wxChoice"},
    {"ZQEMB_DLG_GENERAL_LABEL_DEFAULT_FORM", "wxStaticText"},
    {"ZQEMB_DLG_GENERAL_LISTBUTTON_DEFAULT_FORM", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ALLOW_ESCAPE_CODES", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_MANAGE_ET_SPEAKS", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_LEAVE_ET_SPEAKS_ON", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_SEND_SEEK_TOF", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_GRAPHICS_START_PAGE", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_GRAPHICS_END_PAGE", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ZFOLD", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_PAGE1_DOWN", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_SERIALNO", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_SPACING", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_DOUBLE", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_TARGET", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_MINIMUM", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_SEP_SHEET", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_TIGER_LEGACY", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_OUTPUT", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LABEL_LETTERCASE", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_LETTERCASE", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LABEL_PUNCTUATION", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_PUNCTUATION", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_PRINT55", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_X55_PAGE_REVERSE", "wxCheckBox"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_VSHIFT_LISTBUTTON", "wxChoice"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_LEFT_MARGIN", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_RANGE_LEFT_MARGIN", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_RIGHT_MARGIN_OFFSET", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_RIGHT_MARGIN_OFFSET", "wxTextCtrl"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_RANGE_RIGHT_MARGIN_OFFSET", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_TOP_MARGIN", "wxStaticText"},
    {"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN", "wxTextCtrl"},
    {"ZQEMB_DLG_TRANSEND_PRINTER_FILTER", "wxChoice"},
    {"ZQEMB_DLG_TRANSEND_PRINTER", "wxListBox"},
    {"ZQEMB_DLG_TRANSEND_FONT", "wxListBox"},
    {"ZQEMB_DLG_TRANSEND_FONTSIZE", "wxRadioBox"},
    {"ZQEMB_DLG_TRANSEND_ADJUST_H", "wxSpinCtrl"},
    {"ZQEMB_DLG_TRANSEND_ADJUST_V", "wxSpinCtrl"},
    {"ZQEMB_DLG_TRANSEND_BLURB_ENABLED", "wxStaticText"},
    {"ZQEMB_DLG_TRANSEND_CONTACT_ENABLED", "wxStaticText"},
    {"ZQEMB_DLG_ADVANCED_JOB_CUSTOM", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_JOB_START_LABEL", "wxStaticText"},
    {"ZQEMB_DLG_ADVANCED_JOB_START", "wxTextCtrl"},
    {"ZQEMB_DLG_ADVANCED_JOB_END_LABEL", "wxStaticText"},
    {"ZQEMB_DLG_ADVANCED_JOB_END", "wxTextCtrl"},
    {"ZQEMB_DLG_ADVANCED_EOL", "wxChoice"},
    {"ZQEMB_DLG_ADVANCED_RB_EOL_FULL", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_EOP", "wxChoice"},
    {"ZQEMB_DLG_ADVANCED_RB_EOP_FULL", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_RB_PAD", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_PROMPT_NEW_PAGE", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_TIMING_RB_1BY1", "wxCheckBox"},
    {"ZQEMB_DLG_ADVANCED_TIMING_LABEL_ADDITIONAL_DELAY", "wxStaticText"},
    {"ZQEMB_DLG_ADVANCED_TIMING_EDIT_ADDITIONAL_DELAY", "wxTextCtrl"},
    {"ZQEMB_DLG_ADVANCED_TIMING_LABEL_SERIAL_DELAY", "wxStaticText"},
    {"ZQEMB_DLG_ADVANCED_TIMING_EDIT_SERIAL_DELAY", "wxTextCtrl"},
};

}  // namespace

TEST(EmbSetupResource, EveryControlWithItsKind) {
  Doc doc(xmlReadFile((zqtest::ResourcesDir() + "en/zqemb.xrc").c_str(), nullptr, XML_PARSE_NONET));
  ASSERT_NE(nullptr, doc);
  xmlNode *root = xmlDocGetRootElement(doc.get());
  xmlNode *dialog = Find(root, "ZQEMB_CONFIG_EDIT");
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("wxDialog", Attr(dialog, "class"));
  std::map<std::string, std::string> named;
  Collect(dialog, named);
  for (const auto &c : kControls) EXPECT_EQ(c.kind, named[c.name]) << c.name;
  EXPECT_EQ("wxButton", named["wxID_OK"]);
  EXPECT_EQ("wxButton", named["wxID_Cancel"]);
  EXPECT_EQ("wxNotebook", named["ZQEMB_CONFIG_NOTEBOOK"]);

  // Four pages: general, device settings, RizuRedi RA, advanced.
  const std::vector<xmlNode *> pages = Children(Find(dialog, "ZQEMB_CONFIG_NOTEBOOK"), "object");
  ASSERT_EQ(4u, pages.size());
  const char *first[] = {"ZQEMB_DLG_GENERAL_EDIT_CONFIG", "ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT",
                         "ZQEMB_DLG_TRANSEND_PRINTER", "ZQEMB_DLG_ADVANCED_JOB_CUSTOM"};
  for (size_t i = 0; i < pages.size(); i++) {
    EXPECT_EQ("notebookpage", Attr(pages[i], "class"));
    EXPECT_NE(nullptr, Find(pages[i], first[i])) << i;
  }
  EXPECT_NE(nullptr, Find(pages[1], "ZQEMB_CONFIG_DEVICE_SETTINGS_PANEL"));

  // The device panel's sizer: seven groups, each a sizer, in this order.
  xmlNode *panel = Find(dialog, "ZQEMB_CONFIG_DEVICE_SETTINGS_PANEL");
  ASSERT_NE(nullptr, panel);
  xmlNode *top = Children(panel, "object").empty() ? nullptr : Children(panel, "object")[0];
  ASSERT_TRUE(IsSizer(top));
  const std::vector<xmlNode *> groups = Children(top, "object");
  ASSERT_EQ(7u, groups.size());
  const char *member[] = {"ZQEMB_DLG_DEVICE_SETTINGS_ALLOW_ESCAPE_CODES",
                          "ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_PAGE1_DOWN",
                          "ZQEMB_DLG_DEVICE_SETTINGS_X55_PAGE_REVERSE",
                          "ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM",
                          "ZQEMB_DLG_DEVICE_SETTINGS_TIGER_LEGACY",
                          "ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN",
                          "ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT"};
  for (size_t i = 0; i < groups.size(); i++) {
    ASSERT_EQ("sizeritem", Attr(groups[i], "class")) << i;
    ASSERT_TRUE(IsSizer(Held(groups[i]))) << i;
    EXPECT_NE(nullptr, Find(Held(groups[i]), member[i])) << i;
  }
  const std::vector<xmlNode *> braillo = Children(Held(groups[1]), "object");
  ASSERT_GE(braillo.size(), 3u);
  xmlNode *signature = Held(braillo[2]);
  ASSERT_TRUE(IsSizer(signature));
  for (const char *name : {"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE",
                           "ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_TARGET",
                           "ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_MINIMUM"})
    EXPECT_NE(nullptr, Find(signature, name)) << name;

  // Choices whose item k is a configuration value k.
  const struct { const char *name; size_t items; } kItems[] = {
      {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_DATA_BITS", 2},
      {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_STOP_BITS", 2},
      {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_PARITY", 3},
      {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_HANDSHAKING", 3},
      {"ZQEMB_DLG_GENERAL_LISTBUTTON_WHERE", 2},
      {"ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM", 7},
      {"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_DOUBLE", 2},
      {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_LETTERCASE", 2},
      {"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_PUNCTUATION", 2},
      {"ZQEMB_DLG_DEVICE_SETTINGS_VSHIFT_LISTBUTTON", 5},
      {"ZQEMB_DLG_TRANSEND_PRINTER_FILTER", 3},
      {"ZQEMB_DLG_TRANSEND_FONTSIZE", 4},
      {"ZQEMB_DLG_ADVANCED_EOL", 3},
      {"ZQEMB_DLG_ADVANCED_EOP", 7},
  };
  for (const auto &k : kItems) {
    xmlNode *n = Find(dialog, k.name);
    ASSERT_NE(nullptr, n) << k.name;
    const std::vector<xmlNode *> content = Children(n, "content");
    ASSERT_EQ(1u, content.size()) << k.name;
    EXPECT_EQ(k.items, Children(content[0], "item").size()) << k.name;
  }
  // The baud rates are the decimal texts the serial port takes.
  xmlNode *baud = Find(dialog, "ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_BAUD");
  ASSERT_NE(nullptr, baud);
  std::vector<std::string> rates;
  for (xmlNode *i : Children(Children(baud, "content")[0], "item")) {
    xmlChar *t = xmlNodeGetContent(i);
    rates.push_back(reinterpret_cast<char *>(t));
    xmlFree(t);
  }
  EXPECT_EQ((std::vector<std::string>{"110", "300", "600", "1200", "2400", "4800", "9600", "19200",
                                      "38400"}),
            rates);
}
