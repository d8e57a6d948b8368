// The take-on run of a new company and the rewrite of an existing company's basic settings.
#include "company/takeon.h"

#include "codes/banks.h"
#include "codes/councils.h"
#include "codes/sectorwages.h"
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/contextroutines.h"
#include "common/flagtexts.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/takeoncodes.h"
#include "company/takeonrecords.h"
#include "company/takeonrows.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "payroll/calc/leaverates.h"
#include "periods/firstperiod.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/passwordhash.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

QString yn(bool b) { return b ? Y : N; }

// The steps of the run the gauge counts: the new database, then the records.
constexpr int kTakeOnSteps = 16;

// Moves the gauge on and then tells the hook the name, both before the work of the step begins. A
// commercial company in a new database takes 16 steps: one for the database in takeonrun and 15 in
// writeEverything. An existing database saves the first, and a farming operation skips
// "writemedaids".
void step(const QString& name)
{
    progress().step();
    if (takeOnStepHook())
        takeOnStepHook()(name);
}

// Does any table keyed by company hold a row?
bool databaseHoldsCompanyData()
{
    Database& db = dm().ibquorin;
    for (const schema::TableDef& t : schema::tables()) {
        const QStringList key = t.primaryKey();
        // A table counts as keyed by company when the first column of its primary key ends in
        // upper-case "COMP", as C2COMP does. Tables without a key, or whose key starts otherwise,
        // are passed over, so shared reference rows do not block a run.
        if (key.isEmpty() || !key.first().endsWith(QLatin1String("COMP")))
            continue;
        // The schema may list a table that this database does not have. Firebird's own catalogue
        // is asked first, because counting the rows of a missing table would be an error.
        const QVariant exists = db.scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                                          {QString::fromLatin1(t.name)});
        if (exists.toInt() == 0)
            continue;
        if (db.scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(t.name)).toInt() > 0)
            return true;
    }
    return false;
}

// The context as the run's routines read it: the new company's values, and the work values that
// a fresh start holds where an earlier company could have left its own.
void prepareContext(const TakeOnChoices& ch, const QString& code, const QDate& payDate)
{
    // The routines called by writeEverything take few or no arguments and work from this shared
    // context, so it has to be filled before the first of them runs.
    Context& c = ctx();
    const bool farm = farmingOperation(ch.operation);
    c.c2comp = code;
    c.c2name = ch.name;
    c.c2country = ch.country;
    c.c2paid = ch.paid;
    c.c2sw = ch.sw;
    c.c2timehd = ch.timehd;
    c.c2otimehd = ch.otimehd;
    c.c2stimehd = ch.stimehd;
    c.c2leavehd = ch.leavehd;
    c.c2leavewa = ch.leavewa;
    c.c2normaltime = ch.normaltime;
    c.c2hpday = ch.hpday;
    c.c2taxyear = ch.taxYear;
    c.viewyear = ch.taxYear;
    c.c2period = 1;
    c.c2paydate = calendarDate(payDate);
    c.companypaydate = c.c2paydate;
    c.p7roundamt = ch.roundamt;
    c.c2autonssa = ch.autonssa;
    c.p7autofun = ch.autofun;
    c.c2performname.clear();
    // The once-only steps treat Farmer and Horticulture as farming.
    c.p7flag85 = yn(farm);
    // Only kFarmer gets the sector "Agr". Horticulture gets "All", although p7flag85 above is Y
    // for both.
    c.p7sector = ch.operation == kFarmer ? QStringLiteral("Agr") : QStringLiteral("All");
    c.p7flag97 = QStringLiteral("S");
    c.p7flag122.clear();
    c.taxpaid = ch.paid;
    c.cumulativetax.clear();
    c.taxcurrency.clear();
    c.q1flag80.clear();
    // Deduction and grade work values as a fresh start holds them.
    c.usdflag.clear();
    c.d1percent = 0;
    c.g1nece = 0;
    c.g1necc = 0;
    // The council of the company.
    c.neccode = takeOnNecCode(ch.operation);
    // The name follows from the code: "Agr" becomes "Agriculture", while any other code is given
    // the ending " NEC".
    c.necname = c.neccode == QLatin1String("Agr") ? QStringLiteral("Agriculture") : c.neccode + QStringLiteral(" NEC");
    c.necfixedamt = 0;
    c.necmaxsal = 0;
    c.necepcent = 0;
    c.neccpcent = 0;
    c.necphone.clear();
}

