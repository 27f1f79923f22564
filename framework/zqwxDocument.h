// The document base class: an undo log of described changes made of
// undoable pieces, a modified state that follows undo and redo, named values
// kept as XML elements, and the connections through which other instances
// of the program handed the document over.
#pragma once

#include "framework/zqwxApp.h"

#include <wx/docview.h>
#include <wx/sckipc.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxXmlNode;
class zqwxDocument;

// One undoable step; derived classes keep what they need to undo and redo it.
class zqwxDocUndoPiece {
 public:
  virtual ~zqwxDocUndoPiece() = default;
  virtual void Undo() {}
  virtual void Redo() {}
};

// One user-level change: its pieces, undone and redone as a whole.
class zqwxDocUndoChange {
 public:
  explicit zqwxDocUndoChange(const wxString &description) : m_description(description) {}
  void AddPiece(zqwxDocUndoPiece *piece);   // takes ownership
  void Undo();                              // the pieces from the last to the first
  void Redo();                              // the pieces from the first to the last
  const wxString &GetDescription() const { return m_description; }

 private:
  std::vector<std::unique_ptr<zqwxDocUndoPiece>> m_pieces;   // in the order added
  wxString m_description;                                    // what a menu shows
};

// Changes, oldest first; at most kMaxChanges.
class zqwxDocUndoLog {
 public:
  // How far back undo reaches: a fixed depth, as every editor of the
  // program has offered it.
  enum { kMaxChanges = 100 };

  // Appends the change as the newest (taking ownership) and deletes the
  // oldest ones beyond the limit.
  void Add(std::unique_ptr<zqwxDocUndoChange> change);
  // Removes the newest change and gives it to the caller; null when empty.
  std::unique_ptr<zqwxDocUndoChange> TakeNewest();
  const zqwxDocUndoChange *Newest() const { return m_changes.empty() ? nullptr : m_changes.back().get(); }
  bool IsEmpty() const { return m_changes.empty(); }
  size_t GetCount() const { return m_changes.size(); }
  void Clear() { m_changes.clear(); }

 private:
  std::vector<std::unique_ptr<zqwxDocUndoChange>> m_changes;   // oldest first
};

// A connection from another instance that handed a document to this one.
class zqwxDocumentConnection : public wxTCPConnection {
 public:
  zqwxDocumentConnection() = default;
  void SetDocument(zqwxDocument *document) { m_document = document; }
  zqwxDocument *GetDocument() const { return m_document; }

  // The text is the document options' text form: opens the document it names.
  bool OnExec(const wxString &topic, const wxString &data) override;
  // Tells the application, before and after deleting itself.
  bool OnDisconnect() override;

 private:
  zqwxDocument *m_document = nullptr;   // not owned; null until a document takes it
};

class zqwxDocument : public wxDocument {
 public:
  // Registers the document with the application object.
  zqwxDocument();
  // Deletes the connections, the changes and the logs; unregisters.
  ~zqwxDocument() override;

  // Recording. AddPiece and End need a record in progress; Start discards
  // one still in progress.
  void UndoRecordStart(const wxString &description);
  void UndoRecordAddPiece(zqwxDocUndoPiece *piece);   // takes ownership
  bool UndoRecordInProgress() const { return m_record != nullptr; }
  void UndoRecordEnd();

  // Undo and redo. With an empty log Undo and Redo change nothing (and
  // assert in a debug build): CanUndo is true during a record even when the
  // log is empty.
  bool CanUndo() const;
  bool CanUndo(wxString &description) const;
  bool CanRedo() const;
  bool CanRedo(wxString &description) const;
  void Undo();
  void Redo();

  // False also makes the document count as saved.
  void Modify(bool modified) override;
  bool IsModified() const override;

  // A named value as an element holding one text node; the caller owns it.
  // Numbers are written in the C locale, whatever the user's.
  static wxXmlNode *CreateValueNode(const wxString &name, const wxString &value);
  static wxXmlNode *CreateValueNode(const wxString &name, int value);
  static wxXmlNode *CreateValueNode(const wxString &name, double value);
  // True when node is an element named name with exactly one child, a text
  // node (for the numbers: a whole number in the C locale); otherwise false
  // and value is left alone.
  static bool ParseValueNode(const wxXmlNode *node, const wxString &name, wxString &value);
  static bool ParseValueNode(const wxXmlNode *node, const wxString &name, int &value);
  static bool ParseValueNode(const wxXmlNode *node, const wxString &name, double &value);

  // Connections of the instances that handed this document over.
  void OnClientConnect(zqwxDocumentConnection *connection);
  void OnClientDisconnect(zqwxDocumentConnection *connection);
  const std::vector<zqwxDocumentConnection *> &GetConnections() const { return m_connections; }

 private:
  bool m_modified = false;                           // set by Modify
  int m_balance = 0;                                 // changes done minus undone since Modify(false)
  std::unique_ptr<zqwxDocUndoChange> m_record;       // the record in progress, or none
  zqwxDocUndoLog m_undo;                             // undoable changes
  zqwxDocUndoLog m_redo;                             // undone changes, redoable
  std::vector<zqwxDocumentConnection *> m_connections;   // owned

  ZQWX_DECLARE_ABSTRACT_CLASS(zqwxDocument);
};
