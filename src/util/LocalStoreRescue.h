#pragma once

#include <QObject>
#include <QString>

// Gets the terminal going again when its local store (a database of the QML
// engine's offline storage) cannot be used: the damaged file is closed and
// moved aside under a name with the time, kept for inspection, so that the
// next open creates a fresh one. Works on the engine that created it.
class LocalStoreRescue : public QObject {
    Q_OBJECT
public:
    explicit LocalStoreRescue(QObject* parent = nullptr);

    // The database file of the store `name` ("" without an engine).
    Q_INVOKABLE QString storePath(const QString& name) const;
    // Closes the store's connection, which the engine otherwise keeps open
    // for the life of the process.
    Q_INVOKABLE void closeStore(const QString& name) const;
    // Closes the store and renames its file to
    // "<file>.damaged-<yyyyMMdd-HHmmss>Z"; returns the new path, or "" when
    // there was no file or it could not be moved.
    Q_INVOKABLE QString moveAside(const QString& name) const;
};
