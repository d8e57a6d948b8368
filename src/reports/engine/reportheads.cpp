/*
 * Turns a prepared report into output: it names the files, writes captions into the heading labels
 * and sends the layout to a PDF, a preview or a spreadsheet. The heading routines fetch the period
 * captions, fill the labels through references in the shared ReportVars, and end in n120pfore,
 * which picks the output by printmode. Layout, labels and file name must therefore be set before.
 * With holdoutput at Y the standard headings are written but nothing goes out, and n123comprep can
 * later join layouts into one document. A failed file write is shown in a message and returned as
 * false.
 */
#include "reports/engine/reportheads.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
const QString kContinue = QStringLiteral(" Please Press Enter to continue without it");

using reportshared::is;

QString withoutSlashes(QString s) { return s.remove(QLatin1Char('/')); }

// The file name part of a path that was built from a folder and a name: the slashes of the name
// go, those of the folder stay.
QString pathWithCleanName(const QString& path)
{
    const Context& c = ctx();
    // Each folder is tried both as resolved and as stored, so a path built either way is
    // recognised. With folder /q/csv, the path /q/csv/Pay 01/02/24.csv becomes /q/csv/Pay
    // 010224.csv.
    for (const QString& folder : {folderUnderRoot(c.csvfolder), c.csvfolder, folderUnderRoot(c.pdffolder), c.pdffolder}) {
        if (folder.isEmpty()) continue;
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (path.startsWith(prefix)) return prefix + withoutSlashes(path.mid(prefix.size()));
    }
    return path;   // a path the caller chose whole: its folders are its own
}

// Removes an older file of that name. False when one is there and stays.
bool removeOld(const QString& path)
{
    if (!QFileInfo::exists(path)) return true;
    return QFile::remove(path);
}

bool readOnly(const QString& path)
{
    QFileInfo fi(path);
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

void showError(const QString& text) { dialogs().message(text); }

} // namespace

// The variables belong to the current session, so a value set for one report is still there for
// the next until it is overwritten.
ReportVars& repvars() { return currentSession().kept<ReportVars>(); }

void startHeadingMode() { repvars().headingmode = ctx().p7flag84.isEmpty() ? N : ctx().p7flag84; }

QString folderUnderRoot(const QString& folder)
{
    QString f = folder;
    // Backslashes go first so that the relative-path test and the join see one separator: csv\out
    // becomes csv/out under the root.
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (f.isEmpty()) {
        // No folder chosen (as a log-on leaves it): the open company's own csv folder.
        return ctx().compfolder.trimmed().isEmpty() ? rootFolder() : companyCsvFolder();
    }
    if (QDir::isRelativePath(f)) return joinPath(rootFolder(), f);
    return f;
}

// ---------------------------------------------------------------------------------------------
// File names

void n127filename()
{
    Context& c = ctx();
    SharedVars& v = vars();
    h44filedate();
    // outfiletitle is both input and result: with company C1, Pay becomes C1 Pay plus the file
    // date. Set it afresh before another call, or company and date are added again.
    c.outfiletitle = c.c2comp + QLatin1Char(' ') + c.outfiletitle + v.filedate;
    v.outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), withoutSlashes(v.outfilename));
}

void n124pdffile()
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.outfilename = withoutSlashes(v.outfilename);
    // Only the name's own extension becomes "pdf": a title holding the extension's text keeps it,
    // and whatever extension the name was built with (csv, txt, xls) the PDF is named .pdf.
    QString name = v.outfilename;
    // The cut is at the last dot, so the name must still carry its extension: Pay.May.csv gives
    // Pay.May.pdf, while Pay.May alone would give Pay.pdf.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot) + QStringLiteral(".pdf");
    else
        name += QStringLiteral(".pdf");
    repvars().pdffile = joinPath(folderUnderRoot(c.pdffolder), name);
}

// ---------------------------------------------------------------------------------------------
// Output

bool n100preview()
{
    ReportVars& r = repvars();
    r.lastoutput = QStringLiteral("P");
    // currep does not own the layout; once the layout is gone the lock gives null and nothing is
    // shown.
    rep::LayoutPtr layout = r.currep.lock();
    if (!layout) return false;
    const QString z = ctx().p7flag116;
    const int zoom = is(z, "Y") ? 200 : is(z, "H") ? 150 : 100;
    const rep::Document doc = rep::render(*layout, true);
    return rep::previewDocument(doc, zoom);
}

