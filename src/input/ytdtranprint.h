#pragma once
// The prints of the year-to-date transaction enquiry (Tqvtran): the summarised transactions
// ("Summarised Transaction Enquiry", form Tqvqtran) and the standard-deduction and medical-aid
// transactions (form Tqvqmtran) of one employee and tax year, each from the period history
// QVTRAN or, for a year only in the older history, from QVXTRAN (captioned "Archived"); the
// medical-aid working amounts stored on the QVTRAN rows before that print; the output file name.
#include "reports/engine/engineframe.h"
#include "reports/ytd/tranrows.h"

#include <QString>
#include <memory>
#include <span>

namespace qv {

// The enquiry modes (ctx().enquirykind): 1 summarised, 3 standard deductions, 4 medical aid.
constexpr int kTranSummarised = 1, kTranStdDedns = 3, kTranMedAid = 4;

QString tranModeCaption(int mode);   // the window caption of the mode
QString tranModeWord(int mode);      // "Trans", "Std Dedn Trans", "Med Aid Trans"

struct TranFileParts {
    QString comp, number, surname, filedate;   // filedate as h44filedate gives it
    int mode = kTranSummarised;
    bool twosem = false;                        // the year has two semesters
    QString semester;                           // the semester box: "1", "2" or "All"
};
// company + " A YTD " + word + "-" + number + " " + the surname's first 16 characters + "-" +
// filedate, then " Sem " + semester when the year has two semesters and one is chosen. A
// character of the surname that would make a folder or an invalid name ("/", "\", ":") is "_".
QString tranFileName(const TranFileParts& p);

// The medical-aid working amounts of the selection's QVTRAN rows, in memory (the stored rows are
// left as the pay run wrote them): the medical-aid layout's fields of each row with T1AMT1 :=
// (T1MEDAIDE + T1MEDAIDDEP) in US$ at the rate of the row's period from `periodrates` (no
// division at a rate of 1 or less), rounded to cents, and T1AMT2 and T1AMT3 := 0.
std::unique_ptr<rep::MemoryRows> a37convertnssa(const TranSelection& s, std::span<const double> periodrates);

struct TranPrintHead {
    QString number, first, surname, ppt;
    int year = 0;
    QString semester;       // "Semester n" on the standard-deduction prints; "" none
};

// Tqvqtran: QuickRep1 the QVTRAN layout (landscape), QuickRep2 the QVXTRAN layout ("Archived").
class TranEnquiryForm : public LayoutForm {
public:
    TranEnquiryForm();
    // Reads both layouts' rows; `round99` and `round95` are the year's totals of allowance codes
    // 99 and 95 (e74rndallow) for the summary.
    void open(const TranSelection& s, const TranPrintHead& h, double round99, double round95);
    // The same over rows the caller has (the fields(), lower-case QVTRAN names, with the looked-up
    // release and pay days left); the archived layout still reads QVXTRAN.
    void open(std::unique_ptr<rep::MemoryRows> rows, const TranSelection& s, const TranPrintHead& h, double round99, double round95);
    static QStringList fields();

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_;
};

// Tqvqmtran: QuickRep1 standard deductions of QVTRAN, QuickRep2 of QVXTRAN ("Archived"),
// QuickRep3 medical aid of QVTRAN (landscape), QuickRep4 of QVXTRAN ("Archived"); for the
// two-currency enquiry also QuickRep5 NSSA / NEC over its work rows (landscape), QuickRep6 NSSA of
// QVXTRAN ("Archived") and QuickRep7 pension and union over its work rows (landscape).
class TranPrintsForm : public LayoutForm {
public:
    TranPrintsForm();
    void open(const TranSelection& s, const TranPrintHead& h);
    // As open, the medical-aid layout of QVTRAN (QuickRep3) over the working amounts of
    // a37convertnssa at `periodrates`.
    void openMedAid(const TranSelection& s, const TranPrintHead& h, std::span<const double> periodrates);
    // The two-currency enquiry's prints: QuickRep3, QuickRep5 and QuickRep7 over `work` (its rows
    // in memory, every field under its lower-case QVTRAN name), the archived layouts over QVXTRAN.
    void openWork(std::unique_ptr<rep::MemoryRows> work, const TranSelection& s, const TranPrintHead& h);

    rep::LayoutPtr QuickRep5, QuickRep6, QuickRep7;

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_, rows3_, rows4_, work_, rows6_;
};

// The fields of the two-currency enquiry's work rows that openWork's layouts print.
QStringList tranWorkFields();

} // namespace qv
