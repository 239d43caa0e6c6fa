#pragma once

#include <QByteArray>
#include <QFile>
#include <ctime>
#include <malloc.h>

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in MiB, for the benchmarks' memory counters.
inline double statusMiB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray chave(campo);
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Lets VmHWM start again from the memory held now, after the heap has given back what it keeps
// free.
inline void zerarPico() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Heap in use, large blocks served by mmap included.
inline double heapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The calling thread's processor seconds, less disturbed by other work on the machine than the
// wall clock.
inline double cpuSegundos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
