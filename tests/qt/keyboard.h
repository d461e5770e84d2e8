// Keys typed as a user types them, for the Qt tests: to the widget that has Qt's focus.
#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

namespace pregao {

inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
// A letter beyond ASCII comes as a keyboard gives it: its key and its text.
inline void Keys(const QString& text) {
  for (const QChar ch : text) {
    QWidget* focus = QApplication::focusWidget();
    if (ch.unicode() < 0x80) {
      QTest::keyClick(focus, ch.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(ch.toUpper().unicode()), QString(ch),
                          Qt::NoModifier);
    }
  }
}

}  // namespace pregao
