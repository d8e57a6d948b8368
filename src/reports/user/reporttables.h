#pragma once
// The report tables of user reports and how they are linked for a pass: seven data-module
// components, each with its short name, the table it reads and its field prefix (h215reporttables,
// h218prefix, h221datasource); one table made the detail of another on the company and pay point
// or employee number, with the joined rows of this company read (h217subtables); and the five
// tables linked under the pay points, either through the transaction history (needtoread "Y") or
// through the pay-master rows (h216ordertables).
//
// Every link includes the company, and the pay points the tables hang from are this company's:
// nothing read through these links belongs to another company.
#include <QSqlQuery>
#include <QString>
#include <array>

namespace qv {

class Table;

struct ReportTable {
    QString shortname;   // "qvmaster", "qvpmaster", ...
    QString table;       // QVMASTER, ...
    QString prefix;      // M1, ...
};

// The seven report tables: master, pay-master, dates, pay points, transactions, month-to-date,
// personal.
const std::array<ReportTable, 7>& h215reporttables();
// The field prefix of a report table by its short name; empty for a name not among them.
QString h218prefix(const QString& shortname);
// The data-module component a report table's data source shows; nullptr for an unknown name.
Table* h221datasource(const QString& shortname);

// Key kinds of a link: by pay point, or by employee number (each with the company).
inline constexpr int kLinkByPayPoint = 2;
inline constexpr int kLinkByNumber = 3;
// The statement that joins the detail to its master by the key kind, for this company (bound).
QString subtableStatement(const QString& detail, const QString& master, int keykind);
// h217subtables: the detail's master source becomes the master's data source on the key kind;
// the joined rows of this company are read and handed back. An unknown name or key kind links
// nothing and reads nothing (an inactive query).
QSqlQuery h217subtables(const QString& detail, const QString& master, int keykind);
// h216ordertables: the pay points of this company head the links; with `needtoread` the
// transactions hang from them by pay point and the pay-master rows, dates, master file and
// month-to-date totals from the transactions by number; otherwise the pay-master rows hang from
// the pay points and the other four from them. Then the five linked tables are opened.
void h216ordertables(bool needtoread);
// The links of h216ordertables (and h217subtables) undone: the six tables back in their designed
// order and links (as the data module defines them), the pay points' filter off.
void unlinkReportTables();

} // namespace qv
