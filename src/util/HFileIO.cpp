/*
 * File helpers for scripts. Methods that take a plain name resolve it through defaultPathOf and
 * getDefaultPath, which creates the data directory on each call. readFile and writeFile take
 * ordinary paths unchanged. writedFileDefaultPath goes through QSaveFile, which writes to a
 * temporary file and replaces the target only on commit.
 */
#include "util/HFileIO.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

HFileIO::HFileIO(QObject* parent) : QObject(parent) {}

QString HFileIO::getDefaultPath() const {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath also succeeds when the directory already exists, so calling it every time is
    // harmless.
    QDir().mkpath(dir);
    return dir;
}

QString HFileIO::defaultPathOf(const QString& fileName) const {
    return getDefaultPath() + "/" + fileName;
}

QByteArray HFileIO::readFile(const QString& fileName) const {
    QFile file(fileName);
    // An unreadable file and an empty file both give an empty array.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString HFileIO::readFileDefaultPath(const QString& fileName) const {
    QFile file(defaultPathOf(fileName));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

bool HFileIO::writeFile(const QString& fileName, const QByteArray& byteArray) const {
    QFile file(fileName);
    // Append keeps the existing content; if the file is missing, opening it for writing creates
    // it.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return false;
    return file.write(byteArray) == byteArray.size();
}

bool HFileIO::writedFileDefaultPath(const QString& fileName, const QString& data) const {
    const QString path = defaultPathOf(fileName);
    // A name with subdirectories, such as "cache/a.json", gets its parent directories created
    // here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "HFileIO: cannot write" << path << file.errorString();
        return false;
    }
    const QByteArray bytes = data.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // cancelWriting discards the temporary file, so the target keeps its old content.
        file.cancelWriting();
        qWarning() << "HFileIO: short write to" << path << file.errorString();
        return false;
    }
    // commit is the step that renames the finished temporary file over the target.
    if (!file.commit()) {
        qWarning() << "HFileIO: cannot replace" << path << file.errorString();
        return false;
    }
    return true;
}
