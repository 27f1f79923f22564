// The ports of an embossing job: opening and closing the port of each pass,
// naming file ports, the writing thread that feeds the port, the print
// server that takes spooled passes, and the direct FTDI device.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Emb_Job__struct;
struct structZOR_DEVICE_THREAD_DATA;

// Opens the port of the current pass: 0, 1 when the user cancelled the
// "Emboss To" dialog, -1 on failure (the outputs, each may be null, then
// hold the error as Emb_Job_GetError gives it).
int Emb_Job_OpenPort(Emb_Job__struct *job, char *errorFile, int errorFileSize, int *errorLine,
                     char *errorText, int errorTextSize);
// Closes the current port; a spooled file stays for Emb_Job_PrintSpool. A
// file port's temporary file takes the file's place when keep is set, and
// goes otherwise (a cancel, a failure), leaving an earlier file as it was.
// 0, or -1 with the error recorded when the file could not take its place.
int Emb_Job_ClosePort(Emb_Job__struct *job, bool keep = true);
// Prints the spooled file of the pass just closed on its print queue, then
// removes it; nothing without one, and nothing printed for a cancelled job.
// -1 with the error recorded when the queue refuses the file, else 0.
int Emb_Job_PrintSpool(Emb_Job__struct *job);
// The port name of the current pass, file names with their substitutions.
const char *Emb_Job_PassPortName(Emb_Job__struct *job, char *buffer, size_t size);
// True during the ink pre-pass and for a family that draws its pages.
bool Emb_Job_PassUsesDC(Emb_Job__struct *job);
// "${PASS}" becomes the number; out, always terminated within size.
char *Emb_FileNameWithPassNumber(char *out, size_t size, const char *name, int number);
// "${VERSION}" becomes EMB_VERSION_TEXT and, when the library's store tag
// is not empty, a blank and the tag with ":" turned into "-".
char *Emb_FileNameWithVersion(char *out, size_t size, const char *name, Emb_Job__struct *job);
char *Emb_FileNameWithSubstitutions(char *out, size_t size, const char *name,
                                    Emb_Job__struct *job, int number);
// The name of this platform in a "${VERSION}" substitution.
#define EMB_VERSION_TEXT "Linux"
// The path last chosen in the "Emboss To" dialog (256 characters at most).
void Emb_Job_SaveDialogPath(Emb_Job__struct *job, const wchar_t *path);
const wchar_t *Emb_Job_ReadDialogPath(Emb_Job__struct *job);

// Opens an output file for path: a new unnamed file in its folder (created
// 0644; temp emptied), or where the file system has none a temporary file
// beside it (its name in temp); refused when path is a symbolic link or
// names something else than a regular file; the descriptor, or -1 with
// errno set. The file at path is not touched until Emb_PlaceOutputFile.
int Emb_OpenOutputFile(const char *path, std::string *temp);
// Puts the finished output file of fd in the place of target: the named
// temporary file renamed, or the unnamed one linked and renamed. 0, or -1
// with errno set.
int Emb_PlaceOutputFile(int fd, const std::string &temp, const std::string &target);

// The writing thread of a job. Started once the first byte port is open;
// every request queued before Emb_Writer_Stop is written, unless the job is
// cancelled (waits ask its cancel test, and a cancel drops what is left) or
// the port fails (an error, or no byte taken for the stall limit).
// 0 started; -1 (errno set) when the thread cannot be created.
int Emb_Writer_Start(Emb_Job__struct *job);
// Queues a copy of the bytes; 0, or -1 without a thread or memory or once
// the port has failed. After a cancel or a failed port the bytes are dropped.
int Emb_Writer_Push(Emb_Job__struct *job, const unsigned char *bytes, int length);
// Waits until every request queued so far has been written; the first
// write error of the port (errno value), or 0.
int Emb_Writer_Drain(Emb_Job__struct *job);
// Writes what is queued, ends the thread and forgets it; the first write
// error of the port, or 0.
int Emb_Writer_Stop(Emb_Job__struct *job);
// Requests not yet written; 0 without a thread.
int Emb_Writer_Pending(Emb_Job__struct *job);
// For tests: how long a port may take no byte before it counts as failed
// (60 seconds; 0 or less restores that).
void Emb_Writer_SetStallLimit(int milliseconds);
// The stall limit in force, in milliseconds.
int Emb_Writer_StallLimit();

