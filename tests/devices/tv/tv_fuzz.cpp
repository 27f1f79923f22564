// Fuzz target of what the TactileView editor sends back: the same bytes as
// a response to an outstanding request and as a labels file.
#include "devices/tvRequest.h"

#include <cstdint>
#include <string>

#include "editor/pgiobj.h"
#include "files/zorEmbeddedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  zorEmbeddedImage picture("pic", nullptr, nullptr);
  pgiEmbeddedObjectLabelArray labels;
  tvRequest::LoadLabelsBytes(bytes, &picture, labels);

  // The corpus answers the id "-pic"; no document is open, so a response
  // that reaches the request ends there, and the request with it.
  tvRequestMap &map = tvRequestMap::Get();
  auto *request = new tvRequest("", "pic", "EDIT", wxLANGUAGE_DEFAULT, nullptr, 0, "ZOR", "", nullptr);
  map.Add(request);
  if (!map.HandleEvent(bytes.data(), bytes.size()) && map.find("-pic") != map.end()) {
    map.erase("-pic");
    delete request;
  }
  return 0;
}
