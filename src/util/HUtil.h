#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Display formatting and colours shared by the scripting layer and the
// painted tables (both must produce the same texts), text width, device
// identifiers and the updater launch.
class HUtil : public QObject {
    Q_OBJECT
public:
    explicit HUtil(QObject* parent = nullptr);

    static const char* const kRiseColor;  // "#FF3D3D"
    static const char* const kFallColor;  // "#0FC351"
    static const char* const kFlatColor;  // "#FFFFFF"

    Q_INVOKABLE QString getPriceColor(float close, float pclose) const;
    Q_INVOKABLE QString getWindColor(const QString& tag) const;
    Q_INVOKABLE QString formatPrice(float price, uint fixed) const;
    Q_INVOKABLE QString formatRate(float price, uint fixed, float cur_close) const;
    Q_INVOKABLE QString formatVol(float vol) const;
    Q_INVOKABLE QString formatFixed(float f, uint fixed) const;

    // Horizontal advance in pixels. Weights follow Qt's 0..99 scale; values
    // outside it are clamped.
    Q_INVOKABLE int stringWidth(const QString& str, const QString& name, int size, int weight) const;

    // The greatest hardware address, in text order, of the interfaces that
    // are up and running; "" when there is none.
    Q_INVOKABLE QString mac() const;

    // Processor identifier sent as the login's `pcid`: the 16 upper-case hex
    // digits of the x86 processor id (feature flags then signature, as read
    // from /proc/cpuinfo) followed by /etc/machine-id in upper case.
    // Computed once per process; an empty result is computed again.
    Q_INVOKABLE QString getCpuId() const;

    // Serial number of the first fixed disk ("" when the system exposes none).
    // Computed once per process; an empty result is computed again.
    Q_INVOKABLE QString getDiskNum() const;

    // Copies the updater beside the working directory to a second name and
    // starts the copy detached, so the updater can replace its own file.
    // False when there is no updater or the copy cannot be started.
    Q_INVOKABLE bool updateExe() const;

    // The pieces of getCpuId(), exposed for their tests.
    static QString processorIdFromCpuInfo(const QByteArray& cpuinfo);
    static QString cpuIdFrom(const QByteArray& cpuinfo, const QByteArray& machineId);

    // Updater file names in the working directory (platform spelling).
    static const char* const kUpdaterName;      // "UpDate1"
    static const char* const kUpdaterCopySuffix; // "run"
};
