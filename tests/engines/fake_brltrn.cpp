// A stand-in for the outside braille translation library, built as a shared
// library for the client's tests. Its version comes from FAKE_MAJOR and
// FAKE_MINOR; FAKE_NO_CREATEA leaves one function out. A table path that
// contains "refuse" is refused; the engine "translates" by upper-casing.
#include <cstdint>
#include <cwchar>
#include <cwctype>

#ifndef FAKE_MAJOR
#define FAKE_MAJOR 8
#endif
#ifndef FAKE_MINOR
#define FAKE_MINOR 1
#endif

namespace {
int created = 0, destroyed = 0;
int engine_storage[64];
bool refused(const wchar_t *path) { return path && wcsstr(path, L"refuse"); }
}  // namespace

extern "C" {
__attribute__((visibility("default"))) uint16_t BRLTRN_Version(uint16_t *major, uint16_t *minor) {
  *major = FAKE_MAJOR;
  *minor = FAKE_MINOR;
  return 0;
}
#ifndef FAKE_NO_CREATEA
__attribute__((visibility("default"))) uint16_t BRLTRN_CreateA(const char *, const char *, void **,
                                                               const char *, const char *) {
  return 1;
}
#endif
__attribute__((visibility("default"))) uint16_t BRLTRN_CreateW(const wchar_t *btb, const wchar_t *sct,
                                                               void **handle, const wchar_t *,
                                                               const wchar_t *) {
  if (refused(btb) || refused(sct) || created >= 64) return 0x0102;
  *handle = &engine_storage[created++];
  return 0;
}
__attribute__((visibility("default"))) uint16_t BRLTRN_Destroy(void **handle) {
  if (!handle || !*handle) return 1;
  ++destroyed;
  *handle = nullptr;
  return 0;
}
__attribute__((visibility("default"))) uint16_t BRLTRN_TranslateString(void *, const wchar_t *in,
                                                                       wchar_t *out, uint16_t size,
                                                                       uint16_t, void *) {
  uint16_t i = 0;
  for (; in[i] && i + 1 < size; ++i) out[i] = static_cast<wchar_t>(towupper(in[i]));
  out[i] = 0;
  return 0;
}
__attribute__((visibility("default"))) uint16_t BRLTRN_AddScrub(void *, const wchar_t *sbt, int, int) {
  return refused(sbt) ? 0x0203 : 0;
}
__attribute__((visibility("default"))) uint16_t BRLTRN_AddSecondaryTranslator(void *, const wchar_t *btb,
                                                                              const wchar_t *sct) {
  return refused(btb) || refused(sct) ? 0x0304 : 0;
}
// For the tests: engines made and destroyed so far.
__attribute__((visibility("default"))) int fake_created() { return created; }
__attribute__((visibility("default"))) int fake_destroyed() { return destroyed; }
}
