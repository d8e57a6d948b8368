#include "reports/common/payereads.h"

#include "common/context.h"
#include "common/session.h"
#include "db/batchedrows.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/fbrows.h"
#include "db/qvdtmscr.h"
#include "db/separateread.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportshared.h"

#include <QByteArray>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <system_error>

namespace qv {

namespace {

// The rows of the company's read handed over by the engine this many to a fetch.
constexpr int kRowsAFetch = 16;

// The company's rows of one code: a block that fetches up to kRowsAFetch rows of the select into
// its outputs (number, period, amount and sequence of each, the numbers after the last row null)
// and hands them over as one row. A row of the select is four narrow values: the engine's own
// cost of a fetch, paid once for the lot instead of once for each, is most of the cost of reading
// it. The rows come in the order the select gives them.
QString batchedPayeRows(bool zeros)
{
    QString sql = QStringLiteral("execute block (comp type of column qvytddedn.y2comp = ?, yr type of column qvytddedn.y2year = ?, "
                                 "code type of column qvytddedn.y2dedn = ?, pfrom type of column qvytddedn.y2period = ?, "
                                 "pto type of column qvytddedn.y2period = ?) returns (");
    for (int k = 0; k < kRowsAFetch; ++k) {
        const QString n = QString::number(k);
        sql += (k ? QStringLiteral(", n") : QStringLiteral("n")) + n + QStringLiteral(" type of column qvytddedn.y2number, p") + n
               + QStringLiteral(" type of column qvytddedn.y2period, a") + n + QStringLiteral(" type of column qvytddedn.y2amt, s") + n
               + QStringLiteral(" type of column qvytddedn.y2seq");
    }
    // The block's parameters are named ": name": the blank keeps the query's scan for named
    // placeholders, which would make each a '?', off them.
    sql += QStringLiteral(") as declare paye cursor for (select y2number, y2period, y2amt, y2seq from qvytddedn where y2comp = : comp and "
                          "y2year = : yr and y2dedn = : code and y2period >= : pfrom and y2period <= : pto")
           + (zeros ? QString() : QStringLiteral(" and y2amt <> 0")) + QStringLiteral("); begin open paye; while (1 = 1) do begin ");
    for (int k = 0; k < kRowsAFetch; ++k) {
        const QString n = QString::number(k);
        sql += QStringLiteral("fetch paye into n") + n + QStringLiteral(", p") + n + QStringLiteral(", a") + n + QStringLiteral(", s") + n
               + QStringLiteral("; if (row_count = 0) then ");
        if (k == 0) {
            sql += QStringLiteral("leave; ");
            continue;
        }
        sql += QStringLiteral("begin ");
        for (int j = k; j < kRowsAFetch; ++j)
            sql += QStringLiteral("n") + QString::number(j) + QStringLiteral(" = null; ");
        sql += QStringLiteral("suspend; leave; end ");
    }
    sql += QStringLiteral("suspend; end close paye; end");
    return sql;
}


struct YtdKey {
    QString comp;
    int year = 0, from = 0, to = 0;
    bool zeros = false;
    bool operator==(const YtdKey&) const = default;
};

// The reads of the run in hand (kept by the session, so that a session's end waits for them too).
struct PayeReads {
    YtdKey ytdKey, sumsKey;
    std::unique_ptr<SeparateRead<std::shared_ptr<PayeYtdRows>>> ytd;
    std::unique_ptr<SeparateRead<PayeRangeSumsByEmployee>> sums;
    PayeReadCounts counts;
    PayeReadSettings settings;
};

PayeReads& reads() { return currentSession().kept<PayeReads>(); }

// Hands a read over when it was read for `key`; otherwise (or when it failed) drops it and
// answers nothing. The read is gone from `slot` either way.
template <class T>
std::optional<T> takeIf(std::unique_ptr<SeparateRead<T>>& slot, const YtdKey& readFor, const YtdKey& key)
{
    if (!slot)
        return std::nullopt;
    std::unique_ptr<SeparateRead<T>> read = std::move(slot);
    PayeReadCounts& counts = reads().counts;
    if (!(readFor == key)) {
        ++counts.differed;
        read->stop();
        return std::nullopt;
    }
    try {
        std::optional<T> out(read->take());
        ++counts.taken;
        return out;
    } catch (...) {
        // The run reads it on its own connection instead; a failure there fails the run.
        ++counts.failed;
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<PayeYtdRows> readpayeytdrows(const PayeExec& exec, const PayeStopCheck& stop, const QString& comp, int year, int from, int to,
                                             bool zeros)
{
    auto out = std::make_shared<PayeYtdRows>();
    out->comp = comp;
    out->year = year;
    out->from = from;
    out->to = to;
    out->zeros = zeros;
    // One statement to a code: the engine then finds each code's rows of the range in the index
    // by code (QVYTDDEDNCODE), where a list of codes would have it go through every deduction
    // of the year; and it hands the rows over as it reads them, where the parts of a UNION ALL
    // are copied through the union's own record first.
    const QString statement = batchedPayeRows(zeros);
    for (const int code : {100, 111}) {
        QSqlQuery q = exec(statement, {comp, year, code, from, to});
        // Read from the driver's buffers: an employee's number is made text once for his rows.
        FbRows fetched(q);
        QByteArray lastNumber;
        std::vector<YtdDedn>* last = nullptr;
        while (fetched.next()) {
            if (stop)
                stop();
            for (int k = 0; k < kRowsAFetch && !fetched.isNull(4 * k); ++k) {
                const QByteArrayView number = fetched.bytes(4 * k);
                if (!last || number.size() != lastNumber.size()
                    || std::memcmp(number.data(), lastNumber.constData(), size_t(number.size())) != 0) {
                    last = &out->rows[reportshared::numberKey(fetched.toString(4 * k))];
                    lastNumber = number.toByteArray();
                }
                last->push_back({fetched.toInt(4 * k + 1), code, fetched.toInt(4 * k + 3), fetched.toDouble(4 * k + 2)});
            }
        }
        // Rows cut short by an error are not the year's PAYE: the run stops rather than list part of it.
        if (fetched.failed())
            throw DbError(fetched.errorText());
    }
    // Each employee's rows are put in period and sequence order here rather than by the server,
    // which would sort every row of the company by employee first.
    for (std::vector<YtdDedn>& rows : out->rows)
        std::stable_sort(rows.begin(), rows.end(), [](const YtdDedn& a, const YtdDedn& b) {
            return a.period != b.period ? a.period < b.period : a.seq < b.seq;
        });
    return out;
}

PayeRangeSumsByEmployee readpayerangesums(const PayeExec& exec, const PayeStopCheck& stop, const QString& comp, int year, int from, int to,
                                          const std::vector<int>& zwl)
{
    PayeRangeSumsByEmployee out;
    // Both adjustments: which one the layout prints follows the last period's currency, which the
    // run settles after this read may have started.
    // The history's key is the company, employee, year and period: a period of an employee is one
    // row, so his figures of a period are that row's (a sum of one row is 0 + its value, which is
    // what is added here; a null is 0 either way). The rows are read as they lie, without the
    // engine grouping them, handed over sixteen to a fetch where the columns are the table's own
    // (db/batchedrows.h); each employee's periods are then put in order and added up in that
    // order, as the grouped read gave them.
    const QString where = QStringLiteral("t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?");
    const BatchedSelect plain{QStringLiteral("qvtran"),
                              {QStringLiteral("t1number"), QStringLiteral("t1period"), QStringLiteral("t1paye"), QStringLiteral("t1aids"),
                               QStringLiteral("t1netsal"), QStringLiteral("t1usdadjust"), QStringLiteral("t1zwgadjust")},
                              where,
                              {QStringLiteral("t1comp"), QStringLiteral("t1year"), QStringLiteral("t1period"), QStringLiteral("t1period")}};
    const bool batched = zwl.empty() && plain.plain();
    const auto local = [&](const char* column) { return zwgTerm(QLatin1String(column), zwl); };
    QSqlQuery q = batched ? exec(plain.statement(), {comp, year, from, to})
                          : exec(QStringLiteral("select t1number, t1period, %1, %2, %3, t1usdadjust, %4 from qvtran where ")
                                         .arg(local("t1paye"), local("t1aids"), local("t1netsal"), local("t1zwgadjust"))
                                     + where,
                                 {comp, year, from, to});
    BatchedRows fetched(q, batched ? &plain : nullptr);
    while (fetched.next()) {
        if (stop)
            stop();
        PayeRangeSums& s = out[reportshared::numberKey(fetched.toString(0))];
        PayePeriodSums p;
        p.period = fetched.toInt(1);
        p.paye = 0.0 + fetched.toDouble(2);
        p.aids = 0.0 + fetched.toDouble(3);
        p.netsal = 0.0 + fetched.toDouble(4);
        p.usdadjust = 0.0 + fetched.toDouble(5);
        p.zwgadjust = 0.0 + fetched.toDouble(6);
        s.periods.push_back(p);
    }
    for (PayeRangeSums& s : out) {
        std::sort(s.periods.begin(), s.periods.end(), [](const PayePeriodSums& a, const PayePeriodSums& b) { return a.period < b.period; });
        for (const PayePeriodSums& p : s.periods) {
            s.paye += p.paye;
            s.aids += p.aids;
            s.netsal += p.netsal;
            s.usdadjust += p.usdadjust;
            s.zwgadjust += p.zwgadjust;
        }
    }
    if (fetched.failed())
        throw DbError(fetched.errorText());
    return out;
}

void startpayereads()
{
    droppayereads();
    const Context& c = ctx();
    PayeReads& r = reads();
    if (!r.settings.separate || c.reportno != 1 || c.callmode != QLatin1String("P"))
        return;
    Database& db = dm().ibquorin;
    if (!db.isOpen())
        return;
    const ConnectionLogin login = r.settings.login ? r.settings.login() : ConnectionLogin::of(db);
    const YtdKey key{c.c2comp, c.viewyear, c.fromperiod, c.toperiod, commonrun().allflag == QLatin1String("Y")};
    try {
        // Plain copies of what each read needs: the worker touches nothing of the session.
        r.ytdKey = key;
        r.ytd = std::make_unique<SeparateRead<std::shared_ptr<PayeYtdRows>>>(login, [key](SeparateConnection& own) {
            return readpayeytdrows([&own](const QString& sql, const QVariantList& binds) { return own.exec(sql, binds); },
                                   [&own] { own.checkStop(); }, key.comp, key.year, key.from, key.to, key.zeros);
        });
        r.sumsKey = key;
        r.sumsKey.zeros = false;
        // The walk waits for the PAYE rows at its first employee: the sums wait for them in turn
        // and are read while the walk goes on.
        r.sums = std::make_unique<SeparateRead<PayeRangeSumsByEmployee>>(
            login,
            [key](SeparateConnection& own) {
                return readpayerangesums([&own](const QString& sql, const QVariantList& binds) { return own.exec(sql, binds); },
                                         [&own] { own.checkStop(); }, key.comp, key.year, key.from, key.to);
            },
            r.ytd->ended());
    } catch (const std::system_error&) {
        // No thread to be had: the run reads on its own connection as ever.
        droppayereads();
    }
}

std::shared_ptr<PayeYtdRows> takepayeytdrows(const QString& comp, int year, int from, int to, bool zeros)
{
    PayeReads& r = reads();
    return takeIf(r.ytd, r.ytdKey, YtdKey{comp, year, from, to, zeros}).value_or(nullptr);
}

std::optional<PayeRangeSumsByEmployee> takepayerangesums(const QString& comp, int year, int from, int to)
{
    PayeReads& r = reads();
    return takeIf(r.sums, r.sumsKey, YtdKey{comp, year, from, to, false});
}

void droppayeytdread() { reads().ytd.reset(); }

void droppayereads()
{
    // The sums first: they would start reading once the PAYE read has ended.
    PayeReads& r = reads();
    r.sums.reset();
    r.ytd.reset();
}

PayeReadCounts& payereadcounts() { return reads().counts; }

PayeReadSettings& payereadsettings() { return reads().settings; }

} // namespace qv
