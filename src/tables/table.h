#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regional/errors.h"
#include "regional/regional.h"

namespace pregao {

// An error of the table facility; what() is the text shown ("IBpregao: Cannot perform ...").
class DatabaseError : public Error {
 public:
  using Error::Error;
};

enum class FieldKind { String, Float, Date, AutoInc };

struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::String;
  int size = 0;               // strings only: at most this many bytes
  std::string displayLabel;   // grid column title; the name when empty
  std::string displayFormat;  // float fields: "###,###,##0.00"
  std::string editMask;       // string fields: "999.999.999-99;1;_"

  const std::string& Label() const { return displayLabel.empty() ? name : displayLabel; }
};

enum class TableState { Closed, Browse, Edit, Insert };

class Table;
class DataLink;

// A data-aware control bound to a table through a DataLink.
class BoundControl {
 public:
  virtual ~BoundControl() = default;
  // Writes the control's text into its field if the user changed it (post and settling).
  // May throw (a float field refusing the text); the table then stays as it was.
  virtual void UpdateRecord() = 0;
  // The current row or the table's state changed (cursor move, post, cancel, insert, edit,
  // close...): show the field anew, dropping what was typed.
  virtual void DataChanged() = 0;
  // One field of the current row was written (SetText, SetNumber, ... field is its index): a box
  // bound to that field shows it anew; the others keep what the user typed. Field writes call
  // this, not DataChanged.
  virtual void FieldChanged(int field) { (void)field; }
  // The link the control is bound through is being destroyed: the control must forget it.
  virtual void LinkGone(DataLink& link) { (void)link; }
};

// A table's data source: the bound controls and one state-change listener.
class DataLink {
 public:
  DataLink(std::string name, Table& table);
  ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  const std::string& Name() const { return name_; }
  Table& GetTable() const { return *table_; }

  // Called once after every change of the table's state, with the new state in place.
  std::function<void()> OnStateChange;

  void Attach(BoundControl* control);
  void Detach(BoundControl* control);
  const std::vector<BoundControl*>& Controls() const { return controls_; }

  // A bound control is being typed into: a browsed row starts editing (an empty table inserts).
  void StartEditingByTyping();

 private:
  friend class Table;
  std::string name_;
  Table* table_;
  std::vector<BoundControl*> controls_;
};

// Something that wants to hear of every change in the rows (the grid's model).
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  // Rows were added, removed or changed, or the cursor moved.
  virtual void TableChanged() = 0;
};

// The values of a table's current row, found in one walk of its block: for reading many fields of
// each row (the exports). String and Number give what the table's AsString and AsNumber give.
// Valid until the table changes or its current row is asked for again.
class RowValues {
 public:
  std::string_view String(int field) const;
  double Number(int field) const;

 private:
  friend class Table;
  RowValues(const Table& table, const char* const* values, const FieldKind* kinds,
            std::size_t count)
      : table_(&table), values_(values), kinds_(kinds), count_(count) {}

  const Table* table_;
  // Per field, the value's bytes as the row's block stores them (a string's length byte and
  // bytes, a float's 8 bytes...); nullptr when the field holds no value.
  const char* const* values_;
  const FieldKind* kinds_;
  std::size_t count_;
};

// The in-memory working table: typed fields, rows in placement order, a cursor and a state.
// Rows are stored compactly (one block of bytes each, in an arena) and kept in an array with room
// at both ends, so that an insert in front of the first row costs O(1) and any row is read by
// position in O(1).
class Table {
 public:
  Table(std::string name, std::vector<FieldDef> fields);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<FieldDef>& Fields() const { return fields_; }
  // Case-insensitive; -1 when there is no such field.
  int FindField(std::string_view name) const;
  // Case-insensitive; throws DatabaseError "<table>: Field '<name>' not found".
  int FieldIndex(std::string_view name) const;

  // --- state and operations -------------------------------------------------------------
  TableState State() const { return state_; }
  bool Active() const { return state_ != TableState::Closed; }
  bool Editing() const { return state_ == TableState::Edit || state_ == TableState::Insert; }

  void Close();        // discards the rows; nothing when already closed
  void CreateEmpty();  // must be closed; opens empty in browse
  void Insert();       // settles, then a new row in front of the current one
  void Edit();         // nothing while editing; inserts on an empty table
  void Post();         // bound controls write first; a failure keeps the row pending
  void Cancel();       // nothing outside editing
  void Delete();       // cancel while inserting; else removes the current row
  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  // Settles, then the first row (in table order) whose field text equals key exactly.
  bool Locate(std::string_view fieldName, std::string_view key);

  // --- rows by position, without moving the cursor (the grid) ------------------------------
  // The rows in table order; a row being inserted counts, at its place.
  std::size_t RowCount() const { return rows_.size(); }
  // The position of the current row; 0 on an empty table.
  std::size_t RecNo() const { return cursor_; }
  // Moves the cursor to a position (the grid's row choice); settles first.
  void MoveTo(std::size_t position);
  bool IsNullAt(std::size_t position, int field) const;
  // The text of a value as "read as text" gives it (string, general number, digits, date).
  std::string TextAt(std::size_t position, int field) const;
  // The display text: floats by their display format, dates "dd/mm/yyyy".
  std::string DisplayTextAt(std::size_t position, int field) const;
  std::string_view StringAt(std::size_t position, int field) const;  // string fields only
  double NumberAt(std::size_t position, int field) const;            // 0 when no value
  Date DateAt(std::size_t position, int field) const;                // day zero when no value

