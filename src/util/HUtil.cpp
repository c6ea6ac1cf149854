/*
 * Holds the display helpers for prices, rates and volumes, which clamp decimal counts through
 * fixedText. It also produces device identifiers built from /proc/cpuinfo, machine-id files, sysfs
 * block devices and lsblk output. getCpuId and getDiskNum each keep their own function-local
 * CachedIdentifier, so the slow reads run once per process unless they produced nothing. updateExe
 * relaunches a copy of the updater with the application name and update URL taken from
 * QBaseService.
 */
#include "util/HUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QProcess>
#include <QStringList>

#include "formula/QBaseService.h"

const char* const HUtil::kRiseColor = "#FF3D3D";
const char* const HUtil::kFallColor = "#0FC351";
const char* const HUtil::kFlatColor = "#FFFFFF";
const char* const HUtil::kUpdaterName = "UpDate1";
const char* const HUtil::kUpdaterCopySuffix = "run";

namespace {

// A decimal count beyond what a float carries only wastes memory; a script
// passing -1 as uint would otherwise ask for four billion digits.
constexpr uint kMaxDecimals = 20;

// This limit applies to the start wait and again to the finish wait in commandOutput, so a stuck
// command can hold up the first identifier call for about a minute.
constexpr int kIdentifierWaitMs = 30000;

QString fixedText(double value, uint decimals) {
    // A count above kMaxDecimals is reduced to it. Example: 25 decimals produces 20.
    return QString::number(value, 'f', int(qMin(decimals, kMaxDecimals)));
}

// An identifier computed once per process; an empty one is computed again.
class CachedIdentifier {
public:
    template <typename Compute>
    QString get(Compute compute) {
        // The mutex makes concurrent first calls compute only once. An empty result is not kept,
        // so the next call tries again.
        QMutexLocker lock(&mutex_);
        if (value_.isEmpty()) value_ = compute();
        return value_;
    }

private:
    QMutex mutex_;
    QString value_;
};

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The "key : value" lines of the first processor entry.
QHash<QString, QString> firstProcessorEntry(const QByteArray& cpuinfo) {
    QHash<QString, QString> fields;
    const QList<QByteArray> lines = cpuinfo.split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromLatin1(raw);
        // A blank line ends the first processor block once fields exist; blank lines before it are
        // skipped.
        if (line.trimmed().isEmpty()) {
            if (!fields.isEmpty()) break;
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon < 0) continue;
        // Keys and values are trimmed, so "cpu family\t: 6" is stored as "cpu family" mapped to
        // "6". A later duplicate key replaces the earlier value.
        fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

// EDX of CPUID leaf 1, rebuilt from the kernel's names for its bits.
quint32 featureBitsFromFlags(const QString& flags) {
    static const char* const kEdxNames[32] = {
        "fpu", "vme", "de",    "pse",     "tsc",  "msr", "pae", "mce",  "cx8", "apic", nullptr,
        "sep", "mtrr", "pge",  "mca",     "cmov", "pat", "pse36", "pn", "clflush", nullptr,
        "dts", "acpi", "mmx",  "fxsr",    "sse",  "sse2", "ss",  "ht",  "tm",  "ia64", "pbe"};
    // A bit is set when the table entry at that index names a flag present in the space-separated
    // list. The two nullptr slots are never set.
    const QStringList present = flags.split(' ', Qt::SkipEmptyParts);
    quint32 bits = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (kEdxNames[bit] && present.contains(QLatin1String(kEdxNames[bit]))) bits |= 1u << bit;
    }
    return bits;
}

// EAX of CPUID leaf 1 (stepping, model, family with their extended fields).
quint32 x86Signature(uint family, uint model, uint stepping) {
    // Families up to 14 fit the base field alone. Larger ones put 15 there and the excess in the
    // extended field. Example: family 6, model 158, stepping 10 gives 0x000906EA, while family 23
    // gives base 15 and extended 8.
    const uint baseFamily = family < 15 ? family : 15;
    const uint extFamily = family < 15 ? 0 : family - 15;
    return (stepping & 0xF) | ((model & 0xF) << 4) | ((baseFamily & 0xF) << 8) |
           (((model >> 4) & 0xF) << 16) | ((extFamily & 0xFF) << 20);
}

uint numberField(const QHash<QString, QString>& fields, const QString& key, bool* ok) {
    // Base 0 lets toUInt accept both decimal text and "0x"-prefixed hex, as in "0x41".
    return fields.value(key).toUInt(ok, 0);
}

QString hex8(quint32 v) {
    // The value is zero-padded to eight upper-case hex digits. Example: 0x906EA becomes
    // "000906EA".
    return QString("%1").arg(v, 8, 16, QChar('0')).toUpper();
}

QString armProcessorId(const QHash<QString, QString>& fields) {
    bool okImpl = false, okPart = false, okVar = false, okRev = false;
    const uint implementer = numberField(fields, "CPU implementer", &okImpl);
    const uint part = numberField(fields, "CPU part", &okPart);
    const uint variant = numberField(fields, "CPU variant", &okVar);
    const uint revision = numberField(fields, "CPU revision", &okRev);
    // Without both implementer and part there is no ARM id. A missing variant or revision is taken
    // as 0.
    if (!okImpl || !okPart) return QString();
    const quint32 midr = ((implementer & 0xFF) << 24) | ((okVar ? variant & 0xF : 0) << 20) |
                         (0xFu << 16) | ((part & 0xFFF) << 4) | (okRev ? revision & 0xF : 0);
    // The leading eight zeros give the ARM id the same sixteen-digit length as the x86 id.
    return hex8(0) + hex8(midr);
}

// Runs a command and returns its standard output in the local encoding, with
// line breaks removed and white space simplified; "" on failure.
QString commandOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    // On a timeout, or when the program cannot start, the result is "".
    if (!process.waitForStarted(kIdentifierWaitMs)) return QString();
    if (!process.waitForFinished(kIdentifierWaitMs)) {
        // A command that does not finish in time is killed and given a second to exit.
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Only carriage returns are removed here; firstNonEmptyLine simplifies white space later.
    text.remove('\r');
    return text;
}

QString firstNonEmptyLine(const QString& text) {
    const QStringList lines = text.split('\n');
    for (const QString& line : lines) {
        // Lines are simplified first, so a line of spaces counts as empty.
        const QString simplified = line.simplified();
        if (!simplified.isEmpty()) return simplified;
    }
    return QString();
}

// Disks backed by a device (loop, zram and device-mapper nodes have none),
// not removable, in name order.
QStringList fixedDisks() {
    QDir blocks("/sys/block");
    QStringList disks;
    const QStringList names = blocks.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString base = blocks.filePath(name);
        // Entries without a "device" link are skipped, and so are entries whose "removable" file
        // reads "1".
        if (!QFileInfo::exists(base + "/device")) continue;
        if (readWholeFile(base + "/removable").trimmed() == "1") continue;
        disks << name;
    }
    return disks;
}

