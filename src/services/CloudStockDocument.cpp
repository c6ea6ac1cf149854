/*
 * Loads, edits and saves the cloud-stock group document held by GroupDocument, keeping its JSON
 * file in the data directory in step with it. Every edit reads the current groups, changes a copy
 * and hands it to replaceGroups, which stores it and calls save. save writes the compact text and
 * reloads the document from that same text. A process-wide flag records whether the last write
 * failed, and loadFile skips reading while it is set, so an unwritten edit is not overwritten by
 * the older file.
 */
#include "services/CloudStockDocument.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include "services/GroupDocument.h"
#include "util/HFileIO.h"

const char* const CloudStockDocument::kFileName = "DorivIrude.json";
const char* const CloudStockDocument::kSetAsideSuffix = ".corrupt";

namespace {

const QString kResult = QStringLiteral("result");
const QString kGroupId = QStringLiteral("group_id");
const QString kGroupName = QStringLiteral("group_name");
const QString kCodes = QStringLiteral("codes");

}  // namespace

bool& CloudStockDocument::unsaved() {
    // Set by save() when a write fails and cleared by the next successful write.
    static bool pending = false;
    return pending;
}

void CloudStockDocument::loadFile() {
    if (unsaved()) return;
    const HFileIO files;
    const QString name = QString::fromLatin1(kFileName);
    const QString text = files.readFileDefaultPath(name);
    // An empty read, whatever its cause, loads the empty document.
    if (text.isEmpty()) {
        fromJson(GroupDocument::emptyDocumentText());
        return;
    }
    if (fromJson(text)) return;
    qWarning("cloud stock: %s holds no JSON object; kept aside as %s%s", qUtf8Printable(files.defaultPathOf(name)),
             kFileName, kSetAsideSuffix);
    setAsideUnreadableFile(files.defaultPathOf(name));
    // Only a document that was never loaded is filled with the empty one; one loaded earlier is
    // kept as it was.
    if (GroupDocument::cloudStock().isEmpty()) fromJson(GroupDocument::emptyDocumentText());
}

void CloudStockDocument::setAsideUnreadableFile(const QString& path) {
    const QString aside = path + QString::fromLatin1(kSetAsideSuffix);
    // QFile::copy does not overwrite an existing file, so an older set-aside copy is removed
    // first.
    QFile::remove(aside);
    if (!QFile::copy(path, aside)) qWarning("cloud stock: cannot copy %s to %s", qUtf8Printable(path), qUtf8Printable(aside));
}

bool CloudStockDocument::fromJson(const QString& json) {
    const auto document = GroupDocument::parseObject(json);
    if (!document) return false;
    GroupDocument::replaceCloudStock(*document);
    return true;
}

void CloudStockDocument::addGroup(const QString& id, const QString& name, const QJsonArray& codes) {
    QJsonArray groups = GroupDocument::groupsOf(GroupDocument::cloudStock());
    // Index 0 keeps the groups newest first.
    groups.insert(0, QJsonObject{{kGroupId, id}, {kGroupName, name}, {kCodes, codes}});
    replaceGroups(groups);
}

bool CloudStockDocument::removeGroup(const QString& id) {
    QJsonArray groups = GroupDocument::groupsOf(GroupDocument::cloudStock());
    const int index = GroupDocument::indexOfGroup(groups, id);
    if (index < 0) return false;
    groups.removeAt(index);
    replaceGroups(groups);
    return true;
}

bool CloudStockDocument::editGroup(const QString& id, const QString& name) {
    QJsonArray groups = GroupDocument::groupsOf(GroupDocument::cloudStock());
    const int index = GroupDocument::indexOfGroup(groups, id);
    if (index < 0) return false;
    QJsonObject group = groups.at(index).toObject();
    group.insert(kGroupName, name);
    groups.replace(index, group);
    replaceGroups(groups);
    return true;
}

void CloudStockDocument::replaceGroups(const QJsonArray& groups) {
    QJsonObject document = GroupDocument::cloudStock();
    document.insert(kResult, groups);
    GroupDocument::replaceCloudStock(document);
    save();
}

void CloudStockDocument::save() {
    const QString text = QString::fromUtf8(QJsonDocument(GroupDocument::cloudStock()).toJson(QJsonDocument::Compact));
    // On a failed write the edit stays in memory (HFileIO logged why) and
    // goes to the file with the next one.
    unsaved() = !HFileIO().writedFileDefaultPath(QString::fromLatin1(kFileName), text);
    // Reloading from the written text makes the in-memory document equal to what the file now
    // holds.
    fromJson(text);
}
