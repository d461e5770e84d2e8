// The user's next key or mouse press, seen by a filter on the whole application while armed.
#include "qtui/next_user_input.h"

#include <QCoreApplication>
#include <QEvent>

namespace pregao {

NextUserInput::NextUserInput(std::function<void()> onInput) : onInput_(std::move(onInput)) {}

NextUserInput::~NextUserInput() {
  if (armed_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

void NextUserInput::Arm() {
  if (armed_ || QCoreApplication::instance() == nullptr) return;
  armed_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

bool NextUserInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (armed_) {
        armed_ = false;
        QCoreApplication::instance()->removeEventFilter(this);
        if (onInput_) onInput_();
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pregao
