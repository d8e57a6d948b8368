#pragma once
// Writing the standard input form ("Create Standard Excel Input File ", common/excel.h) through
// the report engine: the chosen layout becomes a report object (its heading line, then one line
// per row of its data set; a switched-off cell takes no column) written in the engine's
// spreadsheet form (code page 1252, every cell in double quotes, one column per position).
namespace qv {

// Writes one layout of the form to vars().outfilepath: QuickRep3 for report numbers 23 and 24,
// QuickRep2 for 1 and 21, QuickRep1 for any other (ctx().reportno). The layout written becomes
// excelrep(). The form is freed in every case; when there is no form or the file cannot be
// written, ExportError reaches the caller (a failed write leaves the file as it was), and an
// error while the data set is read reaches it as it is.
void b300writeexcel();

} // namespace qv
