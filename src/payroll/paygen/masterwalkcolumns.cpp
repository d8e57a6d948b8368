/*
 * Keeps the lists of columns that a pay run reads from the master, money, personal and dates
 * tables, and puts them in force for as long as a scope object lives. The constructor remembers
 * the table's present list and sets the narrower one; the destructor puts the remembered list
 * back, so the object has to live as long as the run that reads through it. With
 * QUORIN_RECORD_WALK_COLUMNS set, the same object leaves the list alone, gathers the names of the
 * columns asked for and appends them to the file the variable names. The second scope object holds
 * three of the first, one for each detail table.
 */
#include "payroll/paygen/masterwalkcolumns.h"

#include "db/qvdtmscr.h"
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
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid and later calls cost no rebuilding. The required nets that grossup() works from
    // (m1netreqd, m1usdnetreqd, m1zwlnetreqd) are in the list. Its results m1basicreqd,
    // m1usdbasicreqd, m1zwlbasicreqd and m1numtries are not: they are written by an update
    // statement of their own.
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

// The present list is saved in the initialisers, before the body can change it. The table is held
// by reference and used again in the destructor, so it must outlive this object. The run's name is
// copied, so the caller's text need not last.
MasterWalkColumns::MasterWalkColumns(Table& t, const QStringList& columns, const char* run, bool closeIdle)
    : t_(t), before_(rowColumns(t)), run_(QString::fromLatin1(run))
{
    // Read once and kept, so the destructor takes the same branch as the constructor even if the
    // environment changes in between. A variable that is unset and one that is set but empty both
    // mean no recording.
    recordTo_ = qEnvironmentVariable("QUORIN_RECORD_WALK_COLUMNS");
    if (!recordTo_.isEmpty()) {
        // The recorder is given the address of this object's own set, so the object must stay
        // where it is until the destructor detaches it.
        recordColumnsAsked(t_, &asked_);
        // Returning here leaves the table's own list in force, so the recording is not made under
        // the list it is meant to check. The table is not closed either, whatever closeIdle says.
        return;
    }
    // An empty list means no change at all: closeIdle is passed over too, and the destructor then
    // sets again the list that was already there.
    if (columns.isEmpty()) return;
    // The names go on as given; nothing here checks for duplicates or for names the table lacks.
    setRowColumns(t_, columns);
    // A table in the middle of an edit or with updates still pending stays open, so unsaved work
    // is not cut off by the change of list. A table closed here is not opened again by this class;
    // that is left to the code that uses it next.
    if (closeIdle && t_.isActive() && t_.state() == TableState::Browse && !t_.updatesPending())
        t_.close();
}

MasterWalkColumns::~MasterWalkColumns()
{
    if (!recordTo_.isEmpty()) {
        // Detached before anything else, because the set dies with this object and the recorder
        // would otherwise keep a pointer to it.
        recordColumnsAsked(t_, nullptr);
        QStringList asked(asked_.begin(), asked_.end());
        // Sorted so that the blocks of two runs can be compared line by line.
        std::sort(asked.begin(), asked.end());
        QFile f(recordTo_);
        // Append keeps the blocks already written, since several objects and runs may share the
        // one file. If it cannot be opened the names are dropped and the run goes on.
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&f);
            // For a run "x" on a table "t" that was asked for b and then a, the block reads "# x
            // t", "a", "b". The stream is destroyed before the file, so its buffer is written out
            // while the file is still open.
            out << "# " << run_ << ' ' << t_.tableName() << '\n';
            for (const QString& c : asked) out << c << '\n';
        }
        return;
    }
    // Scopes on the same table must end in the reverse order of their start. If an outer one sets
    // list A and an inner one list B, the inner puts back A and the outer then the original; ended
    // the other way round, A would be left in force.
    setRowColumns(t_, before_);
}