// d223leavepp has no parameters and leaves its result in c2lvepp, so the choices are put into the
// context before the call and the result is read back after it.
double leaveDaysPerPeriod(const TakeOnChoices& ch)
{
    Context& c = ctx();
    c.c2leavewa = ch.leavewa;
    c.c2paid = ch.paid;
    c.c2normaltime = ch.normaltime;
    d223leavepp();
    return c.c2lvepp;
}

// Inserts the company's single QVCOMPANY row. takeonrun has already made sure that no table keyed
// by company holds a row, so a plain insert is enough.
void writecompany(const TakeOnChoices& ch, const QString& code, const QDate& payDate, int pdaysLeft)
{
    const double lvepp = leaveDaysPerPeriod(ch);
    // The name is trimmed before it is cut to 30 characters, so leading blanks do not use up the
    // width. Both passwords go in as hashes. C2DTIMEHD, C2DOTIMEHD, C2DSTIMEHD and C2DLEAVEHD
    // start with the same values as the columns without the D. Every key must be a column of
    // QVCOMPANY, or insertRow throws.
    QVariantMap v{
        {QStringLiteral("C2COMP"), code},
        {QStringLiteral("C2NAME"), takeon::cut(ch.name.trimmed(), 30)},
        {QStringLiteral("C2PAID"), ch.paid},
        {QStringLiteral("C2SW"), ch.sw},
        {QStringLiteral("C2MONTHEND"), yn(ch.paid == QLatin1String("M"))},
        {QStringLiteral("C2NORMALTIME"), ch.normaltime},
        {QStringLiteral("C2TIMEHD"), ch.timehd},
        {QStringLiteral("C2OTIMEHD"), ch.otimehd},
        {QStringLiteral("C2STIMEHD"), ch.stimehd},
        {QStringLiteral("C2DTIMEHD"), ch.timehd},
        {QStringLiteral("C2DOTIMEHD"), ch.otimehd},
        {QStringLiteral("C2DSTIMEHD"), ch.stimehd},
        {QStringLiteral("C2COUNTRY"), ch.country},
        {QStringLiteral("C2TAXYEAR"), ch.taxYear},
        {QStringLiteral("C2SEMESTER"), QStringLiteral("1")},
        {QStringLiteral("C2LEAVEWA"), ch.leavewa},
        {QStringLiteral("C2LEAVEDAYS"), ch.leavedays},
        {QStringLiteral("C2LEAVEHD"), ch.leavehd},
        {QStringLiteral("C2DLEAVEHD"), ch.leavehd},
        {QStringLiteral("C2LVEPP"), lvepp},
        {QStringLiteral("C2HPDAY"), ch.hpday},
        {QStringLiteral("C2ROUNDAMT"), ch.roundamt},
        {QStringLiteral("C2AUTONSSA"), ch.autonssa},
        {QStringLiteral("C2AUTOMEDAID"), ch.automedaid},
        {QStringLiteral("C2AUTONEC"), ch.autonec},
        {QStringLiteral("C2F7"), ch.autounion},
        {QStringLiteral("C2AUTOPENSION"), ch.autopension},
        {QStringLiteral("C2NSSAP"), ch.nssap},
        {QStringLiteral("C2COSTACCUM"), N},
        {QStringLiteral("C2NSSAE"), ch.nssae},
        {QStringLiteral("C2NSSAC"), ch.nssac},
        {QStringLiteral("C2PENSC"), ch.pensc},
        {QStringLiteral("C2PENSE"), ch.pense},
        {QStringLiteral("C2WCIF"), ch.wcif},
        {QStringLiteral("C2MANDEV"), 0.01},
        {QStringLiteral("C2STDS"), 0.05},
        {QStringLiteral("C2USEBASE"), yn(ch.country == QLatin1String("Zim"))},
        {QStringLiteral("C2SHOWFIRST"), Y},
        {QStringLiteral("C2PASSWORD"), hashPassword(ch.password)},
        {QStringLiteral("C2SUPERPASS"), hashPassword(ch.superpass)},
        {QStringLiteral("C2PAYANALYSIS"), Y},
        {QStringLiteral("C2SCALEA"), 1.0},
        {QStringLiteral("C2SCALEB"), 1.0},
        {QStringLiteral("C2PENSIONNO"), QStringLiteral("TBA")},
        {QStringLiteral("C2POWERON"), N},
        {QStringLiteral("C2SEPAIDS"), N},
        {QStringLiteral("C2AMONTH"), 1},
        {QStringLiteral("C2PDAYSLEFT"), pdaysLeft},
        {QStringLiteral("C2PERIOD"), 1},
        {QStringLiteral("C2COSTMONTH"), 1},
        {QStringLiteral("C2PAYDATE"), calendarDate(payDate)},
        {QStringLiteral("C2NEC"), takeOnNecCode(ch.operation)},
        {QStringLiteral("C2F1"), Y},
        {QStringLiteral("C2F2"), N},
        {QStringLiteral("C2F3"), N},
        {QStringLiteral("C2F4"), N},
        {QStringLiteral("C2F5"), N},
        {QStringLiteral("C2F6"), N},
    };
    takeon::insertRow(QStringLiteral("QVCOMPANY"), v);
}

