/*
 * Keeps the formula registry and round-trips user parameters through a text file. Lookups are
 * linear scans in registration order. saveParams writes paramsText with the flag set to "0",
 * rewrites it to "1" and commits atomically. loadParams checks the flag and passes each later line
 * to applyParamLine. That function matches the first word to a formula and assigns the following
 * words to its parameters by position.
 */
#include "formula/FormulaService.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace formula {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Splits on runs of the six blank characters, so tabs and spaces both separate words and no empty
// word is produced.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t begin = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > begin) out.push_back(line.substr(begin, i - begin));
    }
    return out;
}

// A stored value, or false when it is no number or does not fit a float.
bool parseValue(const std::string& word, float* value) {
    bool ok = false;
    const double number = QByteArray::fromStdString(word).toDouble(&ok);
    // Infinity, NaN and magnitudes past the float range are rejected, so "1e39" leaves the
    // parameter as it was.
    if (!ok || !std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) return false;
    *value = static_cast<float>(number);
    return true;
}

}  // namespace

FormulaService& FormulaService::instance() {
    // A function-local static: built on the first call and destroyed at exit.
    static FormulaService registry;
    return registry;
}

void FormulaService::addFormula(FormulaFactoryPtr factory) { m_formulas.push_back(std::move(factory)); }

void FormulaService::addGroup(GroupPtr group) { m_groups.push_back(std::move(group)); }

FormulaFactoryPtr FormulaService::find(const std::string& name) const {
    for (const FormulaFactoryPtr& factory : m_formulas) {
        // The first match wins, so a later formula with the same name is never found.
        if (factory->name() == name) return factory;
    }
    return FormulaFactoryPtr();
}

std::vector<FormulaFactoryPtr> FormulaService::formulasOfType(uint32_t mask) const {
    std::vector<FormulaFactoryPtr> out;
    for (const FormulaFactoryPtr& factory : m_formulas) {
        // Any shared bit matches: a mask of 1 | 2 returns overlays of either kind, and a mask of 0
        // returns nothing.
        if ((factory->type() & mask) != 0) out.push_back(factory);
    }
    return out;
}

FormulaService::GroupPtr FormulaService::findGroup(const std::string& name) const {
    for (const GroupPtr& group : m_groups) {
        if (group->name == name) return group;
    }
    return GroupPtr();
}

std::string FormulaService::paramsText() const {
    // A formula with values 12, 26 and 9 adds the line "name\t12\t26\t9\t\n", and a formula
    // without parameters adds just "name\t\n".
    std::string text = "1\n";
    for (const FormulaFactoryPtr& factory : m_formulas) {
        text += factory->name();
        text += '\t';
        for (const FormulaParam& param : factory->params()) {
            text += FormulaParam::textOf(param.value);
            text += '\t';
        }
        text += '\n';
    }
    return text;
}

bool FormulaService::saveParams(const std::string& path) const {
    // The flag goes in as "0" and is set once every line is out, so the
    // file says whether it was written to the end; the temporary file and
    // the rename keep a half-written one from ever replacing the last.
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "formula: cannot write" << file.fileName() << file.errorString();
        return false;
    }
    std::string text = paramsText();
    // Safe because the text always begins with "1\n".
    text[0] = '0';
    const qint64 size = static_cast<qint64>(text.size());
    // Any failed write or seek cancels, so the target file is left untouched.
    if (file.write(text.data(), size) != size || !file.seek(0) || file.write("1", 1) != 1) {
        qWarning() << "formula: writing" << file.fileName() << "failed:" << file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit replaces the target; when it fails, the previous file stays.
    if (!file.commit()) {
        qWarning() << "formula: cannot replace" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

bool FormulaService::loadParams(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    // A missing or unreadable file returns false without a warning.
    if (!file.open(QIODevice::ReadOnly)) return false;
    bool flagRead = false;
    const int flag = file.readLine().trimmed().toInt(&flagRead);
    // Any integer other than 0 counts as set, so "2" is accepted; text that is no integer is
    // rejected.
    if (!flagRead || flag == 0) {
        qWarning() << "formula:" << file.fileName() << "was not written to the end; keeping the defaults";
        return false;
    }
    while (!file.atEnd()) applyParamLine(file.readLine().toStdString());
    return true;
}

void FormulaService::applyParamLine(const std::string& line) {
    const std::vector<std::string> parts = words(line);
    if (parts.empty()) return;
    const FormulaFactoryPtr factory = find(parts[0]);
    if (!factory) return;
    std::vector<FormulaParam>& params = factory->params();
    // Words past the parameter count are ignored, and parameters past the last word keep their
    // values.
    for (size_t i = 1; i < parts.size() && i - 1 < params.size(); ++i) {
        float value;
        if (!parseValue(parts[i], &value)) continue;
        FormulaParam& param = params[i - 1];
        // A period of 0 or below (or past what a formula can compute) would
        // make the indicator fail; the nearest allowed value is taken.
        if (param.min < param.max && !param.isInternal()) value = std::clamp(value, param.min, param.max);
        param.value = value;
    }
}

}  // namespace formula
