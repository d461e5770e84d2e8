#pragma once

// The user's next key or mouse press in any of the program's windows, told once each time it is
// asked for: how the program sees that the user goes on working (a desktop session's closing
// called off after the program was asked to keep its data).
#include <QObject>
#include <functional>

class QEvent;

namespace pregao {

class NextUserInput : public QObject {
 public:
  explicit NextUserInput(std::function<void()> onInput);
  ~NextUserInput() override;
  NextUserInput(const NextUserInput&) = delete;
  NextUserInput& operator=(const NextUserInput&) = delete;

  // From now on, the next key or mouse button pressed calls onInput, before any window has it.
  void Arm();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onInput_;
  bool armed_ = false;
};

}  // namespace pregao
