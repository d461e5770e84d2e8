// The import handler: the three tables emptied, then the two published files read through the open
// dialog, with their notices.
#include "app/import.h"

#include "common/utf8.h"
#include "exchange/import.h"
#include "exchange/line_reader.h"

namespace pregao {

void ImportPublishedFiles(ImportContext& ctx) {
  for (Table* t : {&ctx.IBFornecedor, &ctx.IBpregao, &ctx.IBProposta}) {
    t->Close();
    t->CreateEmpty();
  }

  // The dialogs' results are not consulted: the name each holds when it closes is read.
  ctx.desktop.RunOpenDialog(ctx.OpenDialog1);
  ctx.showPath(ctx.OpenDialog1.fileName);
  {
    ExchangeReader file(Cp1252ToUtf8(ctx.OpenDialog1.fileName));
    ReadPregaoFile(file, ctx.IBpregao);
    file.Close();
  }
  ctx.desktop.ShowMessage(ctx.title, "Arquivo de Preg\xE3o Importado com Sucesso!");
  ctx.desktop.ShowMessage(ctx.title, "Agora Importe o Arquivo de Proposta!");

  ctx.desktop.RunOpenDialog(ctx.OpenDialog1);
  ctx.showPath(ctx.OpenDialog1.fileName);
  {
    ExchangeReader file(Cp1252ToUtf8(ctx.OpenDialog1.fileName));
    ReadPropostaFile(file, ctx.IBProposta);
    file.Close();
  }
  ctx.desktop.ShowMessage(ctx.title, "Arquivo de Proposta Importado com Sucesso!");
  ctx.focusSearch();
}

}  // namespace pregao
