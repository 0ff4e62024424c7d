#pragma once
// Shows a freshly created report window, modal or modeless, after comparing the database
// server's clock with the local one.
//
// Modeless: shown at once, no comparison, the window lives on. Modal: shown (and the call
// blocks until it closes) only when the local clock lies within 3 hours of the server's,
// bounds included; otherwise a warning box explains why. Either way a modal window is freed
// before the call returns. A failure reading the server clock propagates and leaves the
// window unshown (its owner frees it later).

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace r14::host {

using LocalClock = std::function<QDateTime()>;

void ExibirRelatorio(QWidget* form, bool modal,
                     const LocalClock& localClock = &QDateTime::currentDateTime);

// The naive difference local - server in milliseconds, as a wall-clock reading (no time zone
// or daylight-saving conversion, like the server's own SYSDATE).
qint64 clockDifferenceMs(const QDateTime& server, const QDateTime& local);

} // namespace r14::host
