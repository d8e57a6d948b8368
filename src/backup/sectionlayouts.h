#pragma once
// The section files of a company (master, personal, money, current earnings and deductions, the
// transaction history, the year-to-date tables, loans, leave, medical expenses, control totals):
// one table of every column of every section that the writer and the reader walk.
#include <QString>
#include <QStringList>

namespace qv::sections {

// How a value is written.
enum class Mask {
    Text,       // as stored, trailing padding dropped, leading blanks kept
    Amount,     // "#########.00": two decimals, a point, no leading zero (.00, .50, -12.50)
    Amount10,   // "##########.00": the same shape
    Plain,      // the shortest general form (12.5, 0)
    Whole,      // plain digits
    AtLeastOne, // "##0": a whole number, at least one digit
    NoZero,     // "#########": a whole number, nothing for zero
    Literal,    // the text of `field` itself ("End")
};

struct Column {
    const char* section;   // section word
    int position;          // 1-based
    const char* caption;   // line 1 ("" for none: a column the writer does not write)
    const char* field;     // the stored field written ("" none); lower case: a looked-up description
    Mask mask;
    const char* reader;    // what the reader does with the position ("" not read)
    const char* fallback;  // the reader's value for an empty position ("" none)
};

// Every column of every section, section by section in position order.
const Column* columns();
int columnCount();
// The columns of one section that the writer writes, in position order.
QStringList writerCaptions(const QString& section);

// The sections in the order of the "Create All Files" run, and every section the writer knows.
const QStringList& createAllOrder();
const QStringList& writerSections();

// A value in the text form of its mask.
QString formatAmount(double v);              // "#########.00"
QString formatPlain(double v);
QString formatValue(Mask mask, const QString& storedText, double number);

} // namespace qv::sections