// Inserts the company's QVPARAM row. The row is gathered in a map first, so a switch inserted
// twice would simply keep its last value.
void writeparams(const TakeOnChoices& ch, const QString& code, const QDate& lastEndDay)
{
    const bool zim = ch.country == QLatin1String("Zim");
    const bool farmer = ch.operation == kFarmer;
    QVariantMap v{{QStringLiteral("P7COMP"), code}};
    // The base switches of a new company.
    for (int i : {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 16, 18, 19, 22, 23, 24, 25, 27, 28, 30, 31, 32, 34, 35, 36,
                  38, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 86, 87, 88, 102})
        v.insert(QStringLiteral("P7FLAG%1").arg(i), N);
    // The number completes the column name, so 17 gives P7FLAG17. A number without such a column
    // in the schema makes insertRow throw and ends the run.
    for (int i : {17, 20, 21, 33, 57, 95, 115, 120})
        v.insert(QStringLiteral("P7FLAG%1").arg(i), Y);
    // P7FLAG7 and P7FLAG15 are opposites: Zim stores N and Y, any other country Y and N.
    v.insert(QStringLiteral("P7FLAG7"), yn(!zim));
    v.insert(QStringLiteral("P7FLAG9"), QStringLiteral("L"));
    v.insert(QStringLiteral("P7FLAG15"), yn(zim));
    v.insert(QStringLiteral("P7FLAG26"), QStringLiteral("S"));
    v.insert(QStringLiteral("P7FLAG29"), QStringLiteral("W"));
    v.insert(QStringLiteral("P7FLAG39"), QStringLiteral("I"));
    v.insert(QStringLiteral("P7FLAG40"), QStringLiteral("T"));
    v.insert(QStringLiteral("P7FLAG91"), QStringLiteral("C"));
    v.insert(QStringLiteral("P7FLAG97"), QStringLiteral("S"));
    v.insert(QStringLiteral("P7FONT"), 9);
    v.insert(QStringLiteral("P7LOGO"), QString());
    v.insert(QStringLiteral("P7FOREX"), yn(zim));
    // By the type of operation (Horticulture is stored as not farming).
    v.insert(QStringLiteral("P7FLAG37"), yn(!farmer));
    v.insert(QStringLiteral("P7FLAG44"), yn(farmer));
    v.insert(QStringLiteral("P7FLAG65"), yn(!farmer));
    v.insert(QStringLiteral("P7FLAG77"), yn(farmer));
    v.insert(QStringLiteral("P7FLAG81"), yn(farmer));
    v.insert(QStringLiteral("P7FLAG82"), farmer ? QStringLiteral("P") : N);
    // For Horticulture this stores N, while the context holds p7flag85 = Y during the run. Steps
    // of the run that depend on farming must therefore read the context and not this column.
    v.insert(QStringLiteral("P7FLAG85"), yn(farmer));
    v.insert(QStringLiteral("P7FLAG99"), yn(farmer));
    v.insert(QStringLiteral("P7FLAG101"), yn(!farmer));
    v.insert(QStringLiteral("P7SECTOR"), farmer ? QStringLiteral("Agr") : QStringLiteral("All"));
    v.insert(QStringLiteral("P7AUTOFUN"), ch.autofun);
    v.insert(QStringLiteral("P7FARMNAME"), takeon::cut(ch.name.trimmed(), 20));
    v.insert(QStringLiteral("P7DISTRICT"), takeon::cut(ch.district.trimmed(), 20));
    v.insert(QStringLiteral("P7ROUNDAMT"), ch.roundamt);
    v.insert(QStringLiteral("P7PWDA"), hashPassword(ch.pwda));
    v.insert(QStringLiteral("P7PWDB"), hashPassword(ch.pwdb));
    v.insert(QStringLiteral("P7LASTENDDAY"), calendarDate(lastEndDay));
    takeon::insertRow(QStringLiteral("QVPARAM"), v);
}