QString diskSerial() {
    const QStringList disks = fixedDisks();
    // When sysfs lists no fixed disk, the result is the first non-empty serial lsblk reports for
    // any disk.
    if (disks.isEmpty()) return firstNonEmptyLine(commandOutput("lsblk", {"-dno", "SERIAL"}));
    const QString disk = disks.first();
    // The two sysfs serial locations are tried in turn. lsblk for the same disk comes only after
    // both are empty.
    for (const QString& file : {"/sys/block/" + disk + "/device/serial", "/sys/block/" + disk + "/serial"}) {
        const QString serial = QString::fromLocal8Bit(readWholeFile(file)).simplified();
        if (!serial.isEmpty()) return serial;
    }
    return firstNonEmptyLine(commandOutput("lsblk", {"-dno", "SERIAL", "/dev/" + disk}));
}

QByteArray machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        // The first non-empty file wins; trimming drops the trailing newline.
        const QByteArray id = readWholeFile(QString::fromLatin1(path)).trimmed();
        if (!id.isEmpty()) return id;
    }
    return {};
}

}  // namespace

HUtil::HUtil(QObject* parent) : QObject(parent) {}

QString HUtil::getPriceColor(float close, float pclose) const {
    // A price above the previous close is rising. A lower price counts as falling only when it is
    // nonzero, so a zero close shows the flat colour.
    if (close > pclose) return kRiseColor;
    if (close != pclose && close != 0.0f) return kFallColor;
    return kFlatColor;
}

