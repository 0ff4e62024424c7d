#pragma once
// A write-only device over an open file descriptor that keeps the system's reason of its first
// failed write. QFile reports a write that stops half-way (a full disk, a file-size limit)
// without a reason, and standard output written through stdio fails silently; this one
// reports "No space left on device" or "File too large" for either.
//
// Writes are buffered; nothing after the first failure reaches the descriptor. finish()
// writes what is buffered and throws the failure, if any. The descriptor stays open: it
// belongs to whoever passed it in.
//
//     DescriptorWriter out(r14::os::standardOutputForBytes(), QStringLiteral("standard output"));
//     out.write(bytes);      // or writeAll(bytes), which throws at once
//     out.finish();          // throws FileError("cannot write standard output: ...")

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace r14::files {

class DescriptorWriter : public QIODevice
{
public:
    // `name` is how messages call the target: a file name or "standard output".
    DescriptorWriter(int fd, const QString& name);
    ~DescriptorWriter() override;

    // Writes `bytes` or throws FileError at the first failure.
    void writeAll(QByteArrayView bytes);
    // Writes what is buffered; throws FileError when this or any earlier write failed.
    void finish();

    bool hasFailed() const { return m_errno != 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool send(const char* data, qint64 size);
    bool drain();
    [[noreturn]] void throwFailure() const;

    int m_fd;
    QString m_name;
    QByteArray m_buffer;
    int m_errno = 0;
};

} // namespace r14::files
