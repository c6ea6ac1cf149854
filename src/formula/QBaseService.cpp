/*
 * Keeps process-wide stores behind one mutex: the login JSON, the server addresses,
 * per-function-id grants and an optional override for today. Dotted paths read values out of these
 * stores. Grants are worked out once, when setLoginInfo runs, by comparing each end date with the
 * current day, so setToday has to come before setLoginInfo to have any effect. The formula
 * catalogue reaches scripts as JSON built from the FormulaService singleton, and parameter edits
 * are saved to the param file. User-made formula groups are read from and rewritten to a JSON file
 * in HFileIO's default directory.
 */
#include "formula/QBaseService.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QRegExp>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "formula/FormulaService.h"
#include "util/ChinaTimeText.h"
#include "util/HFileIO.h"
#include "util/HUtil.h"

const char* const QBaseService::kAppName = "TAVIKStockPro";
const char* const QBaseService::kAppVersion = "tavik_winpc_tax1_1.000006";
const char* const QBaseService::kOwnGroupsFile = "formula_group_own.json";
const char* const QBaseService::kParamFile = "index.param";

namespace {

// The process-wide stores. The GUI thread writes them; the quote engine
// thread reads the server addresses while starting, hence the lock.
struct Stores {
    // Guards every field below; each accessor copies what it needs while holding the lock and
    // works on that copy after the lock is released.
    QMutex mutex;
    QJsonObject login;
    QJsonObject serverAddress;
    // setLoginInfo never clears this map, so an id missing from a later login keeps the state it
    // had before.
    QHash<QString, bool> granted;  // function id -> granted (false: expired)
    QDate today;                   // invalid: the system clock
};

// A function-local static, so it is built on first use and its initialisation is thread-safe.
Stores& stores() {
    static Stores instance;
    return instance;
}

QDate currentDay() {
    Stores& s = stores();
    QMutexLocker lock(&s.mutex);
    // With no override set, the day comes from ChinaTimeText::now().
    return s.today.isValid() ? s.today : ChinaTimeText::now().date();
}

QJsonObject loginCopy() {
    QMutexLocker lock(&stores().mutex);
    return stores().login;
}

QJsonObject serverAddressCopy() {
    QMutexLocker lock(&stores().mutex);
    return stores().serverAddress;
}

// Objects and arrays are wrapped as QJsonObject and QJsonArray variants, not turned into maps and
// lists, so callers get JSON types back.
QVariant plainValue(const QJsonValue& value) {
    if (value.isObject()) return QVariant(value.toObject());
    if (value.isArray()) return QVariant(value.toArray());
    return value.toVariant();  // undefined -> invalid, null -> null variant
}

}  // namespace

QBaseService::QBaseService(QObject* parent) : QObject(parent) {}

// ---- paths and stores ------------------------------------------------------

QVariant QBaseService::valueAtPath(const QJsonObject& root, const QString& path) {
    // "server.host" on {"server":{"host":"x"}} steps into "server" and then reads "host", giving
    // "x". A missing or non-object step gives an empty object, which ends the loop and returns an
    // invalid QVariant.
    const QStringList parts = path.split('.');
    QJsonObject current = root;
    for (int i = 0; i + 1 < parts.size() && !current.isEmpty(); ++i) current = current.value(parts.at(i)).toObject();
    if (current.isEmpty()) return QVariant();
    return plainValue(current.value(parts.last()));
}

QJsonObject QBaseService::getBaseInfo() const {
    // The CPU id is fetched again on every call; nothing caches it.
    return QJsonObject{{"appName", kAppName}, {"appVer", kAppVersion}, {"pcID", HUtil().getCpuId()}};
}

QVariant QBaseService::getBaseInfoValue(const QString& path) const {
    return valueAtPath(getBaseInfo(), path);
}

QVariant QBaseService::getLoginValue(const QString& path) const {
    return valueAtPath(loginCopy(), path);
}

QVariant QBaseService::getServerAddressValue(const QString& path) const {
    return valueAtPath(serverAddressCopy(), path);
}

void QBaseService::setServerAddress(const QJsonObject& json) {
    QMutexLocker lock(&stores().mutex);
    stores().serverAddress = json;
}

// ---- permissions -----------------------------------------------------------