// Found as the master's list was (the benches in modes E, N and A, the payroll and periods tests):
// of QVMONEY 88 of 101 columns (m2taxamt and m2nsttaxamt only some tests' companies ask for), of
// QVPERSONAL 29 of the 65 its cursor declares, of QVDATES 15 of 22. The company and the number come
// first.
const QStringList& payrunmoneycolumns()
{
    // The deductions that the net pay search takes off each round from the money record's fields,
    // m2nssae and m2pensione with their US$ counterparts m2nssaue and m2penue, are all in this
    // list.
    static const QStringList columns{
        QStringLiteral("m2comp"), QStringLiteral("m2number"), QStringLiteral("m2aids"), QStringLiteral("m2autopension"),
        QStringLiteral("m2cashlieu"), QStringLiteral("m2cdedns"), QStringLiteral("m2cost"), QStringLiteral("m2curr"),
        QStringLiteral("m2func"), QStringLiteral("m2fune"), QStringLiteral("m2gratuity"), QStringLiteral("m2leavejnl"),
        QStringLiteral("m2loanamt"), QStringLiteral("m2loanbal"), QStringLiteral("m2ltakenval"),
        QStringLiteral("m2lveallow"), QStringLiteral("m2lvebf"), QStringLiteral("m2lvedue"),
        QStringLiteral("m2lveflag"), QStringLiteral("m2lveperiods"), QStringLiteral("m2lvetaken"),
        QStringLiteral("m2lveval"), QStringLiteral("m2medaidc"), QStringLiteral("m2medaiddep"),
        QStringLiteral("m2medaide"), QStringLiteral("m2medaidtot"), QStringLiteral("m2necc"), QStringLiteral("m2nece"),
        QStringLiteral("m2negall"), QStringLiteral("m2negbf"), QStringLiteral("m2nssac"), QStringLiteral("m2nssae"),
        QStringLiteral("m2nssai"), QStringLiteral("m2nssauc"), QStringLiteral("m2nssaue"),
        QStringLiteral("m2nstallpaye"), QStringLiteral("m2nstben"), QStringLiteral("m2nstdedns"),
        QStringLiteral("m2nstearn"), QStringLiteral("m2nstgross"), QStringLiteral("m2nstmedaidc"),
        QStringLiteral("m2nstmedaide"), QStringLiteral("m2nstnegall"), QStringLiteral("m2nstnegbf"),
        QStringLiteral("m2nstnet"), QStringLiteral("m2nstodedns"), QStringLiteral("m2nstpaye"),
        QStringLiteral("m2nstportion"), QStringLiteral("m2nstsalary"), QStringLiteral("m2nsttaxamt"), QStringLiteral("m2pensionc"),
        QStringLiteral("m2pensione"), QStringLiteral("m2penuc"), QStringLiteral("m2penue"),
        QStringLiteral("m2returnlve"), QStringLiteral("m2roundall"), QStringLiteral("m2roundbf"),
        QStringLiteral("m2rtben"), QStringLiteral("m2rtdedns"), QStringLiteral("m2rtearn"), QStringLiteral("m2rtgross"),
        QStringLiteral("m2rtnet"), QStringLiteral("m2rtnssac"), QStringLiteral("m2rtnssae"),
        QStringLiteral("m2rtnssai"), QStringLiteral("m2rtodedns"), QStringLiteral("m2rtpaye"),
        QStringLiteral("m2rtsalary"), QStringLiteral("m2saveback"), QStringLiteral("m2savings"),
        QStringLiteral("m2taxable"), QStringLiteral("m2taxamt"), QStringLiteral("m2totrtgs"), QStringLiteral("m2umedaiddep"),
        QStringLiteral("m2union"), QStringLiteral("m2uroundbf"), QStringLiteral("m2usdadjust"),
        QStringLiteral("m2usdnecc"), QStringLiteral("m2usdnece"), QStringLiteral("m2usdunion"),
        QStringLiteral("m2uunionb"), QStringLiteral("m2wcif"), QStringLiteral("m2wcifamt"), QStringLiteral("m2wgross"),
        QStringLiteral("m2whichunion"), QStringLiteral("m2zimorusd"), QStringLiteral("m2zunionb"),
        QStringLiteral("m2zwgadjust")};
    return columns;
}

const QStringList& payrunpersonalcolumns()
{
    static const QStringList columns{
        QStringLiteral("p6comp"), QStringLiteral("p6number"), QStringLiteral("p6addr1"), QStringLiteral("p6addr2"),
        QStringLiteral("p6addr3"), QStringLiteral("p6bemail"), QStringLiteral("p6birthplace"), QStringLiteral("p6cell"),
        QStringLiteral("p6email"), QStringLiteral("p6etype"), QStringLiteral("p6exemployer"),
        QStringLiteral("p6exjobfrom"), QStringLiteral("p6exjobto"), QStringLiteral("p6flag1"), QStringLiteral("p6kids"),
        QStringLiteral("p6kin"), QStringLiteral("p6kintype"), QStringLiteral("p6ldate"), QStringLiteral("p6lexpiry"),
        QStringLiteral("p6lifeinsno"), QStringLiteral("p6longemail"), QStringLiteral("p6mstat"),
        QStringLiteral("p6musha"), QStringLiteral("p6photo"), QStringLiteral("p6reason"), QStringLiteral("p6reasonb"),
        QStringLiteral("p6spouse"), QStringLiteral("p6visatype"), QStringLiteral("p6whatsapp")};
    return columns;
}

const QStringList& payrundatescolumns()
{
    static const QStringList columns{
        QStringLiteral("d3comp"), QStringLiteral("d3number"), QStringLiteral("d3absent"), QStringLiteral("d3age"),
        QStringLiteral("d3birth"), QStringLiteral("d3contract"), QStringLiteral("d3end"),
        QStringLiteral("d3lastincrease"), QStringLiteral("d3lastworked"), QStringLiteral("d3left"),
        QStringLiteral("d3promdate"), QStringLiteral("d3servicedate"), QStringLiteral("d3start"),
        QStringLiteral("d3startpension"), QStringLiteral("d3worked")};
    return columns;
}

// Passes false for closeIdle, so detail tables that are already open stay open. Each member reads
// the environment variable for itself, and a recording run therefore appends three blocks under
// the same run name, told apart by table. Hold it in a named variable: a temporary would put the
// lists back at the end of its own statement.
PayRunDetailColumns::PayRunDetailColumns(const char* run)
    : money_(dm().qvmoneytbl, payrunmoneycolumns(), run, false),
      personal_(dm().qvpersonaltbl, payrunpersonalcolumns(), run, false),
      dates_(dm().qvdatestbl, payrundatescolumns(), run, false)
{
}

} // namespace qv
