#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Files for the scripting layer. Names are relative to the program's data
// directory (the per-user application-local data location) unless a method
// says otherwise. Stateless: any number of instances may exist.
class HFileIO : public QObject {
    Q_OBJECT
public:
    explicit HFileIO(QObject* parent = nullptr);

    // The data directory, created when missing.
    Q_INVOKABLE QString getDefaultPath() const;

    // The whole file at `fileName` (an ordinary path); empty when unreadable.
    Q_INVOKABLE QByteArray readFile(const QString& fileName) const;

    // The data-directory file read as UTF-8; "" when it cannot be opened.
    Q_INVOKABLE QString readFileDefaultPath(const QString& fileName) const;

    // Appends to the file at `fileName` (an ordinary path), creating it.
    // True when every byte was written.
    Q_INVOKABLE bool writeFile(const QString& fileName, const QByteArray& byteArray) const;

    // Replaces the data-directory file with the UTF-8 bytes of `data`. The
    // write is atomic: a crash or a full disk leaves the old content in place.
    // True when the new content was written whole.
    Q_INVOKABLE bool writedFileDefaultPath(const QString& fileName, const QString& data) const;

    // The absolute path of a data-directory file (the directory is created).
    QString defaultPathOf(const QString& fileName) const;
};