QDate QBaseService::parseEndDate(const QJsonValue& value) {
    // The back office sends a date, sometimes followed by a time.
    const QString text = value.toString().trimmed();
    // Keeps only the text before the first space or 'T', so a date followed by a time still
    // parses. The formats are tried in order, and the first valid result wins.
    const QString day = text.section(QRegExp("[ T]"), 0, 0);
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(day, QLatin1String(format));
        if (date.isValid()) return date;
    }
    // If no format matches, the QDate is invalid, and setLoginInfo records that as expired.
    return QDate();
}

void QBaseService::setLoginInfo(const QJsonObject& json) {
    // currentDay takes the same non-recursive mutex itself, so it has to run before the lock below
    // is taken, or the thread would deadlock.
    const QDate today = currentDay();
    QMutexLocker lock(&stores().mutex);
    Stores& s = stores();
    s.login = json;
    // If "permission" is missing or is not an array, the loop does nothing, but the login JSON is
    // still replaced.
    const QJsonArray rights = json.value("permission").toArray();
    for (const QJsonValue& entry : rights) {
        const QJsonObject right = entry.toObject();
        const QString id = right.value("function_id").toString();
        if (id.isEmpty()) continue;
        const QDate end = parseEndDate(right.value("end_date"));
        if (!end.isValid())
            qWarning() << "QBaseService: unreadable end_date for" << id << "- recorded as expired";
        // An end date equal to today counts as granted. When an id appears twice, the later entry
        // overwrites the earlier one.
        s.granted.insert(id, end.isValid() && end >= today);
    }
}

QBaseService::PermissionState QBaseService::permissionState(const QString& function_id) const {
    QMutexLocker lock(&stores().mutex);
    const auto it = stores().granted.constFind(function_id);
    // Missing means no login has ever listed this id, which is different from one that is listed
    // but expired.
    if (it == stores().granted.constEnd()) return PermissionState::Missing;
    return it.value() ? PermissionState::Granted : PermissionState::Expired;
}

bool QBaseService::hasPermission(const QString& function_id) const {
    // An empty id marks a formula that no permission guards, so it is always allowed.
    return function_id.isEmpty() || permissionState(function_id) == PermissionState::Granted;
}

bool QBaseService::isPermissionRecorded(const QString& function_id) const {
    return permissionState(function_id) != PermissionState::Missing;
}

QString QBaseService::permissionMessage(PermissionState state, const QString& name) {
    if (state == PermissionState::Expired) return QStringLiteral("您的“%1”使用权限已过期，请续费后使用。").arg(name);
    return QStringLiteral("您没有“%1”的使用权限，请开通后使用。").arg(name);
}

bool QBaseService::checkPermission(const QString& function_id, const QString& name) const {
    // Empty ids pass without any dialog. Every other result except Granted shows a modal message
    // box, so this has to be called on the GUI thread.
    if (function_id.isEmpty()) return true;
    const PermissionState state = permissionState(function_id);
    if (state == PermissionState::Granted) return true;
    QMessageBox::information(nullptr, QStringLiteral("提示"),
                             permissionMessage(state, name.isEmpty() ? function_id : name));
    return false;
}

// An invalid date goes back to the system clock. Only later setLoginInfo calls are affected,
// because stored grants are never re-evaluated.
void QBaseService::setToday(const QDate& date) {
    QMutexLocker lock(&stores().mutex);
    stores().today = date;
}

// ---- formula catalogue -----------------------------------------------------

