#pragma once
// With QV_BENCH_MON set, a benchmark prints what the engine counted around a timed run: the page
// reads, writes (each one synchronous under forced writes), fetches and marks of its own attachment
// and of the whole database (the garbage collector's writes among them), with the page cache size
// and the page size. Without it nothing is read or printed.
#include "db/database.h"
#include <QSqlQuery>
#include <cstdio>
#include <array>

namespace benchmon {

struct Io {
    std::array<long long, 4> att{}, dbase{};   // reads, writes, fetches, marks
    long long buffers = 0, pageSize = 0, pages = 0;
};

inline bool wanted() { return !qEnvironmentVariableIsEmpty("QV_BENCH_MON"); }

inline Io read(qv::Database& db)
{
    Io io;
    if (!wanted()) return io;
    db.commit();
    QSqlQuery a = db.exec(QStringLiteral("select i.mon$page_reads, i.mon$page_writes, i.mon$page_fetches, i.mon$page_marks from mon$attachments a "
                                         "join mon$io_stats i on i.mon$stat_id = a.mon$stat_id where a.mon$attachment_id = current_connection"));
    if (a.next())
        for (int i = 0; i < 4; ++i) io.att[size_t(i)] = a.value(i).toLongLong();
    QSqlQuery d = db.exec(QStringLiteral("select i.mon$page_reads, i.mon$page_writes, i.mon$page_fetches, i.mon$page_marks, d.mon$page_buffers, "
                                         "d.mon$page_size, d.mon$pages from mon$database d join mon$io_stats i on i.mon$stat_id = d.mon$stat_id"));
    if (d.next()) {
        for (int i = 0; i < 4; ++i) io.dbase[size_t(i)] = d.value(i).toLongLong();
        io.buffers = d.value(4).toLongLong();
        io.pageSize = d.value(5).toLongLong();
        io.pages = d.value(6).toLongLong();
    }
    db.commit();
    return io;
}

inline void print(const char* what, const Io& before, const Io& after)
{
    if (!wanted()) return;
    std::printf("  MON %s: attachment reads %lld writes %lld fetches %lld marks %lld; database reads %lld writes %lld fetches %lld marks %lld; "
                "buffers %lld page size %lld pages %lld\n",
                what, after.att[0] - before.att[0], after.att[1] - before.att[1], after.att[2] - before.att[2], after.att[3] - before.att[3],
                after.dbase[0] - before.dbase[0], after.dbase[1] - before.dbase[1], after.dbase[2] - before.dbase[2],
                after.dbase[3] - before.dbase[3], after.buffers, after.pageSize, after.pages);
}

} // namespace benchmon
