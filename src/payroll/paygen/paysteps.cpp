/*
 * Keeps a table of named routines in the current session and runs them on request. installPayStep
 * fills or empties an entry, and each function in paystep hands its own name to callStep, which
 * looks the entry up and runs it or throws PayStepMissing. A routine must therefore be installed
 * in the session before its step is called.
 */
#include "payroll/paygen/paysteps.h"

#include "common/session.h"

#include <QHash>

namespace qv {

namespace {

struct PaySteps {
    QHash<QString, std::function<void()>> routines;
};

PaySteps& steps() { return currentSession().kept<PaySteps>(); }

void callStep(const char* name)
{
    const QString key = QString::fromLatin1(name);
    const auto it = steps().routines.constFind(key);
    // The end test must come first, since *it is not valid there; calling an empty function would
    // throw std::bad_function_call instead of naming the step.
    if (it == steps().routines.constEnd() || !*it)
        throw PayStepMissing(key);
    // The copy also keeps the callable alive if the routine replaces or removes its own entry.
    const std::function<void()> routine = *it;   // a step may install others while it runs
    routine();
}

// Read only by payStepNames, not by callStep, so a new step needs an entry here as well as a
// QV_PAY_STEP line and a declaration.
const char* const kStepNames[] = {
    "findpptindex", "clearcontrolfigures", "clearworkvalues", "processdates", "preparepayerow", "absentloans", "splitcosts",
    "dailycosts", "e19findautocill", "minimumwage", "readytdamounts", "h80leaveflag", "calcearnings",
    "calcdeductions", "grossup", "calcpaye", "deductiontotals", "calcnetpay", "checklessrows",
    "makepayment", "writepayerow", "makepayslip", "writepaymaster", "writeback", "addcountcategories",
    "accumulatecompanytotals", "f17readcobank", "clearcodetotals", "a211checkmcost", "preparesplitcosttables",
    "cleararrearstotals", "controltotals", "cashtotals", "companytotals", "runendposting",
    "d03setupfolder", "d11printcotots",
};

} // namespace

PayStepMissing::PayStepMissing(const QString& step)
    : std::runtime_error(("pay run step not installed: " + step).toStdString()), step_(step)
{
}

void installPayStep(const QString& name, std::function<void()> routine)
{
    // Inserting replaces an earlier routine of the same name. The name is not checked against
    // kStepNames, so a misspelt one is stored without error and its intended step still throws.
    if (routine)
        steps().routines.insert(name, std::move(routine));
    else
        steps().routines.remove(name);
}

bool payStepInstalled(const QString& name)
{
    const auto it = steps().routines.constFind(name);
    return it != steps().routines.constEnd() && *it;
}

QStringList payStepNames()
{
    QStringList names;
    for (const char* n : kStepNames) names << QString::fromLatin1(n);
    return names;
}

namespace paystep {

// #name turns the argument into the key: QV_PAY_STEP(calcpaye) defines calcpaye() calling
// callStep("calcpaye"), so the installed name must match it exactly, including case.
#define QV_PAY_STEP(name) \
    void name() { callStep(#name); }

QV_PAY_STEP(findpptindex)
QV_PAY_STEP(clearcontrolfigures)
QV_PAY_STEP(clearworkvalues)
QV_PAY_STEP(processdates)
QV_PAY_STEP(preparepayerow)
QV_PAY_STEP(absentloans)
QV_PAY_STEP(splitcosts)
QV_PAY_STEP(dailycosts)
QV_PAY_STEP(e19findautocill)
QV_PAY_STEP(minimumwage)
QV_PAY_STEP(readytdamounts)
QV_PAY_STEP(h80leaveflag)
QV_PAY_STEP(calcearnings)
QV_PAY_STEP(calcdeductions)
QV_PAY_STEP(grossup)
QV_PAY_STEP(calcpaye)
QV_PAY_STEP(deductiontotals)
QV_PAY_STEP(calcnetpay)
QV_PAY_STEP(checklessrows)
QV_PAY_STEP(makepayment)
QV_PAY_STEP(writepayerow)
QV_PAY_STEP(makepayslip)
QV_PAY_STEP(writepaymaster)
QV_PAY_STEP(writeback)
QV_PAY_STEP(addcountcategories)
QV_PAY_STEP(accumulatecompanytotals)
QV_PAY_STEP(f17readcobank)
QV_PAY_STEP(clearcodetotals)
QV_PAY_STEP(a211checkmcost)
QV_PAY_STEP(preparesplitcosttables)
QV_PAY_STEP(cleararrearstotals)
QV_PAY_STEP(controltotals)
QV_PAY_STEP(cashtotals)
QV_PAY_STEP(companytotals)
QV_PAY_STEP(runendposting)
QV_PAY_STEP(d03setupfolder)
QV_PAY_STEP(d11printcotots)

#undef QV_PAY_STEP

} // namespace paystep

} // namespace qv
