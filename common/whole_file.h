#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// The one way our programs replace a file. The bytes go into a temporary file beside the target
// without Qt's write buffer, so a full disk shows at the write that hit it and not in a flush
// whose error QSaveFile would forget; only when every byte is known to be in the temporary file
// does it take the target's name. Until then the old file stays whole.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString &path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Opens the temporary file; false (with error() set) when it cannot be created.
    bool open();
    // Appends the bytes; false when not all of them reached the file.
    bool write(QByteArrayView bytes);
    // Checks the temporary file holds every byte written, then puts it in place of the target.
    bool commit();
    // Drops the temporary file; the target is left as it was.
    void cancel();

    const QString &path() const { return m_path; }
    // Why the last step failed, naming the file.
    const QString &error() const { return m_error; }

private:
    bool fail(const QString &why);

    QString m_path;
    QSaveFile m_file;
    qint64 m_written = 0;
    QString m_error;
};

// The steps every writer of this program takes. writeEvery writes all bytes to a file opened
// unbuffered, so a full disk shows at the write that hit it; flushedWhole then checks that the
// system holds exactly `expected` bytes. Both say why not in `why`.
bool writeEvery(QFileDevice &file, QByteArrayView bytes, QString *why);
bool flushedWhole(QFileDevice &file, qint64 expected, QString *why);

// Replaces `path` whole with `bytes`; on failure the old file stays and `error` names the file
// and the reason.
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error);

// Gives `from` the name `to` in one step, replacing a file there (where the system can, also an
// empty folder); false with the reason in why.
bool replaceName(const QString &from, const QString &to, QString *why);