bool n110excel()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    r.lastoutput = QStringLiteral("E");
    // Permission is tested before deleting, because some systems let a read-only file be removed
    // when its folder is writable. Once the old file is gone, a failure further down leaves no
    // earlier version that could pass for the new one.
    const QString path = vars().outfilepath;
    // A read-only file (the protected month-end spreadsheet) is not replaced here.
    if (readOnly(path) || !removeOld(path)) {
        c.msgtext = QStringLiteral("Cannot Create Excel  File ") + path + kContinue;
        showError(c.msgtext + QStringLiteral("Access is denied"));
        return false;
    }
    c.msgtext = QStringLiteral("Cannot Export Excel File ") + path + kContinue;
    rep::LayoutPtr layout = r.excelrep.lock();
    if (!layout) {
        showError(QStringLiteral("Exception message = ") + QStringLiteral("there is no spreadsheet layout to write") + QStringLiteral("\n\r") + QLatin1Char(' ') + c.msgtext);
        return false;
    }
    QString error;
    if (!rep::writeCsv(*layout, path, &error)) {
        c.msgtext = QStringLiteral("Cannot Create Excel  File ") + path + kContinue;
        showError(c.msgtext + error);
        return false;
    }
    reportFileWritten(path, true);
    return true;
}

bool n120pfore()
{
    Context& c = ctx();
    SharedVars& v = vars();
    ReportVars& r = repvars();
    // This cleans the spreadsheet path; the PDF name is built from outfilename instead, in
    // n124pdffile.
    v.outfilepath = pathWithCleanName(v.outfilepath);
    if (is(c.printmode, "F")) {
        r.lastoutput = QStringLiteral("F");
        n124pdffile();
        c.msgtext = QStringLiteral("Cannot Create PDF File ") + r.pdffile + kContinue;
        rep::LayoutPtr layout = r.currep.lock();
        QString error;
        // The order of the tests matters: a missing layout stops before the old PDF is deleted,
        // and a file that cannot be deleted stops before rendering.
        if (!layout || !removeOld(r.pdffile) || !rep::writePdf(rep::render(*layout, true), r.pdffile, &error)) {
            showError(QStringLiteral("Error ") + c.msgtext);
            return false;
        }
        reportFileWritten(r.pdffile, false);
        return true;
    }
    // A mode other than F and P ends as a spreadsheet.
    if (is(c.printmode, "P")) return n100preview();
    return n110excel();
}

// ---------------------------------------------------------------------------------------------
// Headings

bool n115stdheads()
{
    Context& c = ctx();
    SharedVars& v = vars();
    ReportVars& r = repvars();
    const QString& mode = r.headingmode;
    if (!is(c.printmode, "E")) {
        r.headdate.setCaption(v.datecaption);
        r.headupdates.setCaption(c.updatescaption);
        if (!is(mode, "Z")) r.headfrom.setCaption(v.periodcaption);
        r.headversion.setCaption(c.versioncaption);
        r.headprog.setCaption(r.progname);
        r.headprog.setFontSize(8);
        // The company heading is written for modes N, X and Z; in mode Y the label keeps its own
        // text. A sheet takes it for N alone.
        if (is(mode, "N") || is(mode, "X") || is(mode, "Z")) r.headcomp.setCaption(c.compheading);
    } else {
        r.headversion.setCaption(c.versioncaption);
        if (is(mode, "N")) r.headcomp.setCaption(c.compheading);
        r.headprog.setCaption(r.progname);
        r.headdate.setCaption(v.datecaption);
    }
    // Held output counts as success, so the caller can carry on with the next report of a
    // composite.
    if (c.holdoutput == Y) return true;
    return n120pfore();
}

