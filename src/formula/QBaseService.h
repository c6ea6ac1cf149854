#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The scripting layer's view of the application identity, the login reply,
// the server address table, per-function permissions, the formula catalogue
// and the user's own formula groups. An instance holds no state: every
// instance works on the same process-wide stores, so any number may exist.
//
// Paths are dotted member names ("user.id", "url.quote"). A lookup that
// passes through a missing or non-object member gives an invalid variant;
// objects come back as QJsonObject, arrays as QJsonArray, other members as
// their plain value (a JSON null as a null variant).
class QBaseService : public QObject {
    Q_OBJECT
public:
    enum class PermissionState { Missing, Granted, Expired };

    explicit QBaseService(QObject* parent = nullptr);

    static const char* const kAppName;        // "TAVIKStockPro"
    static const char* const kAppVersion;     // "tavik_winpc_tax1_1.000006"
    static const char* const kOwnGroupsFile;  // "formula_group_own.json"
    static const char* const kParamFile;      // "index.param"

    // Application identity: appName, appVer, pcID. Built on every call.
    Q_INVOKABLE QJsonObject getBaseInfo() const;
    Q_INVOKABLE QVariant getBaseInfoValue(const QString& path) const;

    Q_INVOKABLE QVariant getLoginValue(const QString& path) const;
    // Replaces the login object, then records the rights of its
    // "permission" array (see permissionState).
    Q_INVOKABLE void setLoginInfo(const QJsonObject& json);

    Q_INVOKABLE QVariant getServerAddressValue(const QString& path) const;
    Q_INVOKABLE void setServerAddress(const QJsonObject& json);

    // Formula catalogue, answered from the process-wide formula registry.
    // [{"name", "permission"}] of the main-chart formulas (flag 0), the
    // sub-chart ones (flag 1) or both (any other flag), in registration
    // order; with checkPermission, guarded formulas the user may not use
    // are left out.
    Q_INVOKABLE QJsonArray getFormulaNames(int flag, bool checkPermission) const;
    // [{"name", "value", "min", "max"}] of the current (default) parameters;
    // an invalid variant for a name that is not registered.
    Q_INVOKABLE QVariant getFormula(const QString& name) const;
    Q_INVOKABLE QVariant getFormulaDefault(const QString& name) const;
    // Stores json.args[i].value, rounded to four significant digits
    // (roundParamValue), as parameter i; a value that is no number or does
    // not fit a float leaves its parameter unchanged. Then rewrites
    // kParamFile, even for an unknown name. False when it could not be
    // written.
    Q_INVOKABLE bool setFormulaParam(const QString& name, const QJsonObject& json);
    // The built-in groups as {"name", "permission"}, then every own group as
    // stored.
    Q_INVOKABLE QJsonArray getFormulaGroupNames() const;
    // The members of the built-in group of that name; when it has none, the
    // "formulas" of the first own group of that name.
    Q_INVOKABLE QStringList getFormulaGroup(const QString& name) const;

    // Where the parameter file lives: kParamFile in the data directory.
    static QString paramFilePath();

    // The user's own groups: a JSON array of {"name", "formulas", ...} kept
    // in kOwnGroupsFile, rewritten whole (atomically, indented) on each
    // change. Content that is not an array reads as an empty array; before a
    // change overwrites such content it is kept aside as
    // "formula_group_own.json.corrupt".
    Q_INVOKABLE QJsonArray getLoadLocalFormulaGroup() const;
    Q_INVOKABLE bool addLocalFormulaGroup(const QJsonObject& json);
    // Without a group of that name nothing changes and nothing is written.
    Q_INVOKABLE bool editLocalFormulaGroup(const QString& old_name, const QString& name);
    Q_INVOKABLE bool removeLocalFormulaGroup(const QString& old_name);

    // True for an empty id or a granted right; silent.
    Q_INVOKABLE bool hasPermission(const QString& function_id) const;
    // As hasPermission; on false a message box tells the user that the
    // right to `name` (the function id when empty) is missing or expired.
    Q_INVOKABLE bool checkPermission(const QString& function_id, const QString& name) const;
    // True when any login recorded the id, granted or expired.
    Q_INVOKABLE bool isPermissionRecorded(const QString& function_id) const;

    // Every login records, per "function_id" of its "permission" array,
    // Granted when "end_date" is today or later and Expired when it is
    // earlier or unreadable. Ids of earlier logins stay recorded.
    PermissionState permissionState(const QString& function_id) const;

    // The text of the message box of checkPermission for a right that is
    // not granted.
    static QString permissionMessage(PermissionState state, const QString& name);

    // "Today" for the permission dates; an invalid date restores the clock.
    static void setToday(const QDate& date);

    // A parameter value as the catalogue stores it: four significant digits
    // (12.345 -> 12.35, 12345 -> 12340). False for values that are not
    // finite or do not fit a 32-bit float.
    static bool roundParamValue(double value, float* rounded);

    static QVariant valueAtPath(const QJsonObject& root, const QString& path);

private:
    static QDate parseEndDate(const QJsonValue& value);
    bool writeOwnGroups(const QJsonArray& groups) const;
    static int indexOfOwnGroup(const QJsonArray& groups, const QString& name);
};
