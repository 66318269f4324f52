#pragma once
// What the report to the maker says about the machine, read from Linux (uname, sysinfo,
// sysconf, /proc, /sys) in place of the Windows calls the report was written for.
#include <QString>
#include <QtGlobal>

namespace vrl {

// Kernel release as major and minor joined by a point ("6.1").
QString GetWindowsVersionText();
// Processor clock in MHz: time-stamp ticks counted over 500 ms where the processor has a
// counter (the difference taken as an unsigned 32-bit number, as the report always did),
// else the rate the system reports; 0 when neither is known. Blocks for about half a second
// on such processors and changes no priority.
quint32 MeasureCpuMHz();
// The first graphics device: its driver and PCI identifier ("i915 (8086:3E92)"); empty when
// the system lists none.
QString GetDisplayAdapterName();
// Memory in kilobytes (bytes divided by 1024): installed, available, and installed plus swap.
quint64 GetTotalPhysKB();
quint64 GetFreePhysKB();
quint64 GetTotalVirtualKB();

// The rest of the machine's description.
struct SystemDescription {
    QString systemName;      // the distribution's name, else the kernel's ("Windows:")
    QString tempFolder;      // TEMP, else TMPDIR, else the system's temporary folder
    QString versionText;     // GetWindowsVersionText
    QString buildText;       // the kernel's build string ("Win32 CSD:")
    quint32 cpuMHz = 0;
    int processorLevel = 0;  // processor family
    int processorRevision = 0;   // model * 256 + stepping
    int processorCount = 0;
    QString displayAdapter;
    quint64 totalPhysKB = 0, freePhysKB = 0, totalVirtualKB = 0;
    quint64 pageSizeKB = 0;
    QString oemId;           // the machine architecture ("x86_64")
};
SystemDescription ReadSystemDescription();

} // namespace vrl