bool QBaseService::roundParamValue(double value, float* rounded) {
    // Rejects NaN, infinities and any magnitude a float cannot hold, so toFloat below cannot
    // overflow.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return false;
    // A standard stream's general format: exact ties round to even, so
    // 12345 gives 1.234e+04 (Qt's own formatting would round it up).
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // Four significant digits in the C locale: 123.456 becomes "123.5" and 12.3456 becomes
    // "12.35", whatever the user's locale is.
    stream << std::setprecision(4) << value;
    QString text = QString::fromStdString(stream.str());
    if (text.indexOf('.') > 0 && text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    bool ok = false;
    // The shortened text is parsed back, so the stored float is the rounded value rather than the
    // one requested.
    const float result = text.toFloat(&ok);
    if (!ok) return false;
    *rounded = result;
    return true;
}

namespace {

// A float as the shortest decimal that reads back as the same float, so
// 12.35f reaches the scripts as 12.35 rather than 12.350000381469727.
double displayValue(float value) {
    // Large enough for the shortest round-trip text of any float.
    char buffer[48];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // If the conversion fails, the widened float is used unchanged, digits and all.
    if (result.ec != std::errc()) return double(value);
    return QByteArray(buffer, int(result.ptr - buffer)).toDouble();
}

QJsonArray paramsJson(const std::vector<formula::FormulaParam>& params) {
    QJsonArray out;
    for (const formula::FormulaParam& param : params) {
        out.append(QJsonObject{{"name", QString::fromStdString(param.name)},
                               {"value", displayValue(param.value)},
                               {"min", displayValue(param.min)},
                               {"max", displayValue(param.max)}});
    }
    return out;
}

int maskOfFlag(int flag) {
    if (flag == 0) return formula::BasicFormulaFactory::MainChart1 | formula::BasicFormulaFactory::MainChart2;
    if (flag == 1) return 60;  // 4 | 8 | 16 | 32: every sub-chart bit
    // Any flag other than 0 or 1, for example 2 or -1, selects all six chart bits.
    return 63;
}

// A parameter value from the scripts: a number or a numeric text.
bool scriptNumber(const QJsonValue& value, double* number) {
    // A JSON number passes straight through. A string such as " 12.5 " is trimmed and parsed.
    // Booleans, null, objects and arrays are rejected.
    if (value.isDouble()) {
        *number = value.toDouble();
        return true;
    }
    if (!value.isString()) return false;
    bool ok = false;
    *number = value.toString().trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

QString QBaseService::paramFilePath() {
    return HFileIO().defaultPathOf(kParamFile);
}

QJsonArray QBaseService::getFormulaNames(int flag, bool checkPermission) const {
    QJsonArray names;
    // Names keep the order FormulaService lists them in. With checkPermission set, only Granted or
    // unguarded formulas are kept.
    for (const formula::FormulaFactoryPtr& factory : formula::FormulaService::instance().formulasOfType(maskOfFlag(flag))) {
        const QString functionId = QString::fromStdString(factory->functionId());
        if (checkPermission && !hasPermission(functionId)) continue;
        names.append(QJsonObject{{"name", QString::fromStdString(factory->name())}, {"permission", functionId}});
    }
    return names;
}

QVariant QBaseService::getFormula(const QString& name) const {
    const formula::FormulaFactoryPtr factory = formula::FormulaService::instance().find(name.toStdString());
    if (!factory) return QVariant();
    // These are the current, possibly edited values; getFormulaDefault below returns the factory's
    // defaults instead.
    return QVariant(paramsJson(factory->params()));
}

QVariant QBaseService::getFormulaDefault(const QString& name) const {
    const formula::FormulaFactoryPtr factory = formula::FormulaService::instance().find(name.toStdString());
    if (!factory) return QVariant();
    return QVariant(paramsJson(factory->defaultParams()));
}

// Args match parameters by position: extra args or extra parameters are ignored, and an unusable
// value leaves only that one parameter as it was. The param file is saved even when no formula has
// this name.
bool QBaseService::setFormulaParam(const QString& name, const QJsonObject& json) {
    formula::FormulaService& registry = formula::FormulaService::instance();
    const formula::FormulaFactoryPtr factory = registry.find(name.toStdString());
    if (factory) {
        std::vector<formula::FormulaParam>& params = factory->params();
        const QJsonArray args = json.value("args").toArray();
        for (int i = 0; i < args.size() && i < int(params.size()); ++i) {
            double requested = 0.0;
            float rounded = 0.0f;
            if (!scriptNumber(args.at(i).toObject().value("value"), &requested) ||
                !roundParamValue(requested, &rounded)) {
                qWarning() << "QBaseService: parameter" << i << "of" << name << "is no usable number; unchanged";
                continue;
            }
            // Writes into the factory's own vector, so formulas created after this see the new
            // value.
            params[size_t(i)].value = rounded;
        }
    }
    return registry.saveParams(QFile::encodeName(paramFilePath()).toStdString());
}

QJsonArray QBaseService::getFormulaGroupNames() const {
    QJsonArray names;
    for (const formula::FormulaService::GroupPtr& group : formula::FormulaService::instance().groups()) {
        names.append(QJsonObject{{"name", QString::fromStdString(group->name)},
                                 {"permission", QString::fromStdString(group->permission)}});
    }
    // Built-in groups come first. Own groups are appended exactly as stored in the file.
    for (const QJsonValue& group : getLoadLocalFormulaGroup()) names.append(group);
    return names;
}

QStringList QBaseService::getFormulaGroup(const QString& name) const {
    QStringList formulas;
    if (const formula::FormulaService::GroupPtr group = formula::FormulaService::instance().findGroup(name.toStdString())) {
        for (const std::string& member : group->formulas) formulas << QString::fromStdString(member);
    }
    // A built-in group with no members falls through to an own group of the same name; otherwise
    // the built-in group wins.
    if (!formulas.isEmpty()) return formulas;
    const QJsonArray own = getLoadLocalFormulaGroup();
    const int index = indexOfOwnGroup(own, name);
    if (index < 0) return QStringList();
    // Non-string members become empty strings.
    for (const QJsonValue& formula : own.at(index).toObject().value("formulas").toArray())
        formulas << formula.toString();
    return formulas;
}

// ---- own formula groups ----------------------------------------------------

QJsonArray QBaseService::getLoadLocalFormulaGroup() const {
    const QJsonDocument doc = QJsonDocument::fromJson(HFileIO().readFileDefaultPath(kOwnGroupsFile).toUtf8());
    // An unreadable or non-array file reads as an empty array, so the next add would overwrite it;
    // writeOwnGroups keeps such content aside first.
    return doc.isArray() ? doc.array() : QJsonArray();
}

// Content that is not an array is kept aside before it is replaced, so a
// hand-edited file with a typo is not lost.
bool QBaseService::writeOwnGroups(const QJsonArray& groups) const {
    HFileIO files;
    const QString previous = files.readFileDefaultPath(kOwnGroupsFile);
    QJsonParseError error{};
    // A blank file counts as absent. If the aside copy cannot be written, the original file stays
    // untouched and false is returned.
    if (!previous.trimmed().isEmpty() && !QJsonDocument::fromJson(previous.toUtf8(), &error).isArray()) {
        const QString aside = QString(kOwnGroupsFile) + ".corrupt";
        qWarning() << "QBaseService:" << kOwnGroupsFile << "is not a JSON array (" << error.errorString()
                   << "); keeping it as" << aside;
        if (!files.writedFileDefaultPath(aside, previous)) return false;
    }
    const QByteArray json = QJsonDocument(groups).toJson(QJsonDocument::Indented);
    return files.writedFileDefaultPath(kOwnGroupsFile, QString::fromUtf8(json));
}

// Returns the first group whose name matches exactly, or -1 if none does. Names can repeat,
// because adding a group does not check them.
int QBaseService::indexOfOwnGroup(const QJsonArray& groups, const QString& name) {
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).toObject().value("name").toString() == name) return i;
    }
    return -1;
}

// The object is stored exactly as given, with no check for a duplicate name.
bool QBaseService::addLocalFormulaGroup(const QJsonObject& json) {
    QJsonArray groups = getLoadLocalFormulaGroup();
    groups.append(json);
    return writeOwnGroups(groups);
}

bool QBaseService::editLocalFormulaGroup(const QString& old_name, const QString& name) {
    QJsonArray groups = getLoadLocalFormulaGroup();
    const int index = indexOfOwnGroup(groups, old_name);
    if (index < 0) return false;
    // Only "name" changes; the group's formula list and other fields stay as they are.
    QJsonObject group = groups.at(index).toObject();
    group["name"] = name;
    groups.replace(index, group);
    return writeOwnGroups(groups);
}

bool QBaseService::removeLocalFormulaGroup(const QString& old_name) {
    QJsonArray groups = getLoadLocalFormulaGroup();
    const int index = indexOfOwnGroup(groups, old_name);
    if (index < 0) return false;
    // Only the first group with this name is removed; any later duplicates remain.
    groups.removeAt(index);
    return writeOwnGroups(groups);
}
