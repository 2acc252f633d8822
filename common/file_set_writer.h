#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Replaces several files of one folder as one change: bank.bin with bank2.bin, rpdodef.xml with
// Transmit_Pdo.xml. Every new file is whole on disk, beside its target under a name of its own,
// before the first old file is replaced; a list of the files being replaced marks the moment from
// which the change is carried through. Stop signals wait until the change is done. A change cut
// off by a kill is finished or undone by finishInterrupted() on the next run, which also clears
// every temporary file left behind.
class FileSetWriter {
public:
    explicit FileSetWriter(const QString &folder);
    ~FileSetWriter();
    FileSetWriter(const FileSetWriter &) = delete;
    FileSetWriter &operator=(const FileSetWriter &) = delete;

    // Queues a file of the folder (a bare name) with its new content.
    void add(const QString &name, const QByteArray &bytes);
    // Writes them all, then replaces the old ones. On failure nothing was replaced, unless error()
    // says otherwise, and no temporary file is left.
    bool commit();
    const QString &error() const { return m_error; }

    // Carries an interrupted change of the folder through, or drops it when it had not reached
    // the point of no return; removes the temporary files. False with error set when a file
    // could not be put in place or removed.
    static bool finishInterrupted(const QString &folder, QString *error);

private:
    bool fail(const QString &why);
    void removeTemporaries();

    QString m_folder;
    QList<QString> m_names;
    QList<QByteArray> m_contents;
    QString m_error;
};
