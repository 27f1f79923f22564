// CUPS behind the print server interface. The library is loaded when a
// printer is first asked for: most runs print nothing, and loading it with
// the libraries it pulls in (TLS, Kerberos, DNS-SD) takes a good part of the
// program's start.
#include "platform/zqprint.h"

#include <cups/cups.h>

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The CUPS functions used, with the types of the header they were built
// against.
struct CupsLibrary {
  bool loaded = false;
#define ZQPF_CUPS_FUNCTIONS(X)                                                                              \
  X(cupsGetDests2) X(cupsFreeDests) X(cupsGetDest) X(cupsLastError) X(cupsLastErrorString)                \
  X(cupsCopyDestInfo) X(cupsCheckDestSupported) X(cupsFreeDestInfo) X(cupsGetOption) X(cupsAddOption)     \
  X(cupsAddIntegerOption) X(cupsFreeOptions) X(cupsPrintFile2)
#define ZQPF_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  ZQPF_CUPS_FUNCTIONS(ZQPF_CUPS_POINTER)
#undef ZQPF_CUPS_POINTER
};

// The library under its versioned name, as the linker would have recorded
// it; loaded once and kept. Without it every call finds no printer.
const CupsLibrary &Cups() {
  static CupsLibrary library;
  static std::once_flag once;
  std::call_once(once, [] {
    void *handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    bool all = true;
#define ZQPF_CUPS_RESOLVE(name)                                                 \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));     \
  all = all && library.name;
    ZQPF_CUPS_FUNCTIONS(ZQPF_CUPS_RESOLVE)
#undef ZQPF_CUPS_RESOLVE
    library.loaded = all;
  });
  return library;
}

const char kNoCups[] = "The print system (CUPS) could not be loaded.";

bool cups_list(std::vector<std::string> *names) {
  const CupsLibrary &c = Cups();
  if (!c.loaded) return false;
  cups_dest_t *dests = nullptr;
  const int n = c.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; i++) {
    std::string name = dests[i].name;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    names->push_back(name);
  }
  c.cupsFreeDests(n, dests);
  return n > 0 || c.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

bool cups_default(std::string *name) {
  const CupsLibrary &c = Cups();
  if (!c.loaded) return false;
  cups_dest_t *dests = nullptr;
  const int n = c.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t *d = c.cupsGetDest(nullptr, nullptr, n, dests);
  if (d) {
    *name = d->name;
    if (d->instance) *name += std::string("/") + d->instance;
  }
  c.cupsFreeDests(n, dests);
  return d != nullptr;
}

// Runs fn on the destination of a "queue[/instance]" name; false when
// there is no such destination.
template <typename Fn>
bool with_dest(const char *printer, Fn fn) {
  const CupsLibrary &c = Cups();
  if (!c.loaded) return false;
  std::string queue(printer ? printer : ""), instance;
  const size_t slash = queue.find('/');
  if (slash != std::string::npos) instance = queue.substr(slash + 1), queue.resize(slash);
  cups_dest_t *dests = nullptr;
  const int n = c.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t *d = queue.empty() ? nullptr
                                 : c.cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), n, dests);
  const bool ok = d && fn(d);
  c.cupsFreeDests(n, dests);
  return ok;
}

bool cups_accepts_raw(const char *printer) {
  const CupsLibrary &c = Cups();
  return with_dest(printer, [&c](cups_dest_t *d) {
    cups_dinfo_t *info = c.cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d);
    if (!info) return false;
    const bool raw = c.cupsCheckDestSupported(CUPS_HTTP_DEFAULT, d, info, "document-format", CUPS_FORMAT_RAW);
    c.cupsFreeDestInfo(info);
    return raw;
  });
}

std::string cups_make_and_model(const char *printer) {
  const CupsLibrary &c = Cups();
  std::string model;
  with_dest(printer, [&](cups_dest_t *d) {
    if (const char *m = c.cupsGetOption("printer-make-and-model", d->num_options, d->options)) model = m;
    return true;
  });
  return model;
}

bool cups_print(const char *printer, const char *path, const zqpf_print_job *job, std::string *reason) {
  static const zqpf_print_job plain;
  if (!job) job = &plain;
  const CupsLibrary &c = Cups();
  if (!c.loaded) {
    if (reason) *reason = kNoCups;
    return false;
  }
  bool found = false;
  const bool ok = with_dest(printer, [&](cups_dest_t *d) {
    found = true;
    // A paused queue would keep the job without a word until someone
    // resumes it: it is refused here, so the user hears of it now.
    const char *state = c.cupsGetOption("printer-state", d->num_options, d->options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) {
      if (reason) *reason = std::string("The queue \"") + d->name + "\" is paused; resume it (cupsenable " + d->name +
                            ") and send the job again.";
      return false;
    }
    cups_option_t *options = nullptr;
    int count = 0;
    for (int i = 0; i < d->num_options; i++)
      count = c.cupsAddOption(d->options[i].name, d->options[i].value, count, &options);
    if (job->raw) count = c.cupsAddOption("raw", "true", count, &options);
    if (job->copies > 1) count = c.cupsAddIntegerOption("copies", job->copies, count, &options);
    if (job->collate >= 0)
      count = c.cupsAddOption("multiple-document-handling",
                              job->collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                              count, &options);
    if (job->sides >= 0) {
      const char *sides = job->sides == 1 ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                          : job->sides == 2 ? CUPS_SIDES_TWO_SIDED_LANDSCAPE : CUPS_SIDES_ONE_SIDED;
      count = c.cupsAddOption(CUPS_SIDES, sides, count, &options);
    }
    if (job->media && job->media[0]) count = c.cupsAddOption(CUPS_MEDIA, job->media, count, &options);
    if (job->landscape >= 0)
      count = c.cupsAddOption(CUPS_ORIENTATION, job->landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT,
                              count, &options);
    const int id = c.cupsPrintFile2(CUPS_HTTP_DEFAULT, d->name, path, job->title ? job->title : "", count, options);
    c.cupsFreeOptions(count, options);
    if (id <= 0 && reason) *reason = c.cupsLastErrorString() ? c.cupsLastErrorString() : "";
    return id > 0;
  });
  if (!found && reason) *reason = "The printer does not exist.";
  return ok;
}

const zqpf_print_server kCups = {cups_list, cups_default, cups_accepts_raw, cups_make_and_model, cups_print};

}  // namespace

bool zqpf_print_system_running() {
  const CupsLibrary &c = Cups();
  if (!c.loaded) return false;
  cups_dest_t *dests = nullptr;
  const int n = c.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  c.cupsFreeDests(n, dests);
  // No scheduler to ask leaves the list empty with this status.
  return n > 0 || c.cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

namespace {

const zqpf_print_server *g_server = &kCups;

}  // namespace

const zqpf_print_server *zqpf_print_server_get() { return g_server; }

void zqpf_set_print_server(const zqpf_print_server *server) { g_server = server ? server : &kCups; }

bool zqpf_list_printers(std::vector<std::string> *names) { return names && g_server->ListPrinters(names); }

bool zqpf_default_printer(std::string *name) { return name && g_server->DefaultPrinter(name); }

bool zqpf_printer_accepts_raw(const char *printer) { return printer && g_server->AcceptsRaw(printer); }

std::string zqpf_printer_make_and_model(const char *printer) {
  return printer ? g_server->MakeAndModel(printer) : std::string();
}

bool zqpf_print_file(const char *printer, const char *path, const zqpf_print_job *job, std::string *reason) {
  return printer && path && g_server->PrintFile(printer, path, job, reason);
}
