/*
 * Holds the one table that says which columns a section file has, and turns stored values into the
 * text such files carry. A row ties a section word and a position to a caption, a stored field, a
 * mask for writing and a note on how the position is read. The lookups hand out the table itself,
 * the captions of one section and two fixed section orders. formatValue chooses the text form by
 * mask and leaves decimal figures to formatAmount and formatPlain. The data is constant, so
 * callers may keep the pointers and references they get.
 */
#include "backup/sectionlayouts.h"

#include <QLocale>

#include <cmath>
#include <iterator>

namespace qv::sections {

namespace {

using M = Mask;

// The sixth entry of a row is more than a remark, as checkSectionLines in the section reader
// parses it. A text beginning "employee number" marks the employee's number, " whole" inside it a
// value that must be a whole number, and "line skipped when empty" a position whose absence passes
// the line over; an empty text means the position is not read. Rewording an entry can therefore
// change which lines are refused. Captions matter too: their number in a section is taken as the
// value count of a written line.
const Column kColumns[] = {
    // ---- master ----
    {"master", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"master", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"master", 3, "Absent", "M1ABSENT", M::Text, "M1ABSENT,P5ABSENT", ""},
    {"master", 4, "Name", "M1NAME", M::Text, "M1NAME(30),P5NAME(25)", ""},
    {"master", 5, "First Name", "M1FIRST", M::Text, "M1FIRST(30),P5FIRSTNAME(20)", ""},
    {"master", 6, "Salary", "M1SALARY", M::Amount, "M1SALARY,P5SALARY", ""},
    {"master", 7, "Rate", "M1RATE", M::Amount, "M1RATE,P5RATE", ""},
    {"master", 8, "Days", "M1DAYS", M::Amount, "M1DAYS,P5DAYS cents", ""},
    {"master", 9, "TaxIndic", "M1TAXIND", M::Text, "M1TAXIND", ""},
    {"master", 10, "Sex", "M1SEX", M::Text, "M1SEX", ""},
    {"master", 11, "Status", "M1STATUS", M::Text, "", ""},
    {"master", 12, "Min Wage", "M1MINWAGE", M::Text, "M1MINWAGE", ""},
    {"master", 13, "Blind", "M1BLIND", M::Text, "M1BLIND", ""},
    {"master", 14, "Disabled", "M1DISABLED", M::Text, "M1DISABLED", ""},
    {"master", 15, "Deps", "M1DEPS", M::AtLeastOne, "M1DEPS whole", ""},
    {"master", 16, "Kids", "M1MKIDS", M::AtLeastOne, "M1MKIDS whole", ""},
    {"master", 17, "Inits", "M1INITS", M::Text, "M1INITS", ""},
    {"master", 18, "Cost", "M1COST", M::Text, "M1COST,P5COST right 6", "     1"},
    {"master", 19, "Grade", "M1GRADE", M::Text, "M1GRADE,P5GRADE right 6", "  Wgr1"},
    {"master", 20, "Bank", "M1BANK", M::Text, "M1BANK whole", "0"},
    {"master", 21, "Branch", "M1BRANCH", M::Text, "M1BRANCH whole", "0"},
    {"master", 22, "Acno", "M1ACNT", M::Text, "M1ACNT", ""},
    {"master", 23, "A/C Type", "M1ATYPE", M::Text, "M1ATYPE", ""},
    {"master", 24, "AutoPen", "M1AUTOPEN", M::Text, "M1AUTOPEN", ""},
    {"master", 25, "ID No", "M1IDNO", M::Text, "M1IDNO", ""},
    {"master", 26, "Job", "M1JOB", M::Text, "M1JOB", ""},
    {"master", 27, "MedAid", "M1MEDAID", M::Text, "M1MEDAID", ""},
    {"master", 28, "MedAid No", "M1MEDAIDNO", M::Text, "M1MEDAIDNO", ""},
    {"master", 29, "Shorttime", "M1STIME", M::Amount, "M1STIME", ""},
    {"master", 30, "PayMedAid", "M1PAYMEDAID", M::Text, "M1PAYMEDAID", ""},
    {"master", 31, "MedScheme", "M1MSCHEME", M::Text, "M1MSCHEME", ""},
    {"master", 32, "Other Job", "M1OTHERJOB", M::Text, "M1OTHERJOB", ""},
    {"master", 33, "Self Med", "M1SELF", M::Text, "M1SELF", ""},
    {"master", 34, "PayMethod", "M1PMETHOD", M::Text, "M1PMETHOD", ""},
    {"master", 35, "PenFlag", "M1PENFL", M::Text, "M1PENFL", ""},
    {"master", 36, "PensionNo", "M1PENSIONNO", M::Text, "M1PENSIONNO", ""},
    {"master", 37, "NSSA Flag", "M1NSSAFL", M::Text, "M1NSSAFL", ""},
    {"master", 38, "NSSA Number", "M1NSSANO", M::Text, "M1NSSANO", ""},
    {"master", 39, "Pay NEC", "M1PAYNEC", M::Text, "M1NECFL; also M1PAYNEC in the writer's layout", ""},
    {"master", 40, "NEC  No", "M1NECNO", M::Text, "M1NECNO", ""},
    {"master", 41, "UnionFlag", "M1UNIONFL", M::Text, "M1UNIONFL", ""},
    {"master", 42, "Wife", "M1WIFE", M::Text, "M1NEC; M1WIFE in the writer's layout", ""},
    {"master", 43, "NEC", "M1NEC", M::Text, "M1WIFE; M1NEC in the writer's layout", ""},
    {"master", 44, "", "", M::Text, "M1PAYNEC", ""},
    // ---- personal ----
    {"personal", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"personal", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"personal", 3, "Addr1", "P6ADDR1", M::Text, "P6ADDR1(30)", ""},
    {"personal", 4, "Addr2", "P6ADDR2", M::Text, "P6ADDR2(30)", ""},
    {"personal", 5, "Addr3", "P6ADDR3", M::Text, "P6ADDR3(20)", ""},
    {"personal", 6, "Addr4", "P6ADDR4", M::Text, "P6ADDR4(20)", ""},
    {"personal", 7, "Cell", "P6CELL", M::Text, "P6CELL(12)", ""},
    {"personal", 8, "Comment", "P6COMMENT", M::Text, "P6COMMENT(30)", ""},
    {"personal", 9, "Etype", "P6ETYPE", M::Text, "P6ETYPE", ""},
    {"personal", 10, "Kids", "P6KIDS", M::Text, "P6KIDS whole", "0"},
    {"personal", 11, "Kin", "P6KIN", M::Text, "P6KIN(30)", ""},
    {"personal", 12, "Maiden", "P6MAIDEN", M::Text, "P6MAIDEN(30)", ""},
    {"personal", 13, "M Status", "P6MSTAT", M::Text, "P6MSTAT", ""},
    {"personal", 14, "Phone", "P6PHONE", M::Text, "P6PHONE(12)", ""},
    {"personal", 15, "Post Code", "P6POSTCODE", M::Text, "P6POSTCODE(6)", ""},
    {"personal", 16, "Spouse", "P6SPOUSE", M::Text, "P6SPOUSE(30)", ""},
    {"personal", 17, "Title", "P6TITLE", M::Text, "P6TITLE(6)", ""},
    {"personal", 18, "DOB", "D3BIRTH", M::Text, "D3BIRTH", ""},
    {"personal", 19, "End Date", "D3END", M::Text, "D3END", ""},
    {"personal", 20, "StartDate", "D3START", M::Text, "D3START", ""},
    {"personal", 21, "Title", "P6TITLE", M::Text, "", ""},
    // ---- money ----
    {"money", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"money", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"money", 3, "AutoPen", "M2AUTOPENSION", M::Text, "", ""},
    {"money", 4, "LvePer", "M2LVEPERIODS", M::Plain, "M2LVEPERIODS whole", "0"},
    {"money", 5, "Lve Allow", "M2LVEALLOW", M::Amount, "M2LVEALLOW", ""},
    {"money", 6, "CoMedAid", "M2MEDAIDC", M::Amount, "M2MEDAIDC", ""},
    {"money", 7, "MedAidDep", "M2MEDAIDDEP", M::Amount, "M2MEDAIDDEP", ""},
    {"money", 8, "EmpMedAid", "M2MEDAIDE", M::Plain, "M2MEDAIDE less position 7", ""},
    {"money", 9, "CompNec", "M2NECC", M::Amount, "M2NECC", ""},
    {"money", 10, "EmpNec", "M2NECE", M::Amount, "M2NECE", ""},
    {"money", 11, "NegAll", "M2NEGALL", M::Amount, "M2NEGALL", ""},
    {"money", 12, "Neg Bf", "M2NEGBF", M::Amount, "M2NEGBF", ""},
    {"money", 13, "CoNSSA", "M2NSSAC", M::Amount, "M2NSSAC", ""},
    {"money", 14, "Emp NSSA", "M2NSSAE", M::Amount, "M2NSSAE", ""},
    {"money", 15, "CoPension", "M2PENSIONC", M::Amount, "M2PENSIONC", ""},
    {"money", 16, "EmpPension", "M2PENSIONE", M::Amount, "M2PENSIONE", ""},
    {"money", 17, "Round BF", "M2ROUNDBF", M::Plain, "M2ROUNDBF", ""},
    {"money", 18, "Savings", "M2SAVINGS", M::Plain, "M2SAVINGS", ""},
    {"money", 19, "Union", "M2UNION", M::Plain, "M2UNION", ""},
    {"money", 20, "", "", M::Text, "", ""},
    // ---- currearn / currdedn ----
    {"currearn", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"currearn", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"currearn", 3, "Allowance", "E2ALLOW", M::Whole, "code whole; line skipped when empty", ""},
    {"currearn", 4, "Desc", "e2desc", M::Text, "description of a new code", ""},
    {"currearn", 5, "Qty", "E2QTY", M::Amount, "E2QTY", ""},
    {"currearn", 6, "Amt", "E2AMT", M::Amount, "E2AMT; not posted when zero", ""},
    {"currearn", 7, "Seq", "E2SEQ", M::Whole, "", ""},
    {"currdedn", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"currdedn", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"currdedn", 3, "Deduction", "L1DEDN", M::Whole, "code whole; line skipped when empty", ""},
    {"currdedn", 4, "Desc", "l1desc", M::Text, "description of a new code", ""},
    {"currdedn", 5, "Amt", "L1AMT", M::Amount, "L1AMT; not posted when zero", ""},
    {"currdedn", 6, "Seq", "L1SEQ", M::Whole, "", ""},
    // ---- tran ----
    {"tran", 1, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"tran", 2, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"tran", 3, "Period", "T1PERIOD", M::Whole, "T1PERIOD", "0"},
    {"tran", 4, "Date", "T1PAYDATE", M::Text, "pay date (replaced by 28)", ""},
    {"tran", 5, "Allows", "T1ALLOWS", M::Amount, "T1ALLOWS", ""},
    {"tran", 6, "Ben", "T1BEN", M::Amount, "T1BEN", ""},
    {"tran", 7, "CoDedns", "T1CDEDNS", M::Amount, "T1CDEDNS", ""},
    {"tran", 8, "Cost", "T1COST", M::Text, "T1COST", ""},
    {"tran", 9, "Days", "T1DAYS", M::Amount, "T1DAYS", ""},
    {"tran", 10, "Dedns", "T1DEDNS", M::Amount, "T1DEDNS", ""},
    {"tran", 11, "Gross", "T1GROSS", M::Amount, "T1GROSS", ""},
    {"tran", 12, "Insure", "T1INSURE", M::Amount, "T1INSURE", ""},
    {"tran", 13, "LoanDed", "T1LOANAMT", M::Amount, "T1LOANAMT", ""},
    {"tran", 14, "CoMedaid", "T1MEDAIDC", M::Amount, "T1MEDAIDC", ""},
    {"tran", 15, "DepMedaid", "T1MEDAIDDEP", M::Amount, "T1MEDAIDDEP", ""},
    {"tran", 16, "EmpMedaid", "T1MEDAIDE", M::Amount, "T1MEDAIDE", ""},
    {"tran", 17, "MedAidTot", "T1MEDAIDTOT", M::Amount, "T1MEDAIDTOT", ""},
    {"tran", 18, "Month End", "T1MONTHEND", M::Text, "T1MONTHEND", ""},
    {"tran", 19, "CoNEC", "T1NECC", M::Amount, "T1NECC", ""},
    {"tran", 20, "EmpNEC", "T1NECE", M::Amount, "T1NECE", ""},
    {"tran", 21, "Net", "T1NET", M::Amount, "T1NET", ""},
    {"tran", 22, "NetSal", "T1NETSAL", M::Amount, "T1NETSAL", ""},
    {"tran", 23, "Net Time", "T1NETTIME", M::Amount, "T1NETTIME", ""},
    {"tran", 24, "CoNSSA", "T1NSSAC", M::Amount, "T1NSSAC", ""},
    {"tran", 25, "EmpNSSA", "T1NSSAE", M::Amount, "T1NSSAE", ""},
    {"tran", 26, "InsNSSA", "T1NSSAI", M::Amount, "T1NSSAI", ""},
    {"tran", 27, "ODedns", "T1ODEDNS", M::Amount, "T1ODEDNS", ""},
    {"tran", 28, "PayDate", "T1PAYDATE", M::Text, "T1PAYDATE", ""},
    {"tran", 29, "PAYE", "T1PAYE", M::Amount, "T1PAYE", ""},
    {"tran", 30, "CoPen", "T1PENSIONC", M::Amount, "T1PENSIONC", ""},
    {"tran", 31, "EmpPen", "T1PENSIONE", M::Amount, "T1PENSIONE", ""},
    {"tran", 32, "Period", "T1PERIOD", M::NoZero, "T1PERIOD (replaces 3)", "0"},
    {"tran", 33, "Roundall", "T1ROUNDALL", M::Amount, "T1ROUNDALL", ""},
    {"tran", 34, "RoundBF", "T1ROUNDBF", M::Amount, "T1ROUNDBF", ""},
    {"tran", 35, "Salary", "T1SALARY", M::Amount, "T1SALARY", ""},
    {"tran", 36, "Savings", "T1SAVINGS", M::Amount, "T1SAVINGS", ""},
    {"tran", 37, "Shortamt", "T1STAMT", M::Amount, "T1STAMT", ""},
    {"tran", 38, "Shortime", "T1STIME", M::Amount, "T1STIME", ""},
    {"tran", 39, "Union", "T1UNION", M::Amount, "T1UNION", ""},
    {"tran", 40, "Year", "T1YEAR", M::Whole, "T1YEAR; 0 the current tax year", "0"},
    {"tran", 41, "Sem", "T1SEM", M::Text, "T1SEM", "1"},
    // ---- ytdallow / ytddedn ----
    {"ytdallow", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"ytdallow", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"ytdallow", 3, "Allowance", "Y1ALLOW", M::Whole, "code whole; line skipped when empty", ""},
    {"ytdallow", 4, "Desc", "y1desc", M::Text, "", ""},
    {"ytdallow", 5, "Year", "Y1YEAR", M::Whole, "Y1YEAR whole", "current tax year"},
    {"ytdallow", 6, "Period", "Y1PERIOD", M::Whole, "Y1PERIOD whole", "1"},
    {"ytdallow", 7, "Qty", "Y1QTY", M::Amount, "Y1QTY", ""},
    {"ytdallow", 8, "Amt", "Y1AMT", M::Amount, "Y1AMT", ""},
    {"ytdallow", 9, "Period", "Y1PERIOD", M::Whole, "", ""},
    {"ytdallow", 10, "Cost", "Y1COST", M::Text, "Y1COST", ""},
    {"ytdallow", 11, "End", "End", M::Literal, "", ""},
    {"ytddedn", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"ytddedn", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"ytddedn", 3, "Deduction", "Y2DEDN", M::Whole, "code whole; line skipped when empty", ""},
    {"ytddedn", 4, "Desc", "y2desc", M::Text, "", ""},
    {"ytddedn", 5, "Year", "Y2YEAR", M::Whole, "Y2YEAR whole", "current tax year"},
    {"ytddedn", 6, "Period", "Y2PERIOD", M::Whole, "Y2PERIOD whole", "1"},
    {"ytddedn", 7, "Amt", "Y2AMT", M::Amount, "Y2AMT cents", ""},
    {"ytddedn", 8, "Period", "Y2PERIOD", M::Whole, "", ""},
    {"ytddedn", 9, "Cost", "Y2COST", M::Text, "Y2COST", ""},
    {"ytddedn", 10, "End", "End", M::Literal, "", ""},
    // ---- ytdearn / ytdless ----
    {"ytdearn", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"ytdearn", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"ytdearn", 3, "Allowance", "Y7ALLOW", M::Whole, "code whole; line skipped when empty", ""},
    {"ytdearn", 4, "Desc", "y7desc", M::Text, "description of a new code", ""},
    {"ytdearn", 5, "Year", "Y7YEAR", M::Whole, "Y7YEAR whole", "current tax year"},
    {"ytdearn", 6, "Amt", "Y7AMT", M::Amount, "Y7AMT cents", ""},
    {"ytdearn", 7, "Qty", "Y7QTY", M::Amount, "Y7QTY cents", ""},
    {"ytdearn", 8, "Desc", "y7desc", M::Text, "", ""},
    {"ytdless", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"ytdless", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"ytdless", 3, "Tax Year", "Y8YEAR", M::Whole, "Y8YEAR whole", "current tax year"},
    {"ytdless", 4, "Deduction", "Y8DEDN", M::Whole, "code whole", "0"},
    {"ytdless", 5, "Desc", "y8desc", M::Text, "description of a new code", ""},
    {"ytdless", 6, "Amt", "Y8AMT", M::Amount, "Y8AMT; not posted when zero", ""},
    {"ytdless", 7, "Desc", "y8desc", M::Text, "", ""},
    // ---- ytdmoney ----
    {"ytdmoney", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"ytdmoney", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"ytdmoney", 3, "AIDS", "Y3AIDS", M::Amount, "Y3AIDS", ""},
    {"ytdmoney", 4, "Allows", "Y3ALLOWS", M::Amount, "Y3ALLOWS", ""},
    {"ytdmoney", 5, "Ben", "Y3BEN", M::Amount, "Y3BEN", ""},
    {"ytdmoney", 6, "CoDedns", "Y3CDEDNS", M::Amount, "Y3CDEDNS", ""},
    {"ytdmoney", 7, "Days", "Y3DAYS", M::Amount, "Y3DAYS", ""},
    {"ytdmoney", 8, "Dedns", "Y3DEDNS", M::Amount, "Y3DEDNS", ""},
    {"ytdmoney", 9, "Gross", "Y3GROSS", M::Amount, "Y3GROSS", ""},
    {"ytdmoney", 10, "LoanDed", "Y3LOANAMT", M::Amount, "Y3LOANAMT", ""},
    {"ytdmoney", 11, "CoMedaid", "Y3MEDAIDC", M::Amount, "Y3MEDAIDC", ""},
    {"ytdmoney", 12, "DepMedaid", "Y3MEDAIDDEP", M::Amount, "Y3MEDAIDDEP", ""},
    {"ytdmoney", 13, "EmpMedaid", "Y3MEDAIDE", M::Amount, "Y3MEDAIDE", ""},
    {"ytdmoney", 14, "MedAidTot", "Y3MEDAIDTOT", M::Amount, "Y3MEDAIDTOT", ""},
    {"ytdmoney", 15, "CoNEC", "Y3NECC", M::Amount, "Y3NECC", ""},
    {"ytdmoney", 16, "EmpNEC", "Y3NECE", M::Amount, "Y3NECE", ""},
    {"ytdmoney", 17, "Net", "Y3NET", M::Amount, "Y3NET", ""},
    {"ytdmoney", 18, "NetSal", "Y3NETSAL", M::Amount, "Y3NETSAL", ""},
    {"ytdmoney", 19, "Net Time", "Y3NETTIME", M::Amount, "Y3NETTIME", ""},
    {"ytdmoney", 20, "CoNSSA", "Y3NSSAC", M::Amount, "Y3NSSAC", ""},
    {"ytdmoney", 21, "EmpNSSA", "Y3NSSAE", M::Amount, "Y3NSSAE", ""},
    {"ytdmoney", 22, "InsNSSA", "Y3NSSAI", M::Amount, "Y3NSSAI", ""},
    {"ytdmoney", 23, "ODedns", "Y3ODEDNS", M::Amount, "Y3ODEDNS", ""},
    {"ytdmoney", 24, "PAYE", "Y3PAYE", M::Amount, "Y3PAYE", ""},
    {"ytdmoney", 25, "CoPen", "Y3PENSIONC", M::Amount, "Y3PENSIONC", ""},
    {"ytdmoney", 26, "EmpPen", "Y3PENSIONE", M::Amount, "Y3PENSIONE", ""},
    {"ytdmoney", 27, "Roundall", "Y3ROUNDALL", M::Amount, "Y3ROUNDALL", ""},
    {"ytdmoney", 28, "RoundBF", "Y3ROUNDBF", M::Amount, "Y3ROUNDBF", ""},
    {"ytdmoney", 29, "Salary", "Y3SALARY", M::Amount, "Y3SALARY", ""},
    {"ytdmoney", 30, "Savings", "Y3SAVINGS", M::Amount, "Y3SAVINGS", ""},
    {"ytdmoney", 31, "Shortamt", "Y3STAMT", M::Amount, "Y3STAMT", ""},
    {"ytdmoney", 32, "Shortime", "Y3STIME", M::Amount, "Y3STIME", ""},
    {"ytdmoney", 33, "Union", "Y3UNION", M::Amount, "Y3UNION", ""},
    {"ytdmoney", 34, "Year", "Y3YEAR", M::Whole, "Y3YEAR whole", "2017"},
    {"ytdmoney", 35, "Year", "Y3YEAR", M::Whole, "", ""},
    // ---- currloan ----
    {"currloan", 1, "Number", "M1NUMBER", M::Text, "employee number; line skipped when empty", ""},
    {"currloan", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"currloan", 3, "Tax Year", "L6TAXYEAR", M::Whole, "tax year whole; line skipped when empty", ""},
    {"currloan", 4, "Period", "L6PERIOD", M::Whole, "L6PERIOD whole", "1"},
    {"currloan", 5, "Date", "L6DATE", M::Text, "L6DATE normalised; its year the tax year", ""},
    {"currloan", 6, "Interest", "L6INTEREST", M::Amount, "L6INTEREST", ""},
    {"currloan", 7, "Loan No", "L6LOANNO", M::Text, "L6LOANNO; not posted when empty", ""},
    {"currloan", 8, "Type", "L6TYPE", M::Text, "L6TYPE", ""},
    {"currloan", 9, "Balance", "L6BAL", M::Amount, "L6BAL", ""},
    {"currloan", 10, "Amt", "L6AMT", M::Amount, "L6AMT", ""},
    {"currloan", 11, "Refer", "L6REFER", M::Text, "L6REFER", ""},
    {"currloan", 12, "Account", "L6ACNT", M::Text, "L6ACNT", ""},
    {"currloan", 13, "Dedn", "L6REPAY", M::Amount, "L6REPAY", ""},
    {"currloan", 14, "RepayTime", "L6REPAYTIME", M::Text, "L6REPAYTIME whole", "1"},
    {"currloan", 15, "IntAmt", "L6INTAMT", M::Amount, "L6INTAMT", ""},
    {"currloan", 16, "IntPeriod", "L6INTPERIOD", M::Text, "L6INTPERIOD", ""},
    {"currloan", 17, "Comment", "L6COMMENT", M::Text, "L6COMMENT", ""},
    // ---- currlntran ----
    {"currlntran", 1, "Number", "L5NUMBER", M::Text, "employee number", ""},
    {"currlntran", 2, "Tax Year", "L5TAXYEAR", M::Whole, "L5TAXYEAR,L5ACTYEAR whole; line skipped when empty", ""},
    {"currlntran", 3, "Period", "L5PERIOD", M::Whole, "L5PERIOD whole", "1"},
    {"currlntran", 4, "Date", "L5DATE", M::Text, "L5DATE,L5TRANDATE", ""},
    {"currlntran", 5, "Interest", "L5INTEREST", M::Amount, "L5INTEREST", ""},
    {"currlntran", 6, "Loan No", "L5LOANNO", M::Text, "L5LOANNO", ""},
    {"currlntran", 7, "Type", "L5TYPE", M::Text, "L5TYPE", ""},
    {"currlntran", 8, "TDesc", "L5TDESC", M::Text, "L5TDESC", ""},
    {"currlntran", 9, "Amt", "L5AMT", M::Amount10, "L5AMT", ""},
    {"currlntran", 10, "Comment", "L5COMMENT", M::Text, "L5COMMENT", ""},
    // ---- currltran ----
    {"currltran", 1, "Number", "L3NUMBER", M::Text, "employee number", ""},
    {"currltran", 2, "Tax Year", "L3TAXYEAR", M::Whole, "L3TAXYEAR,L3ACTYEAR whole; 2009 becomes 3009; line skipped when empty", ""},
    {"currltran", 3, "Period", "L3PERIOD", M::Whole, "L3PERIOD whole", "1"},
    {"currltran", 4, "LveType", "L3LVETYPE", M::Text, "L3LVETYPE", ""},
    {"currltran", 5, "FromDate", "L3FROM", M::Text, "L3FROM", ""},
    {"currltran", 6, "Qty", "L3QTY", M::Amount, "L3QTY", ""},
    {"currltran", 7, "To Date", "L3TO", M::Text, "L3TO", ""},
    {"currltran", 8, "PayDate", "L3PAYDATE", M::Text, "L3PAYDATE", ""},
    {"currltran", 9, "T Type", "L3TTYPE", M::Text, "L3TTYPE", ""},
    {"currltran", 10, "TDesc", "L3TDESC", M::Text, "L3TDESC", ""},
    {"currltran", 11, "L Desc", "L3LDESC", M::Text, "L3LDESC", ""},
    {"currltran", 12, "Value", "L3VALUE", M::Amount, "L3VALUE", ""},
    {"currltran", 13, "Comment", "L3COMMENT", M::Text, "L3COMMENT", ""},
    // ---- tranlve ----
    {"tranlve", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"tranlve", 2, "Year", "T1YEAR", M::Whole, "T1YEAR whole; 2009 becomes 3009; line skipped when empty", ""},
    {"tranlve", 3, "Period", "T1PERIOD", M::Whole, "T1PERIOD whole", "1"},
    {"tranlve", 4, "Date", "T1PAYDATE", M::Text, "", ""},
    {"tranlve", 5, "Allows", "T1LVEALLOW", M::Amount, "T1LVEALLOW", ""},
    {"tranlve", 6, "CILL", "T1CILL", M::Amount, "T1CILL", ""},
    // ---- start (read only) ----
    {"start", 1, "", "", M::Text, "employee number", ""},
    {"start", 2, "", "", M::Text, "D3START,D3CONTRACT", ""},
    // ---- medexp ----
    {"medexp", 1, "Number", "M1NUMBER", M::Text, "employee number", ""},
    {"medexp", 2, "Ppt", "M1PPT", M::Text, "pay point", ""},
    {"medexp", 3, "Tax Year", "M5YEAR", M::Whole, "line skipped when empty", ""},
    {"medexp", 4, "Period", "M5PERIOD", M::Whole, "M5PERIOD whole", "1"},
    {"medexp", 5, "Date", "M5DATE", M::Text, "M5DATE normalised; its year M5YEAR,M5ACTYEAR", ""},
    {"medexp", 6, "Refer", "M5REFER", M::Text, "M5REFER", ""},
    {"medexp", 7, "Medaid", "M5MEDAID", M::Text, "M5MEDAID", ""},
    {"medexp", 8, "Amt", "M5AMT", M::Amount, "M5AMT", ""},
    {"medexp", 9, "MDesc", "m5mdesc", M::Text, "", ""},   // the society's name, kept by the medical-aid table
    // ---- cotots ----
    {"cotots", 1, "Ppt", "C7PPT", M::Text, "pay point right 3; line skipped when empty", ""},
    {"cotots", 2, "Tax Year", "C7TAXYEAR", M::Whole, "C7TAXYEAR whole", "current tax year"},
    {"cotots", 3, "Period", "C7PERIOD", M::Whole, "C7PERIOD whole", "1"},
    {"cotots", 4, "Salary", "C7SALARY", M::Amount, "C7SALARY", ""},
    {"cotots", 5, "NetSal", "C7NETSAL", M::Amount, "C7NETSAL", ""},
    {"cotots", 6, "Allows", "C7ALLOWS", M::Amount, "C7ALLOWS", ""},
    {"cotots", 7, "Ben", "C7BEN", M::Amount, "C7BEN", ""},
    {"cotots", 8, "Gross", "C7GROSS", M::Amount, "C7GROSS", ""},
    {"cotots", 9, "ODedns", "C7ODEDNS", M::Amount, "C7ODEDNS", ""},
    {"cotots", 10, "PAYE", "C7PAYEAMT", M::Amount, "C7PAYEAMT", ""},
    {"cotots", 11, "Dedns", "C7DEDNS", M::Amount, "C7DEDNS", ""},
    {"cotots", 12, "Shortamt", "C7STAMT", M::Amount, "C7STAMT", ""},
    {"cotots", 13, "Net", "C7NET", M::Amount, "C7NET", ""},
};

} // namespace

// The rows of all sections follow one another in a single array, so a caller walks from 0 to
// columnCount() - 1 and compares the section word itself. The array is static and constant: the
// pointer stays good for the whole run and is not to be freed.
const Column* columns() { return kColumns; }
// Taken from the array itself, so a row added to the table needs no second change here.
int columnCount() { return int(std::size(kColumns)); }

// Collects the captions in table order, which is position order as long as the rows of a section
// are kept in it. The size of the result is used as well as its text: the reader compares it with
// the number of values on a line to tell the writer's layout from its own. For "master" that is
// 43, because position 44 has no caption; for "start" it is 0, and an unknown section word gives
// an empty list too.
QStringList writerCaptions(const QString& section)
{
    QStringList out;
    // A column without a caption is left out, so money's position 20 is not counted and its list
    // has 19 entries. Repeated captions are kept, such as the two "Title" columns of personal:
    // dropping one would make the list shorter than a written line.
    for (const Column& c : kColumns)
        if (section == QLatin1String(c.section) && *c.caption) out << QLatin1String(c.caption);
    return out;
}

// Fourteen of the seventeen words of writerSections, in run order. The two year-to-date tables by
// period and the year-to-date money are the ones missing here, so a section added to one list is
// not thereby in the other.
const QStringList& createAllOrder()
{
    // Built at the first call and kept for the life of the program, which is what makes returning
    // a reference to it valid.
    static const QStringList order = {"master", "personal", "money", "currearn", "currdedn", "tran", "ytdearn",
                                      "ytdless", "currloan", "currlntran", "medexp", "currltran", "tranlve", "cotots"};
    return order;
}

// The wider list: it adds "ytdallow", "ytddedn" and "ytdmoney" to those of createAllOrder. "start"
// stands in neither, as it has rows in the table but no captions to write.
const QStringList& writerSections()
{
    // The words must match the section words of the table letter for letter, since writerCaptions
    // compares them case-sensitively and gives an empty list for a word it does not find.
    static const QStringList all = {"master", "personal", "money", "currearn", "currdedn", "tran", "ytdearn", "ytdless", "ytdallow",
                                    "ytddedn", "ytdmoney", "currloan", "currlntran", "medexp", "currltran", "tranlve", "cotots"};
    return all;
}

// Works on whole cents and builds the text by hand, so the point is a point in any locale and no
// zero stands before it. Thus 1234.056 becomes 123406 cents and "1234.06", 0.5 becomes ".50" and
// -12.5 becomes "-12.50".
QString formatAmount(double v)
{
    // Rounding happens once, here, with halves going away from zero; the digits on both sides of
    // the point are then cut from the same integer. Rounding them apart could give a fraction of
    // 100 cents without its carry.
    const long long cents = std::llround(v * 100.0);
    // Handled before the sign is looked at, so a tiny negative such as -0.004, which rounds to 0
    // cents, is written ".00" without a minus.
    if (cents == 0) return QStringLiteral(".00");
    // The sign is taken off first because division and remainder of a negative number are negative
    // in C++: -1250 % 100 is -50, which would put a second minus behind the point.
    const long long a = cents < 0 ? -cents : cents;
    // The whole part is left empty below one unit, and the cents are padded to two digits. For 705
    // cents the parts are "7" and "5", and the padding makes "7.05"; without it the text would
    // read "7.5", another amount.
    QString text = (a / 100 == 0 ? QString() : QString::number(a / 100)) + QLatin1Char('.') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    // The minus goes before the finished text, so half a unit below zero reads "-.50".
    return cents < 0 ? QLatin1Char('-') + text : text;
}

// For figures written without a fixed number of decimals: 12.50 becomes "12.5" and 3.0 becomes
// "3". Unlike formatAmount it does not round to cents.
QString formatPlain(double v)
{
    // Also catches negative zero, which compares equal to 0 but would otherwise be written "-0".
    if (v == 0) return QStringLiteral("0");
    // Fifteen significant digits are what a double holds reliably, so the noise of binary
    // fractions does not show: 0.1 + 0.2 is written "0.3". The general form goes over to an
    // exponent once the number has more digits than that.
    return QString::number(v, 'g', 15);
}

// Only one of the two value arguments counts for a given mask: storedText for Text and Literal,
// number for the others. The caller fills the one its mask needs.
QString formatValue(Mask mask, const QString& storedText, double number)
{
    // Each mask of the enumeration returns from inside the switch, so a new mask needs its own
    // case here, or it falls through to the stored text at the end.
    switch (mask) {
    case Mask::Text: {
        // Only blanks at the end are dropped. Pay points, cost centres and grades are
        // right-justified with leading blanks that belong to the code, so a full trim would turn "
        // 1" into "1". A value of blanks alone becomes empty.
        int n = int(storedText.size());
        while (n > 0 && storedText.at(n - 1) == QLatin1Char(' ')) --n;
        // n is the length up to and including the last character that is not a blank, and 0 for an
        // empty text, which left() takes without trouble.
        return storedText.left(n);
    }
    case Mask::Amount:
    // Both masks give the same text; the wider one differs only in the picture it stands for. A
    // number too long for the picture is written out in full, not cut.
    case Mask::Amount10: return formatAmount(number);
    case Mask::Plain: return formatPlain(number);
    case Mask::Whole:
    // A fraction is rounded, halves away from zero, so 2.5 is written "3". Zero is written "0",
    // which is where these two masks differ from NoZero.
    case Mask::AtLeastOne: return QString::number(std::llround(number));
    // The test is made on the rounded value, so 0.4 gives an empty text just as 0 does, and not a
    // "0".
    case Mask::NoZero: return std::llround(number) == 0 ? QString() : QString::number(std::llround(number));
    // The text comes back as it was handed in, trailing blanks included. The table's field entry
    // is not looked up here, so the caller passes the literal itself.
    case Mask::Literal: return storedText;
    }
    // Reached only by a mask value outside the enumeration.
    return storedText;
}

} // namespace qv::sections
