#pragma once
// A benchmark hands its timed part alone to the profiler: with BENCH_PERF_CTL (and BENCH_PERF_ACK)
// naming the control fifos of `perf record --control fifo:<ctl>,<ack> -D -1`, perfControl("enable")
// before it and perfControl("disable") after it. Without them nothing happens. Under callgrind
// started with --instr-atstart=no the same two calls switch its counting on and off, so that the
// counts are those of the timed part alone.
#include <QByteArray>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace benchperf {

inline void perfControl(const char* command)
{
#ifdef CALLGRIND_START_INSTRUMENTATION
    if (command[0] == 'e')
        CALLGRIND_START_INSTRUMENTATION;
    else
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
    const char* ctl = std::getenv("BENCH_PERF_CTL");
    if (!ctl)
        return;
    const int fd = ::open(ctl, O_WRONLY);
    if (fd < 0)
        return;
    const QByteArray line = QByteArray(command) + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
    if (const char* ack = std::getenv("BENCH_PERF_ACK")) {
        const int afd = ::open(ack, O_RDONLY);
        if (afd >= 0) {
            char buf[16];
            [[maybe_unused]] const ssize_t m = ::read(afd, buf, sizeof buf);
            ::close(afd);
        }
    }
}

} // namespace benchperf