QString HUtil::getWindColor(const QString& tag) const {
    // Only the exact tags "B" and "S" get a colour; any other tag, including "", is flat.
    if (tag == QLatin1String("B")) return kRiseColor;
    if (tag == QLatin1String("S")) return kFallColor;
    return kFlatColor;
}

QString HUtil::formatPrice(float price, uint fixed) const {
    // A zero price shows "-" rather than "0.00".
    if (price == 0.0f) return QStringLiteral("-");
    return fixedText(price, fixed);
}

QString HUtil::formatRate(float price, uint fixed, float cur_close) const {
    // A zero rate shows "0.00%" whatever `fixed` is, unless cur_close is also zero, which gives
    // "-".
    if (price == 0.0f) return cur_close == 0.0f ? QStringLiteral("-") : QStringLiteral("0.00%");
    return fixedText(price, fixed) + "%";
}

QString HUtil::formatVol(float vol) const {
    // The comparisons are strict. Example: 123456789 shows "1.23亿", 56789 shows "5.68万", and
    // exactly 10000 stays "10000".
    if (vol > 100000000.0f) return fixedText(vol / 100000000.0, 2) + QStringLiteral("亿");
    if (vol > 10000.0f) return fixedText(vol / 10000.0, 2) + QStringLiteral("万");
    return fixedText(vol, 0);
}

QString HUtil::formatFixed(float f, uint fixed) const {
    return fixedText(f, fixed);
}

int HUtil::stringWidth(const QString& str, const QString& name, int size, int weight) const {
    QFont font(name);
    // A size of zero or less keeps the family's default size.
    if (size > 0) font.setPixelSize(size);
    font.setWeight(qBound(0, weight, 99));
    return QFontMetrics(font).horizontalAdvance(str);
}

QString HUtil::mac() const {
    QString best;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)) continue;
        const QString address = iface.hardwareAddress();
        // Text order puts any real address above an all-zero or empty one, so such interfaces
        // never win over a real one.
        if (address > best) best = address;
    }
    return best;
}

QString HUtil::processorIdFromCpuInfo(const QByteArray& cpuinfo) {
    const QHash<QString, QString> fields = firstProcessorEntry(cpuinfo);
    bool okFamily = false, okModel = false, okStepping = false;
    const uint family = numberField(fields, "cpu family", &okFamily);
    const uint model = numberField(fields, "model", &okModel);
    const uint stepping = numberField(fields, "stepping", &okStepping);
    // All three x86 fields must parse; otherwise the entry is read as an ARM one.
    if (okFamily && okModel && okStepping)
        return hex8(featureBitsFromFlags(fields.value("flags"))) + hex8(x86Signature(family, model, stepping));
    return armProcessorId(fields);
}

QString HUtil::cpuIdFrom(const QByteArray& cpuinfo, const QByteArray& machineId) {
    // White space inside the machine id is removed and letters are upper-cased. With an empty
    // machine id, the processor id stands alone.
    return processorIdFromCpuInfo(cpuinfo) + QString::fromLatin1(machineId).simplified().remove(' ').toUpper();
}

QString HUtil::getCpuId() const {
    static CachedIdentifier cache;
    // The lambda runs only while the cache is empty, so /proc/cpuinfo is read again only after an
    // empty result.
    return cache.get([] { return cpuIdFrom(readWholeFile("/proc/cpuinfo"), machineId()); });
}

QString HUtil::getDiskNum() const {
    static CachedIdentifier cache;
    return cache.get(diskSerial);
}

bool HUtil::updateExe() const {
    const QString dir = QDir::currentPath();
    const QString updater = dir + "/" + kUpdaterName;
    // The copy's name is the updater name with "run" appended, in the same directory.
    const QString copy = updater + kUpdaterCopySuffix;

    QBaseService base;
    const QStringList arguments = {base.getBaseInfoValue("appName").toString(), "version.json",
                                   base.getServerAddressValue("url.update1").toString()};

    if (!QFileInfo::exists(updater)) return false;
    // QFile::copy does not overwrite an existing file, so an old copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(updater, copy)) return false;
    // Execute permission is added in case the copy does not keep the original's mode bits.
    QFile::setPermissions(copy, QFile::permissions(updater) | QFile::ExeOwner | QFile::ExeUser);
    // The copy starts detached in the working directory with the application name, "version.json"
    // and the update URL as arguments.
    return QProcess::startDetached(copy, arguments, dir);
}