// Every record of the new company, in the order of the run.
void writeEverything(const TakeOnChoices& ch, const QString& code, const QDate& today)
{
    Context& c = ctx();
    // The order matters here: the pay date leads to the first period, the first period gives the
    // pay day for the context, and a58stdpdaysleft, which takes no arguments, is called once the
    // context is filled. The pay day written to the company and the calendar is first.payDay, not
    // payDate.
    const QDate payDate = takeOnPayDate(ch.taxYear, ch.paid, today);
    const FirstPeriod first = firstPeriodOf(ch.taxYear, ch.paid, payDate);
    prepareContext(ch, code, first.payDay);
    const int pdaysLeft = a58stdpdaysleft();
    c.c2pdaysleft = pdaysLeft;

    step(QStringLiteral("writecompany"));
    writecompany(ch, code, first.payDay, pdaysLeft);
    a150captions();
    // Sets the chosen pay frequency again after a150captions, so the steps below work with ch.paid
    // whatever that call left in the context.
    c.c2paid = ch.paid;

    step(QStringLiteral("writededns"));
    writededns();
    step(QStringLiteral("writedcomps"));
    writedcomps();

    // The once-only steps of a company that was not in the database.
    c.p7flag87 = N;
    step(QStringLiteral("writetotalsemployee"));
    writetotalsemployee();
    step(QStringLiteral("a15allow"));
    a15allow();
    step(QStringLiteral("writeleavetypes"));
    writeleavetypes();
    step(QStringLiteral("f73createnectable"));
    f73createnectable();
    // Rows still held by the data module's components are posted here, before the grades are
    // written. The calls after the loaders, the banks and the calendar serve the same purpose.
    takeon::settle();
    step(QStringLiteral("grades"));
    if (ch.operation == kFarmer || ch.operation == kHorticulture) {
        // changerates is shared by the session, so its value is kept and put back after the
        // loaders. Otherwise the later steps would run with Y.
        const QString keptRates = c.changerates;
        c.changerates = Y;   // the loaders create the grades
        if (ch.operation == kFarmer)
            f132farmgrades();
        else
            f143horticulture();
        c.changerates = keptRates;
        takeon::settle();
    } else {
        writecommercialgrades();
    }
    step(QStringLiteral("writepaypoints"));
    writepaypoints(ch.district);
    step(QStringLiteral("writecostcentres"));
    writecostcentres();
    step(QStringLiteral("f87startbanks"));
    f87startbanks();
    takeon::settle();
    // Tests the value in the context, which prepareContext sets to Y for both Farmer and
    // Horticulture, so neither gets medical-aid societies or schemes.
    if (c.p7flag85 != Y) {
        step(QStringLiteral("writemedaids"));
        writemedaids();
        writeschemes();
    }
    step(QStringLiteral("writecodes"));
    writecodes();

    step(QStringLiteral("calendar"));
    // The calendar row takes the same first period and the same number of days left as the company
    // row, so the two agree on period 1.
    FirstPeriodRow row;
    row.comp = code;
    row.taxYear = ch.taxYear;
    row.period = first;
    row.pdaysLeft = pdaysLeft;
    writeFirstPeriod(row);
    takeon::settle();

    // The parameter row comes last, so the steps above go by the switches prepareContext put into
    // the context.
    step(QStringLiteral("writeparams"));
    writeparams(ch, code, first.lastEndDay);
}

