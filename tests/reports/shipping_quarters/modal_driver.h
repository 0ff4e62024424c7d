#pragma once
// Drives the modal windows a test's action opens: while it lives, every modal window that
// comes up is handed to `handle`, which records what it needs and closes it. The test
// asserts on the records after the action has returned.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace r14::test {

class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget* modal)> handle)
        : m_handle(std::move(handle))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            m_handle(modal);
            m_last = nullptr;
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget*)> m_handle;
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

} // namespace r14::test
