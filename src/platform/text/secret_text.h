#pragma once
// Overwriting our own copies of a secret (a password) once nothing needs them any more, so that
// neither the freed memory nor a core file of the process holds it. Releasing a QString or a
// QByteArray frees its buffer with the text still in it, and detaching one only makes a new
// buffer beside the old: wipe() overwrites the buffer itself, its whole allocation (characters
// past the end that an earlier, longer text left there too), then empties the object.
//
// The buffer is overwritten for every holder of it. Qt shares buffers implicitly: a copy made by
// assignment, a function that returned its argument or all of it (mid() of the whole text,
// split() of a text without the separator), a value stored in a list, a text Qt keeps of a
// statement it ran. Each of these reads as NULs of the same length afterwards. So wipe a text
// only when every holder of its buffer is done with the secret too, and never one that shares
// its buffer with a copy that must stay (a stored password a reconnect needs): keep such a copy
// apart with a deep copy (QString(text.constData(), text.size())) first.
//
// wipeUnlessShared() is the form for a copy whose other holders are not known: it overwrites
// the buffer only when this object is its one holder, and otherwise only lets go of it (the
// holder left wipes it, or keeps it because it still needs it). Holders that each wipe this way
// leave the buffer overwritten by the last of them.
//
// A text over data it does not own (QStringLiteral, fromRawData) is only emptied: that data is
// the program's own, and read-only.
//
//     QString statement = QStringLiteral("SET ROLE R IDENTIFIED BY ") + password;
//     run(statement);
//     r14::text::wipe(statement);

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace r14::text {

void wipe(QString& text);
void wipe(QByteArray& bytes);
void wipe(QStringList& texts);

// True when the buffer was overwritten (this object held it alone, or held nothing).
bool wipeUnlessShared(QString& text);
bool wipeUnlessShared(QByteArray& bytes);

} // namespace r14::text
