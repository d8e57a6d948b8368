/*
 * Keeps the list of reports a company can tick for its batch, stores the ticks as one-letter codes
 * in the company's settings row, and runs the ticked reports one after another. A stored code
 * passes through loadedCode and boxesOf to become ticks, and codeOf and saveChoices take the ticks
 * back to the row. A run walks the step table, asks the caller's hook for the state of a box by
 * its name, sets the session context and calls the routine registered under the step's name.
 * Routines must therefore be registered before the run. Its outcome then feeds the closing
 * message.
 */
#include "reports/common/recommendedbatch.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"

#include <QDir>
#include <QSqlQuery>

namespace qv::batch {

namespace {

// As a stored code, F ticks the one box of a single setting or the PDF box alone of a pair.
const QString kF = QStringLiteral("F");
using flagtext::kN;

// The second box name stays empty, as a single setting has one box even where its report is an
// Excel file (20 and 21).
Setting single(int no, const char* caption, const char* box)
{
    return {no, QString::fromLatin1(caption), Kind::Single, QString::fromLatin1(box), QString()};
}

Setting pair(int no, const char* caption, const char* pdf, const char* excel)
{
    return {no, QString::fromLatin1(caption), Kind::Pair, QString::fromLatin1(pdf), QString::fromLatin1(excel)};
}

// A reportno or exportno of 0 leaves the context's number as it stands when the step runs.
Step step(int no, const char* box, const char* mode, const char* text, const char* routine, int reportno = 0, int exportno = 0,
          bool refreshTime = true)
{
    // The initialiser follows the field order of Step, not the argument order: the two numbers
    // stand before the text here.
    return {no,        QString::fromLatin1(box),     QString::fromLatin1(mode), reportno, exportno, QString::fromLatin1(text),
            QString::fromLatin1(routine), refreshTime};
}

} // namespace

// The numbers 1 to 23 match the range saveChoices keeps, so a further setting needs that limit
// raised too. The box names are the keys that steps() uses to find a tick.
const std::vector<Setting>& settings()
{
    static const std::vector<Setting> rows = {
        single(1, "Company Control Totals", "cmbcontrol"),
        single(2, "Pay Point Control Totals", "cmbpcontrol"),
        pair(3, "Payroll Summary", "cmbpsummary", "cmbesummary"),
        pair(4, "NSSA P4", "cmbnssap4", "cmbenssap4"),
        single(5, "NSSA Remittance", "cmbnssaremit"),
        single(6, "Zimra Remittance", "cmbzimraremit"),
        single(7, "Mandev and Stds Report", "cmbmandev"),
        pair(8, "All Allowances", "cmballallow", "cmbeallow"),
        pair(9, "All Deductions", "cmballdedn", "cmbededn"),
        single(10, "Bank Transfer Disc", "cmbtransfer"),
        single(11, "Signature List", "cmbsignature"),
        single(12, "Payslips", "cmbpayslip"),
        pair(13, "Funeral", "cmbfun", "cmbefun"),
        pair(14, "Pension Report", "cmbpen", "cmbepen"),
        pair(15, "2nd Pension Report", "cmbpen2", "cmbepen2"),
        pair(16, "Union", "cmbunion", "cmbeunion"),
        pair(17, "Cost Centre Analysis", "cmbcost", "cmbecost"),
        pair(18, "Leave ", "cmbleave", "cmbeleave"),
        pair(19, "Loans", "cmbloans", "cmbeloans"),
        single(20, "Excel File of Current Net Pay", "cmbnetpay"),
        single(21, "TaRMS Excel File", "cmbtarms"),
        pair(22, "NEC (Standard)", "cmbnec", "cmbenec"),
        pair(23, "NEC (Agric)", "cmbnecagric", "cmbenecagric"),
    };
    return rows;
}

// A blank code means nothing was stored yet: settings 1 and 3 then start as F and the others as N.
// A code that is present passes through unchecked.
QString loadedCode(int no, const QString& stored)
{
    const QString code = stored.trimmed();
    if (!code.isEmpty()) return code;
    return no == 1 || no == 3 ? kF : kN;
}

Boxes boxesOf(Kind kind, const QString& code)
{
    // A single setting is ticked by F alone, so a B or E there reads as unticked.
    if (kind == Kind::Single) return {code == kF, false};
    if (code == kF) return {true, false};
    if (code == QLatin1String("B")) return {true, true};
    if (code == QLatin1String("E")) return {false, true};
    // N and unknown codes end here with the default Boxes.
    return {};
}

// The reverse of boxesOf: for a pair, both ticks give B, PDF alone F, Excel alone E and neither N.
// The excel argument is ignored for a single setting.
QString codeOf(Kind kind, bool pdf, bool excel)
{
    if (kind == Kind::Single) return pdf ? kF : kN;
    if (pdf && excel) return QStringLiteral("B");
    if (pdf) return kF;
    if (excel) return QStringLiteral("E");
    return kN;
}

// Codes are indexed by setting number, so element 0 is unused. Returns false, with nothing
// written, when the company has no row with sequence 0.
bool saveChoices(const QString& comp, const std::array<QString, 37>& codes)
{
    // Through the settings table the company context reads, so that the next start-up shows them.
    Table& t = dm().qvquesttbl;
    if (!t.isActive()) t.open();
    if (!t.locate(QStringLiteral("Q1COMP;Q1SEQ"), {comp, QStringLiteral("0")})) return false;
    t.edit();
    for (int i = 1; i <= 36; ++i) {
        // Columns 24 to 36 have no setting and are reset to N.
        const QString code = i <= 23 ? codes[size_t(i)].left(1) : kN;
        // An empty code is stored as N, not blank; otherwise loadedCode would tick settings 1 and
        // 3 again at the next load.
        t.field(QStringLiteral("q1rep%1").arg(i)).setString(code.isEmpty() ? kN : code);
    }
    // The post has to precede the commit, which covers just what has already reached the database.
    t.post();
    dm().ibquorin.commitRetaining();
    return true;
}

// Vector order is run order, and these numbers are separate from the setting numbers: payslips are
// setting 12 but step 5. Steps sharing a routine are told apart by the mode, F or E, and the two
// pension reports by reportno, 4 or 10.
const std::vector<Step>& steps()
{
    static const std::vector<Step> rows = {
        step(1, "cmbcontrol", "F", "Creating Control Totals", "d11printcotots"),
        step(2, "cmbpcontrol", "F", "Creating Pay Point Control Totals", "d09pptcotots"),
        step(3, "cmbpsummary", "F", "Creating the Payroll Summary PDF", "d12printsummary"),
        step(4, "cmbesummary", "E", "Creating the Payroll Summary Excel File", "d12printsummary"),
        step(5, "cmbpayslip", "F", "Creating the PaySlips", "d75payslips"),
        step(6, "cmbcost", "F", "Creating the Cost Centre Analysis PDF", "d83costcentre"),
        step(7, "cmbecost", "E", "Creating the Cost Centre Analysis Excel File", "d83costcentre"),
        step(8, "cmbsignature", "F", "Creating a PDF file for the Signature Listing", "d48signature"),
        step(9, "cmbnetpay", "E", "Creating the Excel File for Net Pay", "d92netpay", 0, 301),
        step(10, "cmbtarms", "E", "Creating the Excel File for TaRMS", "d95tarms", 0, 10),
        step(11, "cmbpen", "F", "Creating Current  Pension PDF", "d60pension", 4),
        step(12, "cmbepen", "E", "Creating Current Pension Excel File", "d60pension", 4),
        step(13, "cmbpen2", "F", "Creating Current 2nd Pension PDF", "d60pension", 10),
        step(14, "cmbepen2", "E", "Creating Current 2nd Pension Excel File", "d60pension", 10),
        step(15, "cmbfun", "F", "Creating Current Funeral PDF", "d69funeral"),
        step(16, "cmbnec", "F", "Creating Current NEC PDF", "d101stdnec"),
        step(17, "cmbenec", "E", "Creating Current NEC Excel File", "d101stdnec"),
        step(18, "cmbnecagric", "F", "Creating Current Agriculture NEC PDF", "d109agricnec"),
        step(19, "cmbunion", "F", "Creating Current Union PDF", "d70union"),
        step(20, "cmbeunion", "E", "Creating Current Union Excel File", "d70union"),
        step(21, "cmballallow", "F", "Reading Allowances for All Allowances PDF", "d30allallows"),
        step(22, "cmbeallow", "E", "Reading Allowances for All Allowances Excel File", "d30allallows"),
        step(23, "cmballdedn", "F", "Reading Allowances for All Deductions PDF", "d40alldedns"),
        step(24, "cmbededn", "E", "Reading Allowances for All Deductions Excel File", "d40alldedns"),
        step(25, "cmbmandev", "F", "Creating Manpower Development Fund Report", "d45mandev"),
        step(26, "cmbnssap4", "F", "Creating a PDF file for the NSSA P4", "d53currnssap4"),
        step(27, "cmbenssap4", "E", "Creating an Excel file for the NSSA P4", "d53currnssap4"),
        step(28, "cmbnssaremit", "F", "Creating a PDF file for the NSSA Remittance", "d55nssaremit"),
        step(29, "cmbzimraremit", "F", "Creating the Zimra Remittance Advice", "d20zimraremittance"),
        step(30, "cmbleave", "F", "Setting up PDF for Leave Report", "d86leave", 0, 0, false),
        step(31, "cmbeleave", "E", "Setting up Excel File for Leave Report", "d86leave", 0, 0, false),
        step(32, "cmbloans", "F", "Setting up PDF for Loans Report", "d89loans", 0, 0, false),
        step(33, "cmbeloans", "E", "Setting up Excel File for Loans Report", "d89loans", 0, 0, false),
    };
    return rows;
}

// Callers register routines through the returned reference, under exactly the name a step carries.
// The function-local static is built on first call, so registration works even during start-up
// initialisation.
std::map<QString, Routine>& routines()
{
    static std::map<QString, Routine> installed;
    return installed;
}

bool skippedByRule(const QString& routine)
{
    if (routine != QLatin1String("d45mandev") && routine != QLatin1String("d53currnssap4")) return false;
    // Any value other than blank or N skips both routines, and with d53currnssap4 both its PDF and
    // Excel steps.
    const QString f6 = ctx().c2f6.trimmed();
    return !f6.isEmpty() && f6 != kN;   // an empty switch reads as "N"
}

Outcome runSteps(const Hooks& hooks)
{
    Outcome out;
    Context& c = ctx();
    // The steps' files are named once, in the end line, not a message a file.
    OutputNoticeHold notices;
    for (const Step& s : steps()) {
        // Without a boxText hook no step runs.
        if (!hooks.boxText || hooks.boxText(s.box) != QLatin1String("Yes")) continue;
        // Called ahead of the skip and availability checks, so it also sees steps that then do not
        // run.
        if (hooks.before) hooks.before(s);
        c.printmode = s.mode;
        if (s.reportno) c.reportno = s.reportno;
        if (s.exportno) {
            c.exportno = s.exportno;
            c.userreportmode = QStringLiteral("P");
        }
        if (skippedByRule(s.routine)) {
            // A skipped step is recorded apart from the failures.
            out.skipped.push_back(s.no);
            continue;
        }
        const auto it = routines().find(s.routine);
        if (it == routines().end() || !it->second) {
            // simplified() folds doubled spaces in the step text, as in step 11, before it goes
            // into the message.
            out.failed << s.text.simplified() + QStringLiteral(": not available in this version");
            continue;
        }
        // Recorded before the call, so ran also holds steps that then fail.
        out.ran.push_back(s.no);
        // Caught per step, so one report's error is noted and the remaining steps still run.
        try {
            if (!it->second()) out.failed << s.text.simplified() + QStringLiteral(": nothing was produced");
        } catch (const std::exception& e) {
            out.failed << s.text.simplified() + QStringLiteral(": ") + failureCause(e);
        }
    }
    // Read while the hold is still in scope, since it is the hold that collected the file names.
    out.written = notices.files();
    return out;
}

// An incomplete run lists the failures alone, without the files that were written; skipped steps
// are named in neither message.
QString endMessage(const Outcome& o)
{
    if (o.complete()) {
        if (o.written.isEmpty()) return kComplete;
        QStringList files;
        for (const QString& f : o.written) files << QDir::toNativeSeparators(f);
        return kComplete + QStringLiteral("\nFiles written:\n") + files.join(QLatin1Char('\n'));
    }
    return QStringLiteral("These reports were not created:\n") + o.failed.join(QLatin1Char('\n'));
}

} // namespace qv::batch
