#pragma once

// What screen readers see of our own widgets: the windows as windows or dialogs with their
// captions, the edit boxes' text as shown (a masked box's blank positions included), the status
// bar's panels, raised texts and panels as texts. The names and descriptions themselves come from
// the model (see ControlView).

namespace pregao {

// Teaches Qt's accessibility our widget classes; once per program, later calls do nothing.
void InstallAccessibility();

}  // namespace pregao
