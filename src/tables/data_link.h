#pragma once

// The link between a table and the data-aware controls bound to it: BoundControl, what a bound
// control hears, and DataLink, a table's data source with its controls and its state-change
// listener.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pregao {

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
  // Whether the control tells its link when it holds a change to write and when it no longer
  // does (DataLink::ControlChanged). One that does not is asked to write at every post.
  virtual bool TellsChanges() const { return false; }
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

  // A bound control that tells its changes now holds one to write, or no longer does.
  void ControlChanged(bool holdsChange);
  // Whether a bound control may hold a change to write: one holds it, or one does not tell.
  bool MayHoldChanges() const { return changedControls_ + untellingControls_ > 0; }

 private:
  friend class Table;
  std::string name_;
  Table* table_;  // nullptr once the table is gone
  std::vector<BoundControl*> controls_;
  std::size_t changedControls_ = 0;
  std::size_t untellingControls_ = 0;
};

}  // namespace pregao
