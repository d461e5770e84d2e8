// The export handler: the three return files through the save dialog, then the notice.
#include "app/export_handler.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/background_digest.h"
#include "app/file_work.h"
#include "common/trim.h"
#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/return_files.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// Shows the save dialog preset with the file's proposed name and writes the table to the path the
// name it holds gives when it closes, confirmed or cancelled (see ReturnFilePath). A chosen name
// that the program cannot spell cannot be created, as an invalid name cannot.
void SaveReturnFile(ExportContext& ctx, Table& table, ReturnFormat format,
                    const std::string& namePart) {
  FileDialog& dialog = ctx.SaveDialog1;
  const std::string proposed = ProposedReturnName(format, namePart);
  dialog.fileName = proposed;
  // The result is not consulted, but for a name that cannot be spelt.
  if (ctx.desktop.RunSaveDialog(dialog) == DialogResult::Unspellable) throw InOutError(EINVAL);
  const std::string path = ReturnFilePath(dialog.fileName, proposed, dialog.defaultExt);
  if (ctx.written == nullptr) {
    WriteReturnFile(ctx.desktop, table, path, format);
    return;
  }
  // The digest of the bytes as the device gave them back, before the notice lets the stick go;
  // taken on a thread of its own while the read-back goes on.
  BackgroundDigest behind(NewSha256());
  bool readBack = false;
  WriteReturnFile(ctx.desktop, table, path, format, [&](std::string& bytes) {
    readBack = true;
    behind.Take(bytes);
  });
  if (readBack) ctx.written->push_back({path, behind.Hex()});
}

}  // namespace

void ExportReturnFiles(ExportContext& ctx) {
  Session& s = ctx.session;
  // The files are named after the first row, the pregão file's last line.
  s.IBpregao.First();
  const std::string namePart =
      ReturnNamePart(s.IBpregao.AsString(s.IBpregao.FieldIndex(PregaoField::NUM_PREGAO)),
                     s.IBpregao.AsString(s.IBpregao.FieldIndex(PregaoField::PREFEITURA)));

  SaveReturnFile(ctx, s.IBpregao, ReturnFormat::Pregao, namePart);
  SaveReturnFile(ctx, s.IBProposta, ReturnFormat::Proposta, namePart);
  s.IBFornecedor.First();
  SaveReturnFile(ctx, s.IBFornecedor, ReturnFormat::Fornecedor, namePart);

  if (ctx.beforeNotice) ctx.beforeNotice();
  ctx.desktop.ShowMessage(ctx.title, "Preg\xE3o Transferido.");
}

std::vector<PastBid> ExportedBids(Session& s, Date recordedOn) {
  std::vector<PastBid> bids;
  Table& pregoes = s.IBpregao;
  Table& items = s.IBProposta;
  if (!pregoes.Active() || !items.Active()) return bids;
  // Each pregão's first row.
  std::unordered_map<std::string, std::size_t> pregaoRows;
  const int number = pregoes.FieldIndex(PregaoField::NUM_PREGAO);
  for (std::size_t row = 0; row < pregoes.RowCount(); ++row) {
    pregaoRows.try_emplace(std::string(BlankTrimmed(pregoes.TextAt(row, number))), row);
  }
  const auto field = [&items](const char* name) { return items.FieldIndex(name); };
  const int pregaoField = field(PropostaField::NUM_PREGAO);
  const int statusField = field(PropostaField::STATUS);
  const int unitPriceField = field(PropostaField::PR_UNITA);
  const int totalField = field(PropostaField::PR_TOTAL);
  for (std::size_t line = 0; line < items.RowCount(); ++line) {
    const std::size_t row = RowOfFileLine(items, line);
    const auto text = [&items, row](int f) {
      return std::string(BlankTrimmed(items.TextAt(row, f)));
    };
    PastBid bid;
    bid.status = text(statusField);
    if (const std::optional<std::string_view> status = ReadStatus(bid.status, StatusText::Whole)) {
      bid.status = *status;
    }
    bid.unitPrice = items.NumberAt(row, unitPriceField);
    bid.totalPrice = items.NumberAt(row, totalField);
    if (bid.status.empty() && bid.unitPrice == 0 && bid.totalPrice == 0) continue;
    bid.pregao = text(pregaoField);
    const auto pregao = pregaoRows.find(bid.pregao);
    if (pregao == pregaoRows.end()) continue;
    bid.municipality = std::string(
        BlankTrimmed(pregoes.TextAt(pregao->second, pregoes.FieldIndex(PregaoField::PREFEITURA))));
    bid.pregaoDate = pregoes.DateAt(pregao->second, pregoes.FieldIndex(PregaoField::DATA));
    bid.item = text(field(PropostaField::Nitem));
    bid.code = text(field(PropostaField::CODITEM));
    bid.description = text(field(PropostaField::DESCRICAO));
    bid.unit = text(field(PropostaField::UNIDADE));
    bid.quantity = items.NumberAt(row, field(PropostaField::QTD));
    bid.brand = text(field(PropostaField::MARCA));
    bid.recordedOn = recordedOn;
    bids.push_back(std::move(bid));
  }
  return bids;
}

HistoryRecording::~HistoryRecording() {
  if (writer_.joinable()) writer_.join();
}

void HistoryRecording::Start(Database* database, Session& session) {
  if (database == nullptr) return;
  try {
    Write(*database, ExportedBids(session, Today()));
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
}

void HistoryRecording::Write(Database& database, std::vector<PastBid> rows) {
  if (writer_.joinable()) writer_.join();
  if (rows.empty()) return;
  try {
    writer_ = std::thread([this, connection = database.Connect(), rows = std::move(rows)] {
      try {
        RecordProposal(*connection, rows);
      } catch (const std::exception& e) {
        failure_ = e.what();
      }
    });
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
}

std::string HistoryRecording::Finish() {
  if (writer_.joinable()) writer_.join();
  if (failure_.empty()) return {};
  std::string text = "O hist\xF3rico de pre\xE7os n\xE3o foi gravado.\r" + failure_;
  failure_.clear();
  return text;
}

}  // namespace pregao