bool n114pdatehds()
{
    Context& c = ctx();
    SharedVars& v = vars();
    ReportVars& r = repvars();
    // The default is stored in the context, so later routines see C as well; n116currheads treats
    // empty as C without storing it.
    if (c.callmode.isEmpty()) c.callmode = QStringLiteral("C");
    if (is(c.callmode, "C")) {
        b41thisperiod();
    } else {
        // Reports 59 and 60 keep the captions they come with: neither b40periodcaption nor the
        // tax-year line runs for them. Report 53 takes its trend caption as the date but still
        // gets the tax year when printed.
        const bool ownCaptions = c.reportno == 59 || c.reportno == 60;
        if (c.reportno == 53)
            v.datecaption = r.trendcaption;
        else if (!ownCaptions)
            b40periodcaption();
        if (!ownCaptions && !is(c.printmode, "E")) {
            v.yearcaption = QStringLiteral("Tax Year ") + QString::number(c.viewyear);
            r.headyear.setCaption(v.yearcaption);
        }
    }
    // Page breaks are set for printed output in modes N and Y; otherwise the band keeps the
    // setting it has.
    if (!is(c.printmode, "E") && (is(r.headingmode, "N") || is(r.headingmode, "Y"))) n73paging(r.pptband, r.newpagebox);
    return n115stdheads();
}

bool n116currheads()
{
    if (is(ctx().callmode, "C") || ctx().callmode.isEmpty())
        b41thisperiod();
    else
        b40periodcaption();
    return n115stdheads();
}

bool n113cpptheads() { return n116currheads(); }

bool n121prheads()
{
    Context& c = ctx();
    if (!is(c.printmode, "E")) return n116currheads();
    if (is(c.callmode, "C") || c.callmode.isEmpty())
        b41thisperiod();
    else
        b40periodcaption();
    SharedVars& v = vars();
    ReportVars& r = repvars();
    // The sheet has date, updates and period labels of its own, so this path bypasses n115stdheads
    // and goes straight to n120pfore, without consulting holdoutput.
    r.sheetdate.setCaption(v.datecaption);
    r.sheetupdates.setCaption(c.updatescaption);
    r.sheetperiod.setCaption(v.periodcaption);
    r.headversion.setCaption(c.versioncaption);
    r.headcomp.setCaption(c.c2name);
    r.headprog.setCaption(r.progname);
    return n120pfore();
}

bool n122namehead()
{
    Context& c = ctx();
    SharedVars& v = vars();
    ReportVars& r = repvars();
    if (c.holdoutput != Y) c.holdoutput = N;
    b41thisperiod();
    if (!is(c.printmode, "E")) {
        r.headcomp.setCaption(c.c2name);
        r.headfrom.setCaption(v.datecaption);
        r.headprog.setCaption(r.progname);
    } else {
        r.sheetperiod.setCaption(v.datecaption);
    }
    if (c.holdoutput != Y) return n120pfore();
    r.headversion.setCaption(QStringLiteral("Ver ") + c.releaseno);
    return true;
}

void n119common()
{
    // Set both ways, so a label switched off in mode Y comes back on in another mode.
    repvars().headcomp.setEnabled(!is(repvars().headingmode, "Y"));
    b41thisperiod();
}

void n117commonytd() {}

// ---------------------------------------------------------------------------------------------
// Composite output

void n126startcomp()
{
    n124pdffile();
    ReportVars& r = repvars();
    r.compmembers.clear();
    r.compositeopen = true;
}

void n260compositereport()
{
    // Holding makes n115stdheads and n122namehead stop after the captions. The flag stays set
    // until it is cleared, so a later single report would be held too.
    ctx().holdoutput = Y;
    repvars().compositeopen = true;
}

void n125addrep()
{
    ReportVars& r = repvars();
    r.compmembers.clear();
    // compboth wins over compfirst, and the second layout joins when compcount is above 1. With
    // neither flag at Y the list stays empty.
    if (r.compboth == Y) {
        r.compmembers.push_back(r.comprep1);
        if (r.compcount > 1) r.compmembers.push_back(r.comprep2);
    } else if (r.compfirst == Y) {
        r.compmembers.push_back(r.comprep1);
    }
}

