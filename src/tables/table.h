#pragma once

// The in-memory working table: its fields, its state and cursor, reading and writing the values
// of its rows, and telling its links and observers of every change. The rows' bytes are kept by
// the row store (row_store.h); the links and bound controls are declared in data_link.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "regional/regional.h"
#include "regional/run_time_errors.h"
#include "tables/data_link.h"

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

// The tables' two kinds of value, both viewing their texts without a copy:
// - NewValue, a value given to a field before it is converted to the field's kind: a text, a
//   number or a date, whatever the field holds (SetText, SetNumber and SetDate give one, a whole
//   new row is a list of them: see Table::InsertRow);
// - FieldValue, a value of the field's own kind, as a row holds it: read from a row, read back
//   from the journal, or a NewValue once converted, on its way into the row.

// A field and the value given to it, before its conversion to the field's kind.
struct NewValue {
  enum class As : std::uint8_t { Text, Number, Date };
  int field = 0;
  As as = As::Text;
  std::string_view text;
  double number = 0;
  Date date;

  static NewValue Text(int field, std::string_view text) { return {field, As::Text, text, 0, {}}; }
  static NewValue Number(int field, double number) { return {field, As::Number, {}, number, {}}; }
  static NewValue DateOf(int field, Date date) { return {field, As::Date, {}, 0, date}; }
};

// A value of a field's own kind, as a row holds it: none (null), or the member of its kind (str
// for a string, number for a float, date for a date, integer for an auto-increment).
struct FieldValue {
  FieldKind kind = FieldKind::String;
  bool null = true;
  std::string_view str;
  double number = 0;
  Date date;
  std::int32_t integer = 0;
};

// Whether the texts of a new row may hold a byte 0, which cuts a text where it stands: None when
// the caller knows that they hold none (the line they were cut from has none).
enum class ZeroBytes { Possible, None };

class RowStore;
struct RowPlan;
class RowValues;

// Something that wants to hear of every change in the rows (the grid's model).
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  // Rows were added, removed or changed, or the cursor moved.
  virtual void TableChanged() = 0;
};

// Something that keeps what a table keeps (the recovery journal): it hears of every change of the
// stored rows once the table holds it, and of the table emptied. A pending row that is cancelled
// is no change. It must not throw.
class RowKeeper {
 public:
  virtual ~RowKeeper() = default;
  // The row at position was stored, by a post or a settling: a new row placed there (added), or
  // the row there changed.
  virtual void RowStored(const Table& table, std::size_t position, bool added) = 0;
  // The stored row at position was deleted.
  virtual void RowDeleted(const Table& table, std::size_t position) = 0;
  // Every row went: the table was closed or created empty.
  virtual void TableEmptied(const Table& table) = 0;
  // The stored rows are about to change (a row placed, stored or removed, room made, the table
  // closed): a keeper still reading them on another thread finishes first.
  virtual void RowsChanging(const Table& table) { (void)table; }
  // A change step ended (Table::EndStep): its changes, each told as it came, are one step. The
  // keeper may have put off making them last until now.
  virtual void StepEnded(const Table& table) { (void)table; }
};

