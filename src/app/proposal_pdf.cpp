// The proposal in PDF: the conditions, the layout, the save dialog and the file.
#include "app/proposal_pdf.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/trim.h"
#include "common/utf8.h"
#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/line_writer.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"
#include "toolkit/work_feedback.h"

namespace pregao {

namespace {

std::uint64_t TablesStamp(const Session& s) {
  return s.IBpregao.StoredChanges() + s.IBProposta.StoredChanges() + s.IBFornecedor.StoredChanges();
}

// The name the files go by on paper: the file's own name, in Windows-1252 where it can be.
std::string PrintedName(const std::string& path) {
  const std::string_view name = FileNameOf(path);
  const std::optional<std::string> cp1252 = Utf8ToCp1252(name);
  return cp1252 ? *cp1252 : std::string(name);
}

}  // namespace

void WrittenReturnFiles::Record(Session& session, const std::vector<FileDigest>& written) {
  files.clear();
  for (const FileDigest& file : written) files.push_back({PrintedName(file.name), file.sha256});
  tablesStamp = TablesStamp(session);
}

ReturnFilesOnPaper WrittenReturnFiles::Current(const Session& session) const {
  const bool editing =
      session.IBpregao.Editing() || session.IBProposta.Editing() || session.IBFornecedor.Editing();
  if (files.size() == 3 && tablesStamp == TablesStamp(session) && !editing) return {files, false};
  return {{}, !files.empty()};
}

void MakeProposalPdf(ProposalPdfContext& ctx) {
  Session& s = ctx.session;
  s.IBpregao.CheckOpen();
  s.IBProposta.CheckOpen();
  ProposalConditions conditions;
  if (!ctx.askConditions(conditions)) return;

  const std::vector<std::string> pregoes =
      ProposalPregoes(s.IBpregao, s.IBProposta, conditions.includeNotQuoted);
  if (pregoes.empty()) {
    const bool anyItems =
        !conditions.includeNotQuoted && !ProposalPregoes(s.IBpregao, s.IBProposta, true).empty();
    ctx.desktop.ShowMessage(ctx.title, anyItems ? kNoQuotedItem : "Nenhum item na proposta.");
    return;
  }
  Document document;
  {
    WaitCursor wait(ctx.desktop);
    document = BuildProposalDocument(s.IBpregao, s.IBProposta, s.IBFornecedor, conditions,
                                     ctx.returnFiles, ctx.printer.DocumentMeasure());
  }

  // Named after the pregão the document holds; with several, after the current row of IBpregao
  // (as the return files are) when the document holds it, else after its first. The company is
  // the one registered for that pregão.
  std::string number = pregoes.front();
  if (s.IBpregao.RowCount() > 0) {
    const std::string current(BlankTrimmed(
        s.IBpregao.StringAt(s.IBpregao.RecNo(), s.IBpregao.FieldIndex(PregaoField::NUM_PREGAO))));
    if (std::find(pregoes.begin(), pregoes.end(), current) != pregoes.end()) number = current;
  }
  std::string company;
  const Table& f = s.IBFornecedor;
  if (f.Active()) {
    if (const auto supplier = RegisteredSuppliers(f).Of(number)) {
      company = f.StringAt(*supplier, f.FieldIndex(FornecedorField::RAZAO));
    }
  }
  SaveDocumentPdf(ctx.desktop, ctx.dialog, ctx.printer, document,
                  ProposedProposalName(number, company));
}

FileDialog PdfSaveDialog(std::string title) {
  FileDialog dialog;
  dialog.title = std::move(title);
  dialog.filterName = "Documentos PDF";
  dialog.filterMask = "*.pdf";
  dialog.defaultExt = "*.pdf";
  return dialog;
}

bool SaveDocumentPdf(Desktop& desktop, FileDialog& dialog, DocumentPrinter& printer,
                     const Document& document, const std::string& proposed) {
  dialog.fileName = proposed;
  const DialogResult result = desktop.RunSaveDialog(dialog);
  if (result == DialogResult::Unspellable) throw InOutError(EINVAL);
  if (result == DialogResult::Cancelled) return false;
  const std::string path = ReturnFilePath(dialog.fileName, proposed, dialog.defaultExt);

  std::string bytes;
  {
    WaitCursor wait(desktop);
    bytes = printer.PdfOf(document);
  }
  ExchangeWriter file(path);
  file.Write(bytes);
  file.Close();
  return true;
}

}  // namespace pregao
