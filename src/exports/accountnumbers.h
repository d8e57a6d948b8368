#pragma once
// The general-ledger account numbers the journals post to (QVACNT, key A2COMP;A2COST;A2AD;A2CODE):
// one per department (or once for all departments under the pseudo-department "One Ac"), record
// type and payroll code; their save, deletions and the account list ("Accounts by Department" and
// its spreadsheet "Accounts by Cost Centre"). Every statement names the open company.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {
class Database;
}

namespace qv::acnos {

inline const QString kAllDepartments = QStringLiteral("One Ac");
inline const QString kClearingDept = QStringLiteral("Clearing Dept");

// The record types in the order of the choice box, with their letters.
struct RecordType {
    const char* text;
    char letter;
};
const std::vector<RecordType>& recordTypes();
QString recordTypeText(QChar letter);   // "Allowance" for a letter outside the table
// The letter shown for a stored row: A with code 200 shows as Gross Pay (G), D with code 200 as Net Pay (P).
QChar shownLetter(QChar letter, int code);

struct AccountEntry {
    QString dept;          // as typed (right-justified in six characters when saved)
    QChar letter = QLatin1Char('G');
    int code = 0;
    QString account;       // as typed (right-justified in ten characters)
    QString desc;
    bool allDepartments = true;
};

// Writes the pseudo-department "One Ac" / "Clearing Dept" and the seven standard accounts.
void prepareAccounts(Database& db, const QString& comp);

// Saves one account. An empty or unknown department: "Please enter a valid Department"; an empty
// account: "Please enter an Account Number"; nothing is written then. Returns "" when saved.
QString saveAccount(Database& db, const QString& comp, const AccountEntry& e);
// Deletes the account (company, department, letter, code); true when there was one.
bool deleteAccount(Database& db, const QString& comp, const QString& dept, QChar letter, int code);
// Deletes every account of the company (other companies' accounts stay).
int deleteAllAccounts(Database& db, const QString& comp);

// The account list as a spreadsheet (nine columns, CR LF, Windows-1252): the heading and title
// lines, each department of `depts` (in code order) with its accounts, and the count line.
QByteArray accountListCsv(Database& db, const QString& comp, const QStringList& depts, const QString& version, const QString& runOn);
// The departments the screen lists: "One Ac" only (All Departments "Yes") or every other one.
QStringList listedDepartments(Database& db, const QString& comp, bool allDepartments);

} // namespace qv::acnos
