// Creating the windows in their order (the five of the start-up, then the price sheet), binding
// them to each other, and releasing them at the end.
#include "app/window_set.h"

#include <cerrno>

#include "common/trim.h"
#include "common/utf8.h"
#include "document/page_model.h"
#include "exchange/in_out_error.h"
#include "tables/definitions.h"

namespace pregao {

Windows::~Windows() {
  // Each window lets go of what it bound in the session's links as it goes (its handlers and its
  // controls), and going changes no table: nothing is announced to a window that is gone.
  FormHistorico.reset();
  FormSessaoPregao.reset();
  FormModeloDocumento.reset();
  FormDocumentos.reset();
  FormMinhaEmpresa.reset();
  PlanilhaPrecos.reset();
  FormDadosProposta.reset();
  FormMensagem.reset();
  FormPergunta.reset();
  cadastro_fornecedor.reset();
  Cadastro01.reset();
  menuprincipal.reset();
}

namespace {

// What a main window's button of the kept data does: opens its window, made when first asked
// for; without the database this run, says so instead.
template <typename Window>
std::function<void()> OpensKeptData(Application& app, Windows& w,
                                    Window& (*window)(Application&, Windows&)) {
  return [&app, &w, window] {
    if (w.database == nullptr) {
      app.MessageBox(std::string(kKeptDataUnavailable));
      return;
    }
    window(app, w).Open();
  };
}

}  // namespace

void CreateWindows(Application& app, Windows& w) {
  w.menuprincipal = std::make_unique<Tmenuprincipal>(app, w.session);
  app.AddForm(*w.menuprincipal);
  w.menuprincipal->FormCreate();

  w.Cadastro01 = std::make_unique<TCadastro01>(app, w.session);
  app.AddForm(*w.Cadastro01);
  w.Cadastro01->FormCreate();

  w.cadastro_fornecedor = std::make_unique<Tcadastro_fornecedor>(app, w.session);
  app.AddForm(*w.cadastro_fornecedor);

  w.FormPergunta = std::make_unique<TFormPergunta>(app);
  app.AddForm(*w.FormPergunta);

  w.FormMensagem = std::make_unique<TFormMensagem>(app);
  app.AddForm(*w.FormMensagem);

  // Beside the proposal window, the price sheet over the same rows.
  w.PlanilhaPrecos = std::make_unique<TPlanilhaPrecos>(app, w.session);
  app.AddForm(*w.PlanilhaPrecos);

  // The road from the main window through the supplier and proposal windows and back.
  Tmenuprincipal& menu = *w.menuprincipal;
  TCadastro01& proposal = *w.Cadastro01;
  Tcadastro_fornecedor& supplier = *w.cadastro_fornecedor;
  TFormMensagem& message = *w.FormMensagem;
  menu.showSupplierWindow = [&supplier] { supplier.ShowModal(); };
  menu.showProposalWindow = [&proposal] { proposal.ShowModal(); };
  proposal.whenClosed = [&menu] { menu.ShowExportButton(); };
  TPlanilhaPrecos& sheet = *w.PlanilhaPrecos;
  proposal.showPriceSheet = [&sheet, &proposal] { sheet.ShowOn(proposal.IBProposta.RecNo()); };
  // The price history: the last prices and the previous ones in the sheet, its own window.
  sheet.keptData = [&w](std::string& why) {
    if (w.database == nullptr) why = kKeptDataUnavailable;
    return w.database.get();
  };
  menu.showHistoryWindow = OpensKeptData(app, w, HistoryWindow);
  menu.askProposalData = [&app, &w](ProposalConditions& c) {
    return ProposalDataWindow(app, w).Ask(c);
  };
  // The supplier window reads the main window's number box and speaks through the message window.
  supplier.numpregText = [&menu] { return menu.NumeroPregaoEdit.Text(); };
  supplier.showMessageWindow = [&message](const std::string& text) {
    ShowMessageWindow(message, text);
  };
  // Each export's rows kept in the price history: written while its notice is shown, a failure said
  // after it.
  menu.OnReturnFilesWritten = [&w] { w.historyRecording.Start(w.database.get(), w.session); };
  menu.OnExported = [&app, &w] {
    const std::string failure = w.historyRecording.Finish();
    if (!failure.empty()) app.MessageBox(failure);
  };
  // The company's data: kept in the database, typed into the supplier's boxes on request.
  menu.showCompanyWindow = OpensKeptData(app, w, CompanyWindow);
  menu.showSessionWindow = OpensKeptData(app, w, SessionWindow);
  menu.showDocumentsWindow = OpensKeptData(app, w, DocumentsWindow);
  supplier.companyProfile = [&w](std::string& why) -> std::optional<CompanyProfile> {
    if (w.database == nullptr) {
      why = kKeptDataUnavailable;
      return std::nullopt;
    }
    std::optional<CompanyProfile> profile = ReadCompanyProfile(*w.database);
    if (!profile) {
      why = "Nenhum dado da empresa guardado: preencha-os em Minha Empresa, na janela principal.";
    }
    return profile;
  };
}

TFormMinhaEmpresa& CompanyWindow(Application& app, Windows& w) {
  if (w.FormMinhaEmpresa == nullptr) {
    w.FormMinhaEmpresa = std::make_unique<TFormMinhaEmpresa>(app);
    app.AddForm(*w.FormMinhaEmpresa);
    Tmenuprincipal& menu = *w.menuprincipal;
    Session& session = w.session;
    w.FormMinhaEmpresa->registeredSupplier = [&menu, &session] {
      return RegisteredSupplier(session.IBFornecedor, menu.NumeroPregaoEdit.Text());
    };
    w.FormMinhaEmpresa->database = [&w] { return w.database.get(); };
  }
  return *w.FormMinhaEmpresa;
}

namespace {

// A question in lines that the question window holds (its text is not wrapped): at blanks, up to
// 45 characters a line.
std::string QuestionLines(std::string_view text) {
  const PlainMeasure characters;
  const double width = 45 * StyleOf(TextStyle::Body).points / 2;
  std::string out;
  for (const std::string& line : WrapText(text, width, TextStyle::Body, characters)) {
    if (!out.empty()) out += '\r';
    out += line;
  }
  return out;
}

// A question put in the question window: true when it was answered "Sim". Wrapped, its text is
// broken into the lines the window holds (QuestionLines); else its lines are the text's own.
std::function<bool(const std::string&)> QuestionOf(TFormPergunta& question, bool wrapped) {
  return [&question, wrapped](const std::string& text) {
    question.Frase.caption = wrapped ? QuestionLines(text) : text;
    question.Resposta.caption.clear();
    question.ShowModal();
    return question.Resposta.caption == "S";
  };
}

}  // namespace

TFormHistorico& HistoryWindow(Application& app, Windows& w) {
  if (w.FormHistorico == nullptr) {
    w.FormHistorico = std::make_unique<TFormHistorico>(app);
    app.AddForm(*w.FormHistorico);
    TFormHistorico& history = *w.FormHistorico;
    history.database = [&w] { return w.database.get(); };
    history.ask = QuestionOf(*w.FormPergunta, false);
    history.restoreCopy = [&w](const std::string& copy) { return RestoreKeptData(w, copy); };
  }
  return *w.FormHistorico;
}

TFormSessaoPregao& SessionWindow(Application& app, Windows& w) {
  if (w.FormSessaoPregao == nullptr) {
    w.FormSessaoPregao = std::make_unique<TFormSessaoPregao>(app, w.session);
    app.AddForm(*w.FormSessaoPregao);
    Tmenuprincipal& menu = *w.menuprincipal;
    w.FormSessaoPregao->pregaoNumber = [&menu] { return menu.NumeroPregaoEdit.Text(); };
    w.FormSessaoPregao->ask = QuestionOf(*w.FormPergunta, true);
  }
  w.FormSessaoPregao->database = w.database.get();
  return *w.FormSessaoPregao;
}

TFormDocumentos& DocumentsWindow(Application& app, Windows& w) {
  if (w.FormDocumentos == nullptr) {
    w.FormDocumentos = std::make_unique<TFormDocumentos>(app);
    app.AddForm(*w.FormDocumentos);
    w.FormModeloDocumento = std::make_unique<TFormModeloDocumento>(app);
    app.AddForm(*w.FormModeloDocumento);
    Session& session = w.session;
    TFormModeloDocumento& editor = *w.FormModeloDocumento;
    w.FormDocumentos->currentPregao = [&session] { return CurrentPregaoOnPaper(session.IBpregao); };
    w.FormDocumentos->registeredSupplier = [&session] {
      return RegisteredSupplier(session.IBFornecedor,
                                CurrentPregaoOnPaper(session.IBpregao).number);
    };
    w.FormDocumentos->editModel = [&editor](const DeclarationModel& model) {
      return editor.Edit(model);
    };
  }
  w.FormDocumentos->database = w.database.get();
  w.FormModeloDocumento->database = w.database.get();
  return *w.FormDocumentos;
}

PregaoOnPaper CurrentPregaoOnPaper(const Table& IBpregao) {
  PregaoOnPaper p;
  if (!IBpregao.Active() || IBpregao.RowCount() == 0) return p;
  const std::size_t row = IBpregao.RecNo();
  const auto text = [&IBpregao, row](const char* field) {
    return std::string(BlankTrimmed(IBpregao.StringAt(row, IBpregao.FieldIndex(field))));
  };
  p.number = text(PregaoField::NUM_PREGAO);
  p.municipality = text(PregaoField::PREFEITURA);
  p.municipalityCnpj = text(PregaoField::CNPJ_PREF);
  const int date = IBpregao.FieldIndex(PregaoField::DATA);
  if (!IBpregao.IsNullAt(row, date)) p.date = IBpregao.DateAt(row, date);
  return p;
}

std::optional<CompanyProfile> RegisteredSupplier(Table& suppliers,
                                                 const std::string& pregaoNumber) {
  if (!suppliers.Active()) return std::nullopt;
  const std::string number(BlankTrimmed(pregaoNumber));
  const int field = suppliers.FieldIndex(FornecedorField::Num_pregao);
  for (std::size_t row = suppliers.RowCount(); row-- > 0;) {
    if (std::string(BlankTrimmed(suppliers.TextAt(row, field))) != number) continue;
    const auto text = [&suppliers, row](const char* name) {
      return std::string(BlankTrimmed(suppliers.TextAt(row, suppliers.FieldIndex(name))));
    };
    CompanyProfile p;
    p.razaoSocial = text(FornecedorField::RAZAO);
    p.personType = text(FornecedorField::Pessoa) == "F" ? 'F' : 'J';
    p.document = text(p.personType == 'F' ? FornecedorField::CPF : FornecedorField::CNPJ);
    p.microempresa = text(FornecedorField::Empresa) == "SIM";
    SessionRepresentative r;
    r.name = text(FornecedorField::REPRESENTANTE);
    r.cpf = text(FornecedorField::CPF_RPR);
    r.rg = text(FornecedorField::RG);
    r.usual = true;
    if (!r.name.empty()) p.representatives.push_back(r);
    return p;
  }
  return std::nullopt;
}

std::string KeptDataText(const StoreOpening& o) {
  const std::string file = Utf8ShownIn1252(o.fileName);
  const std::string off =
      "\rOs dados da empresa n\xE3o ser\xE3o guardados nesta sess\xE3o; o resto do programa "
      "funciona normalmente.";
  switch (o.condition) {
    case StoreCondition::Opened:
      return {};
    case StoreCondition::NoFolder:
      return "O sistema n\xE3o indica uma pasta para os dados do usu\xE1rio." + off;
    case StoreCondition::NotOwn:
      return "O banco de dados " + file +
             " (ou a sua pasta) n\xE3o pertence s\xF3 a este usu\xE1rio e n\xE3o foi usado." + off;
    case StoreCondition::Locked:
      return "O banco de dados " + file + " est\xE1 em uso por outro programa." + off;
    case StoreCondition::Failed:
      return "N\xE3o foi poss\xEDvel abrir o banco de dados " + file +
             (o.error != 0 ? " (" + InOutError::MessageFor(o.error) + ")." : std::string(".")) +
             off;
    default:
      break;
  }
  std::string text = "O banco de dados " + file;
  text += o.condition == StoreCondition::Newer     ? " \xE9 de uma vers\xE3o mais nova do programa"
          : o.condition == StoreCondition::NotOurs ? " n\xE3o \xE9 deste programa"
                                                   : " est\xE1 danificado";
  text += " e n\xE3o foi usado.";
  if (!o.setAsideAs.empty())
    text += "\rEle foi guardado como " + Utf8ShownIn1252(o.setAsideAs) + ".";
  text += o.database != nullptr ? "\rUm banco de dados novo, vazio, foi criado em seu lugar." : off;
  return text;
}

void OpenKeptData(Application& app, Windows& w, const std::string& folder) {
  w.dataFolder = folder;
  StoreOpening opening = Database::Open(folder);
  const std::string text = KeptDataText(opening);
  w.database = std::move(opening.database);
  if (!text.empty()) app.MessageBox(text);
}

std::string RestoreKeptData(Windows& w, const std::string& copy) {
  std::string refusal;
  StoreOpening opening = RestoreCopy(w.database, w.dataFolder, copy, refusal);
  if (!refusal.empty()) return refusal;  // the database in use stays
  const std::string text = KeptDataText(opening);
  w.database = std::move(opening.database);
  if (!text.empty()) return text;
  std::string done =
      "C\xF3pia restaurada: os dados da empresa e o hist\xF3rico de pre\xE7os s\xE3o os da "
      "c\xF3pia.";
  if (!opening.setAsideAs.empty()) {
    done += "\rO banco de dados anterior foi guardado como " + Utf8ShownIn1252(opening.setAsideAs) +
            ".";
  }
  return done;
}

TFormDadosProposta& ProposalDataWindow(Application& app, Windows& w) {
  if (w.FormDadosProposta == nullptr) {
    w.FormDadosProposta = std::make_unique<TFormDadosProposta>(app);
    app.AddForm(*w.FormDadosProposta);
  }
  return *w.FormDadosProposta;
}

}  // namespace pregao