// Points the data module's one connection at another file. The tables are closed before the
// database, and the name and credentials are set while it is closed, so that they apply to the
// open that follows.
void connectTo(const QString& file)
{
    Database& db = dm().ibquorin;
    dm().closeAll();
    db.close();
    db.setDatabaseName(file);
    db.useAdminCredentials();
    db.open();
}

// Lets go of the database file, which has to happen before it can be renamed or removed.
void disconnect()
{
    dm().closeAll();
    dm().ibquorin.close();
}

} // namespace

// Returns a reference to the one shared hook, so a caller installs its function by assigning to
// the result. It starts empty, and step() tests for that. A std::exception thrown from the hook
// ends the run like a failed step, before the commit.
std::function<void(const QString& step)>& takeOnStepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Checks the choices, prepares the database, writes all records in one transaction and then gives
// a new file its final name. It returns false after showing a message, and sets the company's
// paths in the context only on success.
bool takeonrun(const TakeOnChoices& choices, const QDate& today)
{
    const QString code = takeOnCode(choices.code);
    if (code.isEmpty()) {
        dialogs().message(invalidCodeMessage(choices.code));
        return false;
    }
    if (choices.name.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter the Company Name"));
        return false;
    }
    // Both ends are allowed: 2000 and 2100 pass, 1999 and 2101 are refused.
    if (choices.taxYear < 2000 || choices.taxYear > 2100) {
        dialogs().message(QStringLiteral("Tax Year ") + QString::number(choices.taxYear) + QStringLiteral(" is not valid"));
        return false;
    }
    TakeOnChoices ch = choices;
    ch.code = code;
    if (ch.country == QLatin1String("Zam"))
        ch.paid = QStringLiteral("M");   // Zambian companies are paid monthly

    const QString folderName = companyFolderName(code);
    const QString folder = joinPath(filesFolder(), folderName);
    const QString dbfile = joinPath(folder, QStringLiteral("vavarod.iru"));
    // A new database is built as "vavarod.iru.new" and renamed after the commit, so an unfinished
    // one never stands under the name that later runs take for an existing database.
    const QString work = dbfile + QStringLiteral(".new");
    // These record what this run itself created. undo() removes nothing else, so a folder or
    // database that was there before is left alone.
    bool madeFolder = false, madeFile = false;
    Database& db = dm().ibquorin;
    // A run of seconds: the gauge counts its steps.
    progress().start(kTakeOnSteps, QStringLiteral("Please wait whilst the company is created"));
    // The destructor closes the gauge on every way out, the early returns and the catch blocks
    // included.
    struct Finish {
        ~Finish() { progress().finish(); }
    } finish;

    // Takes back the work file and the folder, and returns text for the message naming what could
    // not be removed, or an empty string. The connection is closed before the file is deleted.
    // rmdir removes only an empty folder, so when the work file stays, a folder made by this run
    // stays too and both are named.
    const auto undo = [&]() -> QString {
        QStringList left;
        if (madeFile) {
            disconnect();
            if (QFile::exists(work) && !QFile::remove(work))
                left << work;
        }
        if (madeFolder && !QDir().rmdir(folder))
            left << folder;
        return left.isEmpty() ? QString() : QStringLiteral("\nPlease remove ") + left.join(QStringLiteral(" and "));
    };

    try {
        if (!QFileInfo::exists(dbfile)) {
            if (!QDir(folder).exists()) {
                if (!QDir().mkpath(folder))
                    throw FolderError(QStringLiteral("Cannot create ") + folder);
                madeFolder = true;
            }
            // A work file left by an earlier run that broke off is cleared away first, so the new
            // database starts from nothing.
            if (QFile::exists(work) && !QFile::remove(work))
                throw FolderError(QStringLiteral("Cannot remove ") + work);
            disconnect();
            createCompanyDatabase(work);
            madeFile = true;
            connectTo(work);
            progress().step();
        } else if (!db.isOpen() || QFileInfo(db.databaseName()).canonicalFilePath() != QFileInfo(dbfile).canonicalFilePath()) {
            // Reached only when the connection is closed or on another file. Canonical paths are
            // compared so that two spellings of one path count as the same file and an open
            // connection to it is kept.
            connectTo(dbfile);
        }
        // Tested before anything is written. For an existing database both flags are false, so
        // undo() touches nothing and the message stands alone.
        if (databaseHoldsCompanyData()) {
            const QString left = undo();
            dialogs().message(kDatabaseNotEmpty + left);
            return false;
        }
        {
            // The inner block ends the transaction object's life before the connection is closed
            // below. An exception from writeEverything leaves the block without reaching commit().
            RunTransaction run;
            writeEverything(ch, code, today);
            run.commit();
        }
        if (madeFile) {
            disconnect();
            // QFile::rename does not overwrite, so a file that has meanwhile appeared under the
            // final name is kept and the run fails. madeFile is cleared only after the rename, so
            // a failed one still has its work file removed.
            if (!QFile::rename(work, dbfile))
                throw FolderError(QStringLiteral("Cannot name the new database ") + dbfile);
            madeFile = false;
            connectTo(dbfile);
        }
    } catch (const DbError& e) {
        // undo() runs before the dialog, because its text about leftovers is part of the message.
        const QString left = undo();
        dialogs().error(QStringLiteral("The company ") + code + QStringLiteral(" was not created: ") + e.message() + left);
        return false;
    } catch (const FolderError& e) {
        const QString left = undo();
        dialogs().error(QStringLiteral("The company ") + code + QStringLiteral(" was not created: ") + e.message() + left);
        return false;
    } catch (const std::exception& e) {
        const QString left = undo();
        dialogs().error(QStringLiteral("The company ") + code + QStringLiteral(" was not created: ") +
                        QString::fromLocal8Bit(e.what()) + left);
        return false;
    }
    Context& c = ctx();
    c.c2comp = code;
    c.compfolder = folderName;
    // filesfolder is kept with a closing slash, dbfolder without one.
    c.filesfolder = filesFolder() + QLatin1Char('/');
    c.dbfolder = folder;
    c.dbfile = dbfile;
    return true;
}

