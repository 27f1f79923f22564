// A braille code page choice: which of the code pages of "display.cpt" is in
// use. The settings keep its index; loading the page's tables belongs to the
// code-page reader, which extends this record.
#pragma once

class zorCodePage {
 public:
  zorCodePage() = default;
  zorCodePage(const zorCodePage &) = delete;
  zorCodePage &operator=(const zorCodePage &) = delete;

  // Selects the code page at index (0 is the default page).
  void SetIndex(int index) { m_index = index < 0 ? 0 : index; }
  int GetIndex() const { return m_index; }

 private:
  int m_index = 0;   // position in the code-page file
};
