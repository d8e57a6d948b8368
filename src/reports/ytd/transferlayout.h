#pragma once
// "Excel Transactions from Previous period" as transfer files (the layout Tqvqfexpallow as far as
// the multi-mode repair screen needs it): one pay period's rows of the open company in four
// comma-separated sections, each its own file in the company's csv folder:
//   " Missing Allowances"   QVYTDALLOW rows of the year and period
//   " Missing Deductions"   QVYTDDEDN rows
//   " Missing Transactions" the main columns of the QVTRAN rows
//   " Extra Transactions"   their further columns
// A file starts with two heading lines (program, version, company, pay date, section title, run
// date, period and year; then the column captions) and holds one line per row: amounts with two
// decimals, whole numbers (sequences, codes, leave periods) as whole numbers, texts as stored
// without their padding, quoted when they hold a comma or a quote (platform/spreadsheet.h's
// csvField), so that every field reads back as it was written.
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

enum class TransferKind { Text, Amount, Whole, Shown };   // Shown: written, not read back (the name, the version)

struct TransferColumn {
    const char* caption;
    const char* field;   // column of the section's table; "M1NAME" from QVMASTER
    TransferKind kind;
};

enum class TransferSectionId { Allowances, Deductions, MissingTransactions, ExtraTransactions };

struct TransferSection {
    TransferSectionId id;
    const char* title;    // " Missing Allowances", ...
    const char* table;    // "QVYTDALLOW", ...
    const char* prefix;   // "Y1", "Y2", "T1"
    std::vector<TransferColumn> columns;
};

const TransferSection& transferSection(TransferSectionId id);

// "<company><title> - Period <period> -  <ddmmyy of the period's pay date>.csv" (two blanks
// before the date) in the company's csv folder.
QString transferFileName(TransferSectionId id, int period, const QString& payDate);
QString transferFilePath(TransferSectionId id, int period, const QString& payDate);

// The lines of a section for `year` and `period` of the open company (headings included).
QStringList transferLines(TransferSectionId id, int year, int period, const QString& payDate);

// Writes the section's file whole (an older file of that name replaced); false with the reason.
bool writeTransferFile(TransferSectionId id, int year, int period, const QString& payDate, QString* path, QString* error);

} // namespace qv