bool n123comprep()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    n124pdffile();
    n125addrep();
    const bool sheet = is(c.printmode, "E");
    if (!sheet && !is(c.printmode, "F") && !is(c.printmode, "P")) return false;
    std::vector<rep::Document> docs;
    // Layouts that no longer exist are left out.
    for (const auto& w : r.compmembers)
        if (rep::LayoutPtr l = w.lock()) docs.push_back(rep::render(*l, !sheet));
    // Pointers are taken in a second pass, once docs is complete: growing the vector could move
    // the documents and leave earlier pointers dangling.
    std::vector<const rep::Document*> parts;
    for (const rep::Document& d : docs) parts.push_back(&d);
    const rep::Document all = rep::compose(parts);
    QString error;
    r.lastoutput = c.printmode;
    if (sheet) {
        const QString path = vars().outfilepath;
        if (!rep::writeCsv(all, path, &error)) {
            showError(QStringLiteral("Cannot Create Excel  File ") + path + kContinue + error);
            return false;
        }
        reportFileWritten(path, true);
        return true;
    }
    if (is(c.printmode, "F")) {
        if (!rep::writePdf(all, r.pdffile, &error)) {
            showError(QStringLiteral("Error ") + QStringLiteral("Cannot Create PDF File ") + r.pdffile + kContinue);
            return false;
        }
        reportFileWritten(r.pdffile, false);
        return true;
    }
    return rep::previewDocument(all, 100);
}

// ---------------------------------------------------------------------------------------------
// New page per pay point

void n70newpage(const rep::BandRef& band, const QString& pgflag)
{
    if (rep::Band* b = band.get()) b->forceNewPage = pgflag == Y;
}

void n71chgpage(TextField& box) { box.setText(ctx().p7flag61 == Y ? QStringLiteral("Yes") : QStringLiteral("No")); }

void n72pageflag(const TextField& box)
{
    ReportVars& r = repvars();
    r.pageflag = box.text() == QLatin1String("Yes") ? Y : N;
    r.newpageflag = r.pageflag;
}

void n73paging(const rep::BandRef& pband, const TextField* pcmb)
{
    // Without a box the break is turned off, not left as it was.
    if (rep::Band* b = pband.get()) b->forceNewPage = pcmb && pcmb->text() == QLatin1String("Yes");
}

// ---------------------------------------------------------------------------------------------
// Bank listings and month-end options

void n180ppthdr()
{
    // The company's stored heading mode, not a report's own.
    ReportVars& r = repvars();
    // Description and name are alternatives: each branch switches one on and the other off.
    if (ctx().p7flag84 == Y && ctx().pptfieldswitch == Y) {
        r.pptdescfield.setEnabled(true);
        r.pptnamefield.setEnabled(false);
    } else {
        r.pptcodefield.setEnabled(false);
        r.pptdescfield.setEnabled(false);
        r.pptnamefield.setEnabled(true);
    }
}

void n350pdfexcel(TextField& showcombo, TextField& showcombo2)
{
    const ReportVars& r = repvars();
    // Choices run from 1 to 36; an index outside gives no letter and so No in both boxes. B sets
    // both, F the PDF box, E the sheet box.
    const QString letter = r.listindex >= 1 && r.listindex <= 36 ? r.outoptions[size_t(r.listindex)] : QString();
    const bool pdf = letter == QLatin1String("F") || letter == QLatin1String("B");
    const bool sheet = letter == QLatin1String("E") || letter == QLatin1String("B");
    const Context& c = ctx();
    showcombo.setText(pdf ? QStringLiteral("Yes") : QStringLiteral("No"));
    showcombo.setBackground(pdf ? c.backcolour : QColor(Qt::cyan));
    showcombo2.setText(sheet ? QStringLiteral("Yes") : QStringLiteral("No"));
    showcombo2.setBackground(sheet ? c.backcolour : QColor(Qt::cyan));
}

void n352whichoption(const TextField& showcombo, const TextField& showcombo2)
{
    ReportVars& r = repvars();
    if (r.listindex < 1 || r.listindex > 36) return;
    const bool pdf = showcombo.text() == QLatin1String("Yes");
    const bool sheet = showcombo2.text() == QLatin1String("Yes");
    // The reverse of n350pdfexcel: Yes and Yes give B, Yes and No give F, No and Yes give E, and
    // two No give N.
    r.outoptions[size_t(r.listindex)] = pdf && sheet ? QStringLiteral("B") : pdf ? QStringLiteral("F") : sheet ? QStringLiteral("E") : N;
}

} // namespace qv