// Saves changed settings of the company in the context. Having nothing to change counts as
// success. Only DbError is caught here, so other exceptions reach the caller.
bool writeCompanyEdits(const CompanyEdits& edits)
{
    if (edits.empty())
        return true;
    const QString comp = ctx().c2comp;
    QVariantMap company = edits.company, param = edits.param;
    // Each password is optional: one that is not set keeps its stored value, and one that is set
    // is hashed before it joins the other columns.
    if (edits.password)
        company.insert(QStringLiteral("C2PASSWORD"), hashPassword(*edits.password));
    if (edits.superpass)
        company.insert(QStringLiteral("C2SUPERPASS"), hashPassword(*edits.superpass));
    if (edits.pwda)
        param.insert(QStringLiteral("P7PWDA"), hashPassword(*edits.pwda));
    if (edits.pwdb)
        param.insert(QStringLiteral("P7PWDB"), hashPassword(*edits.pwdb));
    try {
        // Both rows are updated in one transaction, so the company and its parameters are
        // committed together. An empty map sends no statement for its table.
        RunTransaction run;
        takeon::updateRow(QStringLiteral("QVCOMPANY"), {{QStringLiteral("C2COMP"), comp}}, company);
        takeon::updateRow(QStringLiteral("QVPARAM"), {{QStringLiteral("P7COMP"), comp}}, param);
        run.commit();
    } catch (const DbError& e) {
        dialogs().error(QStringLiteral("The company record was not saved: ") + e.message());
        return false;
    }
    // The tables are closed so that their next opening reads the rows just written through the
    // connection.
    dm().qvcompanytbl.close();
    dm().qvparamtbl.close();
    return true;
}

} // namespace qv
