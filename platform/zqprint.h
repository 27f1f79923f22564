// The system's print server (CUPS): its queues, and handing a finished file
// to one as a job. The embosser library and the window layer both print
// through here. A test puts a print sink of its own in front of CUPS.
#pragma once

#include <string>
#include <vector>

// How a job is to be printed. Zero and empty fields leave the queue's own
// setting.
struct zqpf_print_job {
  const char *title = "";     // the job's name
  bool raw = false;           // "application/vnd.cups-raw": passed on untouched
  int copies = 0;             // more than 1: that many copies
  int collate = -1;           // 1 collated, 0 not, -1 the queue's setting
  int sides = -1;             // 0 one-sided, 1 long edge, 2 short edge, -1 the queue's
  const char *media = "";     // a paper name of the print server ("iso_a4_210x297mm", "na_letter_8.5x11in")
  int landscape = -1;         // 1 landscape, 0 portrait, -1 as the document says
};

// The print server. Each member answers what CUPS would.
struct zqpf_print_server {
  // The queue names ("queue" or "queue/instance"); false when the list
  // cannot be had.
  bool (*ListPrinters)(std::vector<std::string> *names);
  // The default queue's name; false when there is none.
  bool (*DefaultPrinter)(std::string *name);
  // Whether the queue takes raw documents.
  bool (*AcceptsRaw)(const char *printer);
  // The queue's make and model; "" when unknown.
  std::string (*MakeAndModel)(const char *printer);
  // Prints the file at path on printer; true when the server took the job,
  // else false with the server's reason in *reason.
  bool (*PrintFile)(const char *printer, const char *path, const zqpf_print_job *job, std::string *reason);
};

// The server in use: CUPS, unless a test has put its own in front.
const zqpf_print_server *zqpf_print_server_get();
// Replaces the server; null restores CUPS. For tests.
void zqpf_set_print_server(const zqpf_print_server *server);

// Whether CUPS itself can be asked: false when its library cannot be loaded
// or its scheduler is not running.
bool zqpf_print_system_running();

// Shorthands for the server in use.
bool zqpf_list_printers(std::vector<std::string> *names);
bool zqpf_default_printer(std::string *name);
bool zqpf_printer_accepts_raw(const char *printer);
std::string zqpf_printer_make_and_model(const char *printer);
bool zqpf_print_file(const char *printer, const char *path, const zqpf_print_job *job, std::string *reason);
