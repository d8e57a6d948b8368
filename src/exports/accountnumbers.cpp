/*
 * Keeps one account number for each company, department, record letter and payroll code, and
 * prints them as a nine-column CSV. Entries pass through saveAccount, which checks them, forces
 * the code for some letters and pads the keys; the deletions and the list then work on the keys as
 * stored. Saving for all departments needs the department row that prepareAccounts writes, so that
 * call comes first for a company. The writing functions each run in a transaction of their own.
 */
#include "exports/accountnumbers.h"

#include "codes/ledgeraccounts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/database.h"

#include <QSqlQuery>
#include <QStringEncoder>
#include <QVariant>

namespace qv::acnos {

namespace {

// Pads on the left so that a typed key takes its stored form: "12" at width 6 becomes four blanks
// and "12". Text already at or over the width is returned whole, never cut.
QString justified(const QString& s, int width)
{
    const QString t = s.trimmed();
    return t.size() >= width ? t : QString(width - t.size(), QLatin1Char(' ')) + t;
}

} // namespace

const std::vector<RecordType>& recordTypes()
{
    // Built once on first use, so the returned reference stays valid for later callers.
    static const std::vector<RecordType> types{{"Allowance", 'A'}, {"Deduction", 'D'}, {"Gross Pay", 'G'}, {"Net Pay", 'P'},
                                               {"PAYE", 'T'},      {"Company Clearing (Cr)", 'C'}, {"Company Expense (Dr)", 'B'}};
    return types;
}

QString recordTypeText(QChar letter)
{
    for (const RecordType& t : recordTypes())
        if (QLatin1Char(t.letter) == letter) return QString::fromLatin1(t.text);
    return QStringLiteral("Allowance");
}

QChar shownLetter(QChar letter, int code)
{
    // Only code 200 changes the letter: A with 200 gives G, while A with 15 falls through to the
    // table and stays A. A letter outside the table ends as A.
    if (letter == QLatin1Char('A') && code == 200) return QLatin1Char('G');
    if (letter == QLatin1Char('D') && code == 200) return QLatin1Char('P');
    for (const RecordType& t : recordTypes())
        if (QLatin1Char(t.letter) == letter) return letter;
    return QLatin1Char('A');
}

void prepareAccounts(Database& db, const QString& comp)
{
    RunTransaction run(db);
    // Update-or-insert makes a repeated call harmless to the row count, but it sets the
    // description back to the standard text.
    db.exec(QStringLiteral("update or insert into qvdepart (d7comp, d7dept, d7desc) values (?, ?, ?) matching (d7comp, d7dept)"),
            {comp, kAllDepartments, kClearingDept});
    int count = 0;
    const StdLedgerAccount* std = stdLedgerAccounts(count);
    for (int i = 0; i < count; ++i)
        db.exec(QStringLiteral("update or insert into qvacno (a4comp, a4acnt, a4desc) values (?, ?, ?) matching (a4comp, a4acnt)"),
                {comp, QString::fromLatin1(std[i].acnt), QString::fromLatin1(std[i].desc)});
    run.commit();
}

QString saveAccount(Database& db, const QString& comp, const AccountEntry& e)
{
    const QString invalidDept = QStringLiteral("Please enter a valid Department");
    if (e.dept.trimmed().isEmpty() && !e.allDepartments) return invalidDept;
    if (e.account.trimmed().isEmpty()) return QStringLiteral("Please enter an Account Number");
    const QChar letter = e.letter;
    int code = e.code;
    QString desc = e.desc.left(20);
    // The journal looks up gross and net pay under code 200 and PAYE under 120, so whatever code
    // was typed is replaced; under another code the mapping would not be found and the default
    // account would be used.
    if (letter == QLatin1Char('G') || letter == QLatin1Char('P')) code = 200;
    if (letter == QLatin1Char('T')) {
        code = 120;
        desc = QStringLiteral("PAYE");
    }
    // Padding must come before the lookup, because the department is compared in its stored form.
    // The all-departments choice wins over a typed department.
    const QString dept = e.allDepartments ? kAllDepartments : justified(e.dept, 6);
    if (db.scalar(QStringLiteral("select count(*) from qvdepart where d7comp = ? and d7dept = ?"), {comp, dept}).toInt() == 0) return invalidDept;
    RunTransaction run(db);
    // The four key columns decide the match, so saving the same key again replaces its description
    // and account instead of adding a row.
    db.exec(QStringLiteral("update or insert into qvacnt (a2comp, a2cost, a2ad, a2code, a2desc, a2acnt) values (?, ?, ?, ?, ?, ?) "
                           "matching (a2comp, a2cost, a2ad, a2code)"),
            {comp, dept, QString(letter), code, desc, justified(e.account, 10)});
    run.commit();
    return QString();
}

// Takes the key exactly as stored: the padded department, the stored letter rather than the one
// from shownLetter, and 120 for a PAYE row. Nothing is adjusted here.
bool deleteAccount(Database& db, const QString& comp, const QString& dept, QChar letter, int code)
{
    RunTransaction run(db);
    QSqlQuery q = db.exec(QStringLiteral("delete from qvacnt where a2comp = ? and a2cost = ? and a2ad = ? and a2code = ?"),
                          {comp, dept, QString(letter), code});
    const bool any = q.numRowsAffected() > 0;
    run.commit();
    return any;
}

int deleteAllAccounts(Database& db, const QString& comp)
{
    RunTransaction run(db);
    QSqlQuery q = db.exec(QStringLiteral("delete from qvacnt where a2comp = ?"), {comp});
    const int n = q.numRowsAffected();
    run.commit();
    return n;
}

QStringList listedDepartments(Database& db, const QString& comp, bool allDepartments)
{
    QStringList out;
    // The two statements differ only in = and <>, so both take the same bound values.
    QSqlQuery q = db.exec(allDepartments ? QStringLiteral("select d7dept from qvdepart where d7comp = ? and d7dept = ? order by d7dept")
                                         : QStringLiteral("select d7dept from qvdepart where d7comp = ? and d7dept <> ? order by d7dept"),
                          {comp, kAllDepartments});
    while (q.next()) out << withoutTrailingBlanks(q.value(0).toString());
    return out;
}

QByteArray accountListCsv(Database& db, const QString& comp, const QStringList& depts, const QString& version, const QString& runOn)
{
    // Every line gets exactly nine quoted cells: missing ones become empty and extra ones are
    // dropped. A quote inside a cell is doubled, so 5" is written as "5""".
    auto line = [](const QStringList& cells) {
        QStringList f;
        for (int i = 0; i < 9; ++i) {
            QString v = i < cells.size() ? cells[i] : QString();
            f << QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        }
        return f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString name, paydate;
    QSqlQuery c = db.exec(QStringLiteral("select c2name, c2paydate from qvcompany where c2comp = ?"), {comp});
    if (c.next()) {
        name = c.value(0).toString().trimmed();
        paydate = c.value(1).toString().trimmed();
    }
    QString text = line({QString(), QStringLiteral("Toskane"), version, name, QStringLiteral("Pay Date"), paydate, QStringLiteral("Run on"), runOn,
                         QStringLiteral("Accounts by Cost Centre")});
    text += line({QString(), QStringLiteral("Cost"), QStringLiteral("Description"), QStringLiteral("Acnt Type"), QStringLiteral("Description"),
                  QStringLiteral("Payroll Code"), QStringLiteral("Description"), QStringLiteral("Account"), QStringLiteral("Description")});
    int count = 0;
    for (const QString& dept : depts) {
        const QString ddesc = withoutTrailingBlanks(db.scalar(QStringLiteral("select d7desc from qvdepart where d7comp = ? and d7dept = ?"), {comp, dept}).toString());
        text += line({QString(), dept, ddesc});
        // Allowance, deduction and company codes share one number range, so all three descriptions
        // are fetched and the letter picks one below. Left joins keep an account whose code has no
        // description.
        QSqlQuery a = db.exec(
            QStringLiteral("select a.a2cost, a.a2ad, a.a2code, a.a2acnt, a.a2desc, l.a1desc, d.d1desc, k.d6desc from qvacnt a "
                           "left join qvallow l on l.a1comp = a.a2comp and l.a1allow = a.a2code "
                           "left join qvdedn d on d.d1comp = a.a2comp and d.d1dedn = a.a2code "
                           "left join qvdcomp k on k.d6comp = a.a2comp and k.d6code = a.a2code "
                           "where a.a2comp = ? and a.a2cost = ? order by a.a2ad, a.a2code"),
            {comp, dept});
        while (a.next()) {
            const QString letterText = withoutTrailingBlanks(a.value(1).toString());
            // An empty letter becomes a blank, which recordTypeText shows as "Allowance" and which
            // gets no code description.
            const QChar letter = letterText.isEmpty() ? QLatin1Char(' ') : letterText.at(0);
            QString codeDesc;
            if (letter == QLatin1Char('A') || letter == QLatin1Char('G'))
                codeDesc = withoutTrailingBlanks(a.value(5).toString());
            else if (letter == QLatin1Char('D') || letter == QLatin1Char('P'))
                codeDesc = withoutTrailingBlanks(a.value(6).toString());
            else if (letter == QLatin1Char('B') || letter == QLatin1Char('C'))
                codeDesc = withoutTrailingBlanks(a.value(7).toString());
            else
                codeDesc = QStringLiteral(" ");
            text += line({QString(), withoutTrailingBlanks(a.value(0).toString()), ddesc, letterText, recordTypeText(letter), QString::number(a.value(2).toInt()),
                          codeDesc, withoutTrailingBlanks(a.value(3).toString()), withoutTrailingBlanks(a.value(4).toString())});
            // Counts account lines across all departments; a department without accounts adds its
            // heading line but nothing here.
            ++count;
        }
    }
    text += line({QString(), formatFloat(count, QStringLiteral("##,##0")), QStringLiteral("Cost Codes")});
    QStringEncoder enc("windows-1252");
    // Falls back to Latin-1 when Qt offers no Windows-1252 encoder; characters found only in
    // Windows-1252, such as the euro sign, are then lost.
    return enc.isValid() ? QByteArray(enc.encode(text)) : text.toLatin1();
}

} // namespace qv::acnos
