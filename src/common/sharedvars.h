#pragma once
// Program-wide work variables of the shared routines (rounding, amount entry, import lines, text
// helpers, dates, filters, report captions) that the routines hand to each other and to their
// callers. The company context (context.h) holds the company, period and parameter values; this
// struct holds the values that these routines fill and read, under their established names.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

class Table;

struct SharedVars {
    // ---- rounding ----
    long double lastrounded = 0;          // the last amount handed to a rounding routine

    // ---- amount entry ----
    QString amttext;                      // the amount text under check; emptied when rejected
    QString amtok = QStringLiteral("Y");  // "Y" good, "N" not
    int decimals = 2;                     // decimals of the amount being read: 2, 3 or 4
    long double amtvalue = 0;             // the value read by c10value
    QString amtformatted;                 // the display text made by c10value
    QString madechange = QStringLiteral("N");
    long double runrate = 1;              // exchange rate of the pay run in progress; 0 counts as 1
    QString quitrun = QStringLiteral("N");

    // ---- import lines ----
    QString importline;                   // the unread rest of the current import line
    QString fieldsep = QStringLiteral(",");
    QString intfield;
    int intresult = 0;
    bool fieldnumeric = true;
    long double clockhours = 0;

    // ---- text helpers ----
    QString outfilename, outfilepath;     // the file chosen in an import screen's file list
    QString existflag = QStringLiteral("N");
    QString timetext, timetext8;
    QString displayname, othername;

    // ---- dates ----
    QString datetext2;
    QString yeartext2;
    QString datebefore;
    QString dateconverted = QStringLiteral("N");
    QString datefixed = QStringLiteral("N");
    QString dashflag = QStringLiteral("N");
    QString usedash = QStringLiteral("N");
    QDate datevalue;                      // the date of the last long-date conversion
    int ageyears = 0, yearendage = 0;
    int worknumber = 0;                   // shared scratch integer; result of z17comparedates
    QString normdate, sysdate;
    QString datecheckflag = QStringLiteral("Y"), checkeddate;   // results of d00checkdate
    int leavedays = 0;                    // leave day count used by a165endleave
    QString nextdaytext, prevdaytext, paidfromcaption;           // results of z09nextday

    // ---- filters ----
    // (filtertext, fromperiod, toperiod, twosem, semester and the semester choice live in the context)
    QString rangemode;
    QString tranprefix = QStringLiteral("t1");
    Table* filtertable = nullptr;
    QString firstemp, lastemp;
    QString periodfilter;

    // ---- report captions (the print-currency letter is ctx().currletter) ----
    QString printmask, yearcaption, frompaydate, topaydate, periodcaption, datecaption;
    QString pptcaption, empcaption, filedate;
    QString usepaidfrom = QStringLiteral("N");
    QString pptshortname, lastpptshortname;

    // ---- tax credits ----
    long double annualcredit = 0;
    long double blindcredit = 0, disabledcredit = 0, eldercredit = 0;
};

// The variables in use.
SharedVars& vars();
// Replaces them with fresh ones (tests).
void resetSharedVars();

} // namespace qv
