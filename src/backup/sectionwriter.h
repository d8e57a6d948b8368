#pragma once
// The writer of a company's section files ("Excel File Creation"): each section a file of the
// columns of backup/sectionlayouts.h, walking the data module's employee master with the filter in
// force (the screen sets it: the viewed year's staff, or the pay-point and employee range) and, for
// each employee, the section's rows of this company; the control totals walk QVCOTOTS alone.
// Every value is in double quotes with inner quotes doubled, values separated by commas, CR LF,
// code page 1252; a file is made whole in memory and then put in place.
#include <QString>
#include <QStringList>

namespace qv::sections {

struct WriterChoice {
    QString folder;
    QString ext = QStringLiteral("csv");
    int viewyear = 0;          // the year box
    bool allYears = false;     // the year box reads "All": the year filters marked so are not set
    int actyear = 0;           // the actual year of the year-to-date code tables and money
    bool specific = false;     // "Specific Period" "Yes"
    int period = 0;            // the chosen period
    QString fromppt, toppt;    // the chosen pay-point range
    QString firstppt, lastppt; // the company's whole range
};

// "<company> <section> <year><date stamp><pay-point part>" (no folder, no extension).
QString sectionFileName(const QString& section, const WriterChoice& choice);
// " ddmmyy" of the chosen period's pay day in the period calendar of the viewed year, " " when none.
QString dateStamp(const WriterChoice& choice);

// The bytes of one section file.
QByteArray sectionBytes(const QString& section, const WriterChoice& choice);
// Writes the sections into the folder (each replacing a file of its name). Returns the paths
// written; on a failure the reason is shown and the sections after it are not written.
QStringList writeSections(const QStringList& sections, const WriterChoice& choice);

} // namespace qv::sections
