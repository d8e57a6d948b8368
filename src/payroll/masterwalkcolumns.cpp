#include "payroll/masterwalkcolumns.h"

#include "db/rowcolumns.h"
#include "db/table.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace qv {

// How the list was found: the pay benches (bench_paygen, bench_oldpaygen, bench_payupdate) in
// currency modes E, N and A and the tests of the payroll, periods and db areas and of the pay runs
// were run with QUORIN_RECORD_WALK_COLUMNS set; both runs asked for the same columns but two that
// only some tests' companies ask for (m1arrears, m1cat). Every column recorded is listed, and
// m1daysoff, which the run's load reads with m1cat: 109 of QVMASTER's 198. The rest, among them
// the birth and start dates, the second bank, the ZWL figures and the loan and savings balances,
// are read only for a row that asks for one. The company and the number come first: the walk
// locates by them.
const QStringList& payrunmastercolumns()
{
    static const QStringList columns{
        QStringLiteral("m1comp"), QStringLiteral("m1number"), QStringLiteral("m1absent"), QStringLiteral("m1acno"),
        QStringLiteral("m1acnoxtra"), QStringLiteral("m1acnt"), QStringLiteral("m1arrears"),
        QStringLiteral("m1autopen"), QStringLiteral("m1backpaysal"), QStringLiteral("m1bank"),
        QStringLiteral("m1baserate"), QStringLiteral("m1ben"), QStringLiteral("m1blind"), QStringLiteral("m1branch"),
        QStringLiteral("m1cashallow"), QStringLiteral("m1cat"), QStringLiteral("m1cost"), QStringLiteral("m1current"),
        QStringLiteral("m1days"), QStringLiteral("m1daysoff"), QStringLiteral("m1dedns"),
        QStringLiteral("m1deductfun"), QStringLiteral("m1deps"), QStringLiteral("m1disabled"),
        QStringLiteral("m1editmode"), QStringLiteral("m1enddm"), QStringLiteral("m1endyr"), QStringLiteral("m1exemp"),
        QStringLiteral("m1fds"), QStringLiteral("m1first"), QStringLiteral("m1fullname"), QStringLiteral("m1grade"),
        QStringLiteral("m1gross"), QStringLiteral("m1herenow"), QStringLiteral("m1housing"), QStringLiteral("m1idno"),
        QStringLiteral("m1inhouse"), QStringLiteral("m1inits"), QStringLiteral("m1job"), QStringLiteral("m1lang"),
        QStringLiteral("m1loanbal"), QStringLiteral("m1lrate"), QStringLiteral("m1lveflag"),
        QStringLiteral("m1masteracnt"), QStringLiteral("m1masterman"), QStringLiteral("m1medaid"),
        QStringLiteral("m1medaidno"), QStringLiteral("m1medaidpay"), QStringLiteral("m1medmember"),
        QStringLiteral("m1midname"), QStringLiteral("m1minwage"), QStringLiteral("m1mkids"),
        QStringLiteral("m1mnkids"), QStringLiteral("m1mscheme"), QStringLiteral("m1name"), QStringLiteral("m1nec"),
        QStringLiteral("m1necno"), QStringLiteral("m1net"), QStringLiteral("m1netreqd"), QStringLiteral("m1netsal"),
        QStringLiteral("m1nettime"), QStringLiteral("m1nickname"), QStringLiteral("m1nonempcell"),
        QStringLiteral("m1normaldays"), QStringLiteral("m1nssafl"), QStringLiteral("m1nssano"),
        QStringLiteral("m1nstpcent"), QStringLiteral("m1nstpmethod"), QStringLiteral("m1nstrate"),
        QStringLiteral("m1nstsal"), QStringLiteral("m1odedns"), QStringLiteral("m1oldnumber"),
        QStringLiteral("m1otherjob"), QStringLiteral("m1paye"), QStringLiteral("m1payeefirst"),
        QStringLiteral("m1payeeid"), QStringLiteral("m1payeename"), QStringLiteral("m1paymedaid"),
        QStringLiteral("m1paynec"), QStringLiteral("m1pdeps"), QStringLiteral("m1pdnow"), QStringLiteral("m1penfl"),
        QStringLiteral("m1pensionno"), QStringLiteral("m1pinno"), QStringLiteral("m1pmethod"),
        QStringLiteral("m1ppt"), QStringLiteral("m1pslip"), QStringLiteral("m1rate"), QStringLiteral("m1returnlve"),
        QStringLiteral("m1salary"), QStringLiteral("m1self"), QStringLiteral("m1sex"), QStringLiteral("m1skilled"),
        QStringLiteral("m1stamt"), QStringLiteral("m1startdm"), QStringLiteral("m1startyr"),
        QStringLiteral("m1status"), QStringLiteral("m1stime"), QStringLiteral("m1taxind"), QStringLiteral("m1tinno"),
        QStringLiteral("m1title"), QStringLiteral("m1totdedns"), QStringLiteral("m1transport"),
        QStringLiteral("m1unionfl"), QStringLiteral("m1usdnetreqd"), QStringLiteral("m1whichacnt"),
        QStringLiteral("m1whyleft"), QStringLiteral("m1wife"), QStringLiteral("m1zwlnetreqd")};
    return columns;
}

MasterWalkColumns::MasterWalkColumns(Table& t, const QStringList& columns, const char* run)
    : t_(t), before_(rowColumns(t)), run_(QString::fromLatin1(run))
{
    recordTo_ = qEnvironmentVariable("QUORIN_RECORD_WALK_COLUMNS");
    if (!recordTo_.isEmpty()) {
        recordColumnsAsked(t_, &asked_);
        return;
    }
    if (columns.isEmpty()) return;
    setRowColumns(t_, columns);
    if (t_.isActive() && t_.state() == TableState::Browse && !t_.updatesPending())
        t_.close();
}

MasterWalkColumns::~MasterWalkColumns()
{
    if (!recordTo_.isEmpty()) {
        recordColumnsAsked(t_, nullptr);
        QStringList asked(asked_.begin(), asked_.end());
        std::sort(asked.begin(), asked.end());
        QFile f(recordTo_);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&f);
            out << "# " << run_ << '\n';
            for (const QString& c : asked) out << c << '\n';
        }
        return;
    }
    setRowColumns(t_, before_);
}

} // namespace qv