  // --- the current row (the pending row while editing) --------------------------------------
  bool IsNull(int field) const;
  std::string AsText(int field) const;
  std::string_view AsString(int field) const;  // string fields only, no copy
  double AsNumber(int field) const;
  Date AsDate(int field) const;
  std::string DisplayText(int field) const;
  // The text a box shows while it is being edited: floats by their display format without its
  // grouping (1234,50), so that it reads back as a number; other kinds as the display text.
  std::string EditText(int field) const;
  RowValues CurrentRow() const;
  // Writes need the edit or insert state ("<table>: Dataset not in edit or insert mode").
  void SetText(int field, std::string_view text);  // strings: cut at the size and at a byte 0
  void SetNumber(int field, double value);
  void SetDate(int field, Date value);
  void SetNull(int field);
  // What a data-aware box writes: strings as SetText; floats: empty text -> no value, else
  // read as a number, failing with "'%s' is not a valid floating point value for field '%s'".
  void SetFromText(int field, std::string_view text);

  // --- links ----------------------------------------------------------------------------
  void AddObserver(TableObserver* observer);
  void RemoveObserver(TableObserver* observer);
  const std::vector<DataLink*>& Links() const { return links_; }
  // While shutting down no state change is announced.
  static void SetShuttingDown(bool value);
  // While bound controls and observers hear of a field write: that field's index; -1 while they
  // hear of any other change (cursor move, post, cancel, state change), and outside notification.
  int ChangedField() const;

 private:
  friend class DataLink;
  class Impl;
  struct Value;

  void CheckField(int field) const;
  [[noreturn]] void FailFieldIndex(int field) const;
  [[noreturn]] void FailReadOnly(int field) const;
  bool HasBoundControls() const;
  void CheckOpen() const;
  [[noreturn]] void Fail(std::string_view message) const;
  void Settle();
  void UpdateControls();
  void StorePending();
  void DiscardPending();
  // Takes the row at the cursor out; the row behind it (or the last) becomes current, browsing.
  void RemoveCurrentRow();
  void SetState(TableState state);
  void Changed(int field = -1);
  void Notify(int field);
  void BeginFieldWrite(int field);
  // The bytes of a value as a block stores it; nullptr when the field holds none.
  const char* ValueBytes(std::size_t position, std::size_t field) const;
  Value ValueAt(std::size_t position, int field) const;
  Value CurrentValue(int field) const;
  void AppendText(std::string& out, const Value& v) const;
  std::string TextOf(const Value& v) const;
  std::string DisplayTextOf(const Value& v, int field) const;

  std::string name_;
  std::vector<FieldDef> fields_;
  TableState state_ = TableState::Closed;
  std::size_t cursor_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  // The rows' blocks in table order, in an array with room at both ends: a row placed in front
  // of the first or behind the last costs O(1) (amortized), one placed or removed elsewhere
  // moves the slots of the shorter side, and a row is read by position at once.
  class RowList {
   public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char*& operator[](std::size_t i) { return slots_[head_ + i]; }
    const char* operator[](std::size_t i) const { return slots_[head_ + i]; }
    void insert(std::size_t position, const char* block);
    void erase(std::size_t position);
    void clear();  // gives the room back too

   private:
    void Rebuild(bool roomInFront);
    struct FreeSlots {
      void operator()(const char** slots) const noexcept;
    };
    using Slots = std::unique_ptr<const char*[], FreeSlots>;
    Slots slots_;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;  // the slot of the first row
    std::size_t size_ = 0;
  };

  RowList rows_;  // nullptr: the row being inserted (its values are pending)
  std::vector<DataLink*> links_;
  std::vector<TableObserver*> observers_;
  std::size_t boundControls_ = 0;  // over all the links
  std::unique_ptr<Impl> impl_;
};

inline std::string_view RowValues::String(int field) const {
  const auto f = static_cast<std::size_t>(field);
  if (f >= count_ || kinds_[f] != FieldKind::String) return table_->AsString(field);
  const char* p = values_[f];
  if (p == nullptr) return {};
  return std::string_view(p + 1, static_cast<unsigned char>(*p));
}

inline double RowValues::Number(int field) const {
  const auto f = static_cast<std::size_t>(field);
  if (f >= count_ || kinds_[f] != FieldKind::Float) return table_->AsNumber(field);
  double number = 0;
  if (values_[f] != nullptr) std::memcpy(&number, values_[f], sizeof number);
  return number;
}

// The three working tables, field by field.
std::vector<FieldDef> PregaoFields();
std::vector<FieldDef> PropostaFields();
std::vector<FieldDef> FornecedorFields();

}  // namespace pregao
