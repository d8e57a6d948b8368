#pragma once
// Report 1 over a range (scope "P"): its two large reads of the whole company, which nothing its
// run writes changes,
//   - the year's PAYE rows of the range (QVYTDDEDN codes 100 and 111) that the walk's record
//     routine (ytdpayerecord) takes each employee's rows from, and
//   - the range's history summed by employee (QVTRAN: PAYE, AIDS, net salary and both
//     adjustments) that the YTD PAYE layout prints,
// are read on connections of their own in threads of their own (db/separateread.h): the PAYE rows
// from when the run starts (startpayereads, from preparerun once its transaction has committed
// what came before), the sums once the PAYE rows are read, while the run's own thread walks the
// masters (two reads of the database at once go little faster than one after the other). Where the run used to
// read each, it takes the read instead, provided it was read for the same company, year and range
// (and, for the PAYE rows, the same "every employee" switch); otherwise, or when the read failed,
// it drops it and reads on its own connection as before, and a failure of that read fails the run
// as ever. The reads depend on nothing the run writes (it writes the pay-master rows, the masters'
// repairs and the pay points); another station's commit may fall between either read and the run,
// as it may between the walk and the layout's own transaction.
// The PAYE rows go once the walk is over (preparerun's end); the sums once the layout has taken
// them, or when the run ends (droppayereads: runCommonReport, the report screen), whichever comes
// first. Nothing is left running after either.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace qv {

struct ConnectionLogin;

struct YtdDedn {
    int period = 0, code = 0;
    int seq = 0;   // Y2SEQ, the order of the rows of a period (0 where the server put them in order)
    long double amount = 0;
};

// The year-to-date PAYE rows (codes 100 and 111) of every employee of the company for the run's
// year and period range, by trimmed employee number, each employee's in period and sequence order.
struct PayeYtdRows {
    QString comp;
    int year = 0, from = 0, to = 0;
    bool zeros = false;   // rows of amount 0 read too (every employee listed)
    QHash<QString, std::vector<YtdDedn>> rows;
};

// One period of an employee's history (his rows of the period summed).
struct PayePeriodSums {
    int period = 0;
    double paye = 0, aids = 0, netsal = 0, usdadjust = 0, zwgadjust = 0;
    bool operator==(const PayePeriodSums&) const = default;
};
// One employee's history of the range summed (the YTD PAYE layout's figures), with each period's
// part in period order: a range whose periods were paid in different currencies restates each
// period in the report's currency before it is added.
struct PayeRangeSums {
    double paye = 0, aids = 0, netsal = 0, usdadjust = 0, zwgadjust = 0;
    std::vector<PayePeriodSums> periods;
    bool operator==(const PayeRangeSums&) const = default;
};
using PayeRangeSumsByEmployee = QHash<QString, PayeRangeSums>;

// How a read runs its statements: on the run's connection or on a separate one; `stop` is asked
// between fetches (it throws when the read is to stop).
using PayeExec = std::function<QSqlQuery(const QString& sql, const QVariantList& binds)>;
using PayeStopCheck = std::function<void()>;

// The reads themselves, the same statements wherever they run. Throw DbError when a statement
// fails or the rows are cut short.
std::shared_ptr<PayeYtdRows> readpayeytdrows(const PayeExec& exec, const PayeStopCheck& stop, const QString& comp, int year, int from, int to,
                                             bool zeros);
// `zwl`: the periods of the range whose local figures (PAYE, levy, net salary, ZWG adjustment)
// are summed restated in ZWG (a 2024 period still paid in ZWL once the company pays with ZiG).
PayeRangeSumsByEmployee readpayerangesums(const PayeExec& exec, const PayeStopCheck& stop, const QString& comp, int year, int from, int to,
                                          const std::vector<int>& zwl = {});

// Starts both reads for the run in hand (report 1, scope "P"; else it does nothing). Reads started
// before are dropped first.
void startpayereads();
// The PAYE rows read for exactly this company, year, range and switch, or null (none was started,
// it was read for something else, or it failed: it is then dropped and counted).
std::shared_ptr<PayeYtdRows> takepayeytdrows(const QString& comp, int year, int from, int to, bool zeros);
// Likewise the range's sums.
std::optional<PayeRangeSumsByEmployee> takepayerangesums(const QString& comp, int year, int from, int to);
// Stops and waits for the PAYE rows' read / every read.
void droppayeytdread();
void droppayereads();

// What became of the separate reads (for the tests): taken, dropped for a differing company, year,
// range or switch, failed.
struct PayeReadCounts {
    int taken = 0, differed = 0, failed = 0;
};
// The settings of the separate reads: off, the run reads everything on its own connection; a
// login given, the reads open their connections with it instead of the run's connection's.
struct PayeReadSettings {
    bool separate = true;
    std::function<ConnectionLogin()> login;
};
PayeReadCounts& payereadcounts();
PayeReadSettings& payereadsettings();

} // namespace qv
