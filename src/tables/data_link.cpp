// A table's data source: binding and unbinding controls, and typing that starts an edit.
#include "tables/data_link.h"

#include <algorithm>

#include "tables/table.h"

namespace pregao {

// Registers a data source with its table and keeps count of the bound controls, so that
// MayHoldChanges can answer from two counters without asking each control.
DataLink::DataLink(std::string name, Table& table) : name_(std::move(name)), table_(&table) {
  table.links_.push_back(this);
}

DataLink::~DataLink() {
  // LinkGone must not call Detach, which would erase from controls_ while this loop walks it.
  for (BoundControl* control : controls_) control->LinkGone(*this);
  if (table_ == nullptr) return;
  table_->boundControls_ -= controls_.size();
  auto& links = table_->links_;
  links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DataLink::Attach(BoundControl* control) {
  if (control == nullptr) return;
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) {
    controls_.push_back(control);
    if (!control->TellsChanges()) ++untellingControls_;
    if (table_ != nullptr) ++table_->boundControls_;
  }
}

void DataLink::Detach(BoundControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  // TellsChanges must answer as it did in Attach, or this unsigned count drifts and can wrap below
  // zero.
  if (!control->TellsChanges()) --untellingControls_;
  if (table_ != nullptr) --table_->boundControls_;
}

void DataLink::ControlChanged(bool holdsChange) {
  if (holdsChange) {
    ++changedControls_;
  } else if (changedControls_ > 0) {
    --changedControls_;
  }
}

void DataLink::StartEditingByTyping() {
  // Outside Browse nothing happens, so typing in a row already being edited does not call Edit
  // again.
  if (table_ != nullptr && table_->State() == TableState::Browse) table_->Edit();
}

}  // namespace pregao