// The in-memory working table: typed fields, rows in placement order, a cursor and a state.
// Rows are stored compactly (one block of bytes each) in an array with room at both ends, so that
// an insert in front of the first row costs O(1) and any row is read by position in O(1).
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
  // Throws the closed table's error ("<table>: Cannot perform this operation on a closed
  // dataset") when the table is closed.
  void CheckOpen() const;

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
  std::size_t RowCount() const;
  // The position of the current row; 0 on an empty table.
  std::size_t RecNo() const { return cursor_; }
  // Moves the cursor to a position (the grid's row choice); settles first.
  void MoveTo(std::size_t position);
  bool IsNullAt(std::size_t position, int field) const;
  // The text of a value as "read as text" gives it (string, general number, digits, date).
  std::string TextAt(std::size_t position, int field) const;
  // The display text: floats by their display format, dates "dd/mm/yyyy".
  std::string DisplayTextAt(std::size_t position, int field) const;
  // String fields only, without a copy; another kind fails ("<table>: Field '<name>' is not a
  // string field").
  std::string_view StringAt(std::size_t position, int field) const;
  double NumberAt(std::size_t position, int field) const;  // 0 when no value
  Date DateAt(std::size_t position, int field) const;      // day zero when no value
  // The bytes of the row stored at position as a stored row lays them out (row_values.h): a bit
  // per field, then each value held; a row being edited as it was before the edit, and none (empty)
  // for a row being inserted. It reads the stored rows alone (not the cursor or the state), so a
  // row keeper may read them on another thread until it hears that they change.
  std::string_view StoredRowBytes(std::size_t position) const;

  // --- the current row (the pending row while editing) --------------------------------------
  std::string AsText(int field) const;
  std::string_view AsString(int field) const;  // string fields only, as StringAt
  double AsNumber(int field) const;
  Date AsDate(int field) const;
  std::string DisplayText(int field) const;
  // The text a box shows while it is being edited: floats by their display format without its
  // grouping (1234,50), so that it reads back as a number; other kinds as the display text.
  std::string EditText(int field) const;
  // Every value of the current row in one walk (row_values.h).
  RowValues CurrentRow() const;
  // Writes need the edit or insert state ("<table>: Dataset not in edit or insert mode").
  // A text, as a data-aware box writes it, converted to the field's kind: strings cut at the size
  // and at a byte 0; floats: empty text -> no value, else read as a number, failing with "'%s' is
  // not a valid floating point value for field '%s'"; dates: empty text -> no value, else read
  // as a date ("'%s' is not a valid date"). One write for typed text and for a file's or a
  // program's: the conversions are the same.
  void SetText(int field, std::string_view text);
  void SetNumber(int field, double value);
  void SetDate(int field, Date value);
  void SetNull(int field);

  // --- a whole new row at once --------------------------------------------------------------
  // Inserts a row in front of the current one with these values and posts it: what Insert, the
  // values' writes in their order and Post do (InsertRowByFields), with the same rows, cursor,
  // states, numbering and notifications. Where nothing can tell the two apart (the table
  // browsing, in a change step or nobody listening, no box holding a change, each value of
  // its field's own kind) the values go straight into the row's block in one pass.
  void InsertRow(std::span<const NewValue> values);
  // Whether InsertRow would take its one pass for these values now.
  bool CanInsertInOnePass(std::span<const NewValue> values) const;
  // Makes room for this many rows in all, most of it for rows inserted in front of the first
  // (the import's), so that they are placed without the list growing again and again. Changes
  // nothing else.
  void ReserveRows(std::size_t rows);
  // The fill that reserved them ends, however it ends: the room made ready ahead of it and not
  // taken goes back to the system. How many bytes of such room the table holds.
  void EndFill();
  std::size_t RoomAhead() const;

  // The number the next new row posted gets in its auto-increment fields (1 after create empty).
  std::int32_t NextNumber() const;
  // Rows put back as a journal kept them carry their numbers on: the next new row posted gets
  // this one.
  void SetNextNumber(std::int32_t number);

  // --- change steps ------------------------------------------------------------------------
  // A change step is a run of changes that whoever follows the table takes as one: a file read
  // into the table or written from it, a paste, the totals, a price import or an undo in the
  // price sheet. Meanwhile the bound controls of its links, their state-change listeners and its
  // observers hear nothing of its changes, and the row keeper hears each change but may put off
  // making it last. When the last EndStep comes, the keeper hears that the step ended
  // (RowKeeper::StepEnded), then the others catch up once: the listeners when the state changed
  // meanwhile (the state now in place), then the controls and observers when a row, the cursor or
  // a field changed. Steps nest: the outermost one counts. The bound controls still write their
  // changed texts when a row is posted or settled.
  void BeginStep();
  void EndStep();
  bool InStep() const { return openSteps_ > 0; }

  // --- links ----------------------------------------------------------------------------
  // The one keeper told of the changes kept (nullptr: none).
  void SetRowKeeper(RowKeeper* keeper) { keeper_ = keeper; }
  // How many times the stored rows changed (what a row keeper hears of), from the table's making:
  // two equal counts mean the same rows.
  std::uint64_t StoredChanges() const { return storedChanges_; }
  void AddObserver(TableObserver* observer);
  void RemoveObserver(TableObserver* observer);

 private:
  friend class DataLink;
  friend class RowInserter;

  // The conditions of InsertRow's one pass that lie with the table, not with the values.
  bool CanInsertPlanned() const;
  void InsertPlanned(const RowPlan& plan, std::span<const NewValue> values, ZeroBytes zeros);

  void CheckField(int field) const;
  [[noreturn]] void FailFieldIndex(int field) const;
  [[noreturn]] void FailReadOnly(int field) const;
  bool HasBoundControls() const;
  [[noreturn]] void Fail(std::string_view message) const;
  void Settle();
  void UpdateControls();
  void StorePending();
  void DiscardPending();
  // Takes the row at the cursor out; the row behind it (or the last) becomes current, browsing.
  void RemoveCurrentRow();
  void BeforeRowsChange();
  void SetState(TableState state);
  void AnnounceState();
  void Changed(int field = -1);
  void HoldChange(int field);
  void Notify(int field);
  void BeginFieldWrite(int field);
  // Every write of a value: one conversion to the field's kind, then one store.
  void Store(const NewValue& given);
  // The bytes of a value as a block stores it; nullptr when the field holds none.
  const char* ValueBytes(std::size_t position, std::size_t field) const;
  FieldValue ValueAt(std::size_t position, int field) const;
  FieldValue CurrentValue(int field) const;
  std::string DisplayTextOf(const FieldValue& v, int field) const;

  std::string name_;
  std::vector<FieldDef> fields_;
  TableState state_ = TableState::Closed;
  std::size_t cursor_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  std::unique_ptr<RowStore> rows_;
  std::vector<DataLink*> links_;
  std::vector<TableObserver*> observers_;
  RowKeeper* keeper_ = nullptr;
  std::uint64_t storedChanges_ = 0;
  std::size_t boundControls_ = 0;  // over all the links
  int quietControls_ = 0;          // bound controls are writing their texts (post, settling)
  // The change steps open, and what happened in them for the controls to catch up.
  int openSteps_ = 0;
  bool heldState_ = false;
  bool heldRows_ = false;         // a change of rows, cursor or state
  std::vector<bool> heldFields_;  // field writes alone
};

// A change step of a table for as long as it lives (see Table::BeginStep): it ends when the scope
// does, by an error too.
class ChangeStep {
 public:
  explicit ChangeStep(Table& table);
  // Catching up may fail only by a listener's error, which then goes on to the caller; while an
  // error is already on its way, such a failure has nothing to add to it.
  ~ChangeStep() noexcept(false);
  ChangeStep(const ChangeStep&) = delete;
  ChangeStep& operator=(const ChangeStep&) = delete;

 private:
  Table& table_;
  int uncaught_;
};

// The plain path of Table::InsertRow: Insert, each value written by SetText, SetNumber or SetDate
// in its order, Post. A write that fails leaves no row: the new one is cancelled.
void InsertRowByFields(Table& table, std::span<const NewValue> values);

}  // namespace pregao