// The print server: the queues it offers and printing a file on one.
struct Emb_PrintServer {
  // The queue names; false when the list cannot be had.
  bool (*ListPrinters)(std::vector<std::string> *names);
  // Whether the queue takes "application/vnd.cups-raw".
  bool (*AcceptsRaw)(const char *printer);
  // Prints path on printer as a job of that title, raw or typed by the
  // server; true when the server took it.
  bool (*PrintFile)(const char *printer, const char *path, const char *title, bool raw);
  // A drawing context on printer with its document started under title;
  // sizes in tenths of a millimetre. Null when it cannot be made.
  void *(*StartDocument)(const char *printer, const wchar_t *title, bool duplex, int width,
                         int length, bool landscape);
  // Ends the document (when started) and deletes the context.
  void (*EndDocument)(void *dc, bool started);
  // PrintFile with the server's reason for a refusal in *reason; may be
  // null, when PrintFile is used and no reason is known.
  bool (*PrintFileWithReason)(const char *printer, const char *path, const char *title, bool raw,
                              std::string *reason) = nullptr;
  // The default queue's name; false when there is none. May be null: no default.
  bool (*DefaultPrinter)(std::string *name) = nullptr;
  // Whether the print system can be asked at all. May be null: it can.
  bool (*Running)() = nullptr;
};
// Replaces the print server (CUPS); null restores CUPS. For tests.
void Emb_SetPrintServer(const Emb_PrintServer *server);

// The direct FTDI device: the functions of libftdi1 a port needs, loaded by
// name at run time. A test may hand in its own table.
struct Emb_FtdiApi {
  struct ftdi_context *(*ftdi_new)();
  void (*ftdi_free)(struct ftdi_context *);
  int (*ftdi_usb_open_desc)(struct ftdi_context *, int vendor, int product,
                            const char *description, const char *serial);
  int (*ftdi_usb_close)(struct ftdi_context *);
  int (*ftdi_write_data)(struct ftdi_context *, const unsigned char *buf, int size);
  // The descriptions of the attached devices of that vendor and product;
  // built from ftdi_usb_find_all and ftdi_usb_get_strings.
  bool (*list)(int vendor, int product, std::vector<std::string> *descriptions);
  // The line of the device; libftdi's values (bits 8, stop bit 1 is 0, no parity 0).
  int (*ftdi_set_baudrate)(struct ftdi_context *, int baudrate);
  int (*ftdi_set_line_property)(struct ftdi_context *, int bits, int stop, int parity);
  // Bytes read (0 when none has come), or a negative failure.
  int (*ftdi_read_data)(struct ftdi_context *, unsigned char *buf, int size);
};
// Replaces the FTDI functions; null goes back to "libftdi1.so.2". For tests.
void Emb_FtdiSetApi(const Emb_FtdiApi *api);
// True when the FTDI library is usable and an attached device of the
// model set's vendor and product has that description (ignoring case);
// the device's own spelling of it in *found when given.
bool Emb_FtdiDeviceInList(Emb_Job__struct *job, const char *description,
                          std::string *found = nullptr);
// Opens that device into the job's port: 0, or -1 with the error recorded.
int Emb_FtdiOpen(Emb_Job__struct *job, const char *description);
// Closes the job's FTDI device; 0.
int Emb_FtdiClose(Emb_Job__struct *job);
// Writes all bytes; true when the device took them all.
bool Emb_FtdiWrite(Emb_Job__struct *job, const unsigned char *bytes, int length);
// Whether the FTDI library (or a test's table) is there.
bool Emb_FtdiUsable();
// The descriptions of the attached devices of that vendor and product; empty
// without the library.
std::vector<std::string> Emb_FtdiDescriptions(int vendor, int product);
// Sets the port's device to that speed and line (libftdi's values); false
// when either fails or the port has no device.
bool Emb_FtdiSetLine(structZOR_DEVICE_THREAD_DATA *port, int baud, int bits, int stop, int parity);
// One read or one write on the port's device: the bytes moved, -1 on failure.
int Emb_FtdiRead(structZOR_DEVICE_THREAD_DATA *port, unsigned char *buffer, int length);
int Emb_FtdiWriteOnce(structZOR_DEVICE_THREAD_DATA *port, const unsigned char *bytes, int length);
