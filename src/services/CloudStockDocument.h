#pragma once

#include <QJsonArray>
#include <QString>

// The edits of the process-wide cloud-stock document (GroupDocument) and its
// file "DorivIrude.json" in the data directory. Each edit that changes the
// document writes the file at once, atomically; the text written is the text
// the document is loaded back from. Groups are kept newest first. GUI thread
// only.
class CloudStockDocument {
public:
    static const char* const kFileName;       // "DorivIrude.json"
    static const char* const kSetAsideSuffix;  // ".corrupt"

    // Loads the file (the empty document when it is empty or missing). A
    // file that holds no JSON object is copied aside to
    // "DorivIrude.json.corrupt" before any later save replaces it; the
    // document then stays as it was (the empty document if it was never
    // loaded). While an edit could not be written, the file is older than
    // the document and is not loaded, so the edit is not lost.
    static void loadFile();

    // Replaces the document when `json` is a JSON object; false otherwise.
    // The file is not written.
    static bool fromJson(const QString& json);

    // Inserts {group_id: id, group_name: name, codes} at the head and saves.
    static void addGroup(const QString& id, const QString& name, const QJsonArray& codes);
    // The first group whose `group_id` is the text `id`: removed, or renamed,
    // and saved; false (nothing written) when there is none.
    static bool removeGroup(const QString& id);
    static bool editGroup(const QString& id, const QString& name);

private:
    static void replaceGroups(const QJsonArray& groups);
    static void save();
    static void setAsideUnreadableFile(const QString& path);
    static bool& unsaved();
};
