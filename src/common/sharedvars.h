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

    // ---- report work values ----
    // The figures a report run leaves here for the current employee before it calls a shared row
    // writer, count or sum. The sum repsum2 lives with the SQL helpers (sqlvars().repsum2), which
    // fill it. f00clearcodes zeroes the counters, repsum1..repsum4, the four further work amounts
    // and repamt1..repamt20.
    int repcount1 = 0, repcount2 = 0, repcount3 = 0, repcount4 = 0;   // first block of counters
    int repcount5 = 0, repcount6 = 0, repcount7 = 0, repcount8 = 0;   // second block of counters
    long double repsum0 = 0, repsum1 = 0, repsum3 = 0, repsum4 = 0;
    long double repsum5 = 0, repsum6 = 0, repsum7 = 0;
    long double repwork1 = 0, repwork2 = 0, repwork3 = 0, repwork4 = 0;   // further work amounts
    long double repamt1 = 0, repamt2 = 0, repamt3 = 0, repamt4 = 0, repamt5 = 0;
    long double repamt6 = 0, repamt7 = 0, repamt8 = 0, repamt9 = 0, repamt10 = 0;
    long double repamt11 = 0, repamt12 = 0, repamt13 = 0, repamt14 = 0, repamt15 = 0;
    long double repamt16 = 0, repamt17 = 0, repamt18 = 0, repamt19 = 0, repamt20 = 0;
};

// The variables in use.
SharedVars& vars();   // the current session's (common/session.h)
// Starts them afresh (tests).
void resetSharedVars();

} // namespace qv
