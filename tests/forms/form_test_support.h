#pragma once
// Shows a window and makes it the active one, so focus and shortcuts behave as on screen.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace r14::test {

inline bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace r14::test
