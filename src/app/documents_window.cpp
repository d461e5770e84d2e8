// The window "Documentos do Pregão" and the editor of a document's model: their controls as
// declared, the company's data they are filled from, the fields left blank and the PDF.
#include "app/documents_window.h"

#include "app/program_dialog.h"
#include "app/proposal_pdf.h"
#include "common/trim.h"
#include "exchange/file_names.h"
#include "regional/regional.h"
#include "regional/run_time_errors.h"
#include "store/company_profile.h"
#include "store/document_models.h"
#include "toolkit/work_feedback.h"

namespace pregao {

namespace {

// The place is the one the proposal's window keeps: typed once for both papers.
constexpr const char* kPlaceKey = "proposta/local";

// Gives back a string of its own, so the result does not depend on the text passed in staying
// alive.
std::string Trimmed(const std::string& text) {
  return std::string(BlankTrimmed(text));
}

// The key in the user's settings of whether a document is ticked.
std::string TickedKey(const DeclarationModel& model) {
  // Open reads a tick under this key and GerarBtnClick writes it, so both must build it here;
  // another prefix would leave the ticks already stored unread.
  return "documentos/" + std::string(model.key);
}

// The height is fixed at 27, and TFormDocumentos adds that same 27 when it works out its own
// height.
void DeclareButton(Button& b, int left, int top, int width, const char* caption, const char* hint) {
  b.SetBounds(left, top, width, 27);
  b.caption = caption;
  b.hint = hint;
  b.showHint = true;
  b.cursor = Cursor::Hand;
}

// The last argument is the control the label belongs to, tied to it through focusControl.
void DeclareLabel(Label& label, int left, int top, const char* caption, Control* names) {
  label.caption = caption;
  label.SetBounds(left, top, 0, 0);
  label.focusControl = names;
}

}  // namespace

// --- the editor of a model -----------------------------------------------------------------

TFormModeloDocumento::TFormModeloDocumento(Application& app)
    : Form(app, "TFormModeloDocumento"),
      LabelTexto(Add<Label>("LabelTexto")),
      EdTexto(Add<Memo>("EdTexto")),
      LabelCampos(Add<Label>("LabelCampos")),
      LbCampos(Add<Memo>("LbCampos")),
      SalvarBtn(Add<Button>("SalvarBtn")),
      RestaurarBtn(Add<Button>("RestaurarBtn")),
      FechaBtn(Add<Button>("FechaBtn")) {
  DeclareProgramDialog(*this, "Modelo do Documento", 720);
  clientHeight = 470;

  DeclareLabel(LabelTexto, 12, 10,
               "Texto (**negrito**; uma linha em branco separa os par\xE1grafos):", &EdTexto);
  EdTexto.SetBounds(12, 28, 480, 390);
  EdTexto.tabOrder = 0;
  DeclareLabel(LabelCampos, 504, 10, "Campos (duplo clique insere):", &LbCampos);
  // The text box ends at 12 + 480 = 492, so the list starts 12 further on; it ends at 504 + 204 =
  // 708, 12 short of the 720 declared above.
  LbCampos.SetBounds(504, 28, 204, 390);
  // A read-only memo serves as the list: the line its caret stands on is the choice, which
  // LbCamposDblClick reads.
  LbCampos.readOnly = true;
  LbCampos.tabOrder = 1;
  LbCampos.hint = "Duplo clique ou Enter insere o campo no texto, onde est\xE1 o cursor";
  LbCampos.showHint = true;
  std::string fields;
  for (const ModelField& field : ModelFields()) {
    // The break goes before every field but the first, so the list has one field per line and no
    // blank line at its end. Each line holds the braces too, being the very text that is inserted.
    if (!fields.empty()) fields += '\n';
    fields += "{" + std::string(field.name) + "}";
  }
  LbCampos.SetText(fields);

  DeclareButton(SalvarBtn, 12, 430, 100, "&Salvar", "Guarda o texto do documento");
  DeclareButton(RestaurarBtn, 120, 430, 140, "&Restaurar Modelo",
                "Volta ao texto do programa e esquece o texto editado");
  DeclareButton(FechaBtn, 268, 430, 100, "&Fechar", "Fecha sem guardar");
  SalvarBtn.tabOrder = 2;
  RestaurarBtn.tabOrder = 3;
  FechaBtn.tabOrder = 4;

  OnShow = [this] { EdTexto.SetFocus(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  SalvarBtn.OnClick = [this] { SalvarBtnClick(); };
  RestaurarBtn.OnClick = [this] { RestaurarBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  LbCampos.OnDblClick = [this] { LbCamposDblClick(); };
}

// The model is held by pointer while the window shows, since the buttons need its key and text, so
// it must outlive the modal showing.
bool TFormModeloDocumento::Edit(const DeclarationModel& model) {
  model_ = &model;
  changed_ = false;
  caption = "Modelo: " + std::string(model.name);
  std::optional<std::string> kept;
  // Without a database, or without a text kept under this key, the box starts from the program's
  // text.
  if (database != nullptr) kept = ReadDocumentModel(*database, model.key);
  EdTexto.SetText(kept ? *kept : std::string(model.text));
  ShowModal();
  // Set by SalvarBtnClick and RestaurarBtnClick; just closing leaves it false, and the caller then
  // has nothing to read again.
  return changed_;
}

void TFormModeloDocumento::FormKeyPress(char& key) {
  // Must come before the common handling below, which would take Enter as a Tab and leave the list
  // without inserting. The key is zeroed so that it counts as used.
  if (key == 13 && ActiveControl() == &LbCampos) {
    key = 0;
    LbCamposDblClick();
    return;
  }
  EscClosesEnterActsAsTab(key);
}

void TFormModeloDocumento::LbCamposDblClick() {
  const std::string field = Trimmed(LbCampos.CaretLine());
  // A blank line names no field: nothing is inserted and the focus stays in the list.
  if (field.empty()) return;
  EdTexto.InsertAtCaret(field);
  EdTexto.SetFocus();
}

void TFormModeloDocumento::SalvarBtnClick() {
  if (model_ == nullptr) return;
  // Both refusals, an unknown field and a missing database, return before Close, so the window
  // stays open with what was typed.
  if (const std::optional<std::string> unknown = UnknownField(EdTexto.Text())) {
    App().MessageBox(UnknownFieldMessage(*unknown));
    EdTexto.SetFocus();
    return;
  }
  if (database == nullptr) {
    App().MessageBox(
        "O texto n\xE3o pode ser guardado: o banco de dados n\xE3o est\xE1 dispon\xEDvel nesta "
        "sess\xE3o.");
    return;
  }
  // Only an edited text is kept: the program's own is the document's without one.
  if (EdTexto.Text() == model_->text) {
    // Deleting matters when an edited text was kept earlier and the box now holds the program's
    // text again: the old one would otherwise go on being printed. The comparison is exact, so a
    // single extra space counts as an edited text.
    DeleteDocumentModel(*database, model_->key);
  } else {
    StoreDocumentModel(*database, model_->key, EdTexto.Text());
  }
  // Reached only once the database call has returned; if that throws, the window is not closed.
  changed_ = true;
  Close();
}

void TFormModeloDocumento::RestaurarBtnClick() {
  if (model_ == nullptr) return;
  EdTexto.SetText(std::string(model_->text));
  // The kept text is forgotten at once, without waiting for SalvarBtnClick, so closing afterwards
  // does not bring it back. The window stays open for further editing.
  if (database != nullptr) DeleteDocumentModel(*database, model_->key);
  changed_ = true;
  EdTexto.SetFocus();
}

// --- the documents of the pregão -------------------------------------------------------------

std::optional<CompanyProfile> DocumentsCompany(const std::optional<CompanyProfile>& kept,
                                               const std::optional<CompanyProfile>& supplier) {
  // The kept profile is taken whole, not merged box by box: a blank telephone in it stays blank
  // even if the supplier has one. Only an empty list of representatives is filled from the
  // supplier.
  if (!kept) return supplier;
  CompanyProfile company = *kept;
  if (company.representatives.empty() && supplier) {
    company.representatives = supplier->representatives;
  }
  return company;
}

TFormDocumentos::TFormDocumentos(Application& app)
    : Form(app, "TFormDocumentos"),
      LabelDocumentos(Add<Label>("LabelDocumentos")),
      LabelRepresentante(Add<Label>("LabelRepresentante")),
      CbRepresentante(Add<ComboBox>("CbRepresentante")),
      LabelLocal(Add<Label>("LabelLocal")),
      EdLocal(Add<EditBox>("EdLocal")),
      LabelData(Add<Label>("LabelData")),
      EdData(Add<EditBox>("EdData")),
      LabelFaltando(Add<Label>("LabelFaltando")),
      MemoFaltando(Add<Memo>("MemoFaltando")),
      GerarBtn(Add<Button>("GerarBtn")),
      FechaBtn(Add<Button>("FechaBtn")) {
  DeclareProgramDialog(*this, "Documentos do Preg\xE3o", 560);

  LabelDocumentos.caption = "Documentos a imprimir:";
  LabelDocumentos.SetBounds(12, 10, 0, 0);
  // Running tab order: each row takes two numbers, the first row 0 and 1, the second 2 and 3, and
  // the controls below the rows go on from there.
  int order = 0;
  const auto models = DeclarationModels();
  // The index ties box, button and model together here and in the other loops, so it is bounded by
  // both the fixed arrays and the list of models.
  for (std::size_t i = 0; i < kDocuments && i < models.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const int rowTop = 30 + static_cast<int>(i) * 28;
    CheckBox& box = Add<CheckBox>("CkDocumento" + n);
    box.SetBounds(12, rowTop + 5, 404, 17);
    box.caption = std::string(models[i].name);
    box.tabOrder = order++;
    box.OnClick = [this] { ShowMissing(); };
    Button& edit = Add<Button>("EditarBtn" + n);
    DeclareButton(edit, 430, rowTop, 118, "Editar Modelo", "Edita o texto deste documento");
    edit.accessibleName = "Editar Modelo: " + std::string(models[i].name);
    edit.tabOrder = order++;
    // The index is captured by value because the handler runs long after the loop has ended.
    edit.OnClick = [this, i] { EditarBtnClick(i); };
    Documentos[i] = &box;
    EditarBtns[i] = &edit;
  }
  // Everything under the rows is placed from here: 30 + 7 * 28 + 6 = 232. The buttons then stand
  // at 232 + 216 = 448 and the window is 448 + 27 + 12 = 487 high, so another document moves it
  // all by 28.
  const int below = 30 + static_cast<int>(kDocuments) * 28 + 6;
  DeclareLabel(LabelRepresentante, 12, below + 4, "Representante na sess\xE3o:", &CbRepresentante);
  CbRepresentante.SetBounds(170, below, 250, 21);
  CbRepresentante.upperCase = true;
  CbRepresentante.tabOrder = order++;
  DeclareLabel(LabelLocal, 12, below + 34, "Local (cidade/UF):", &EdLocal);
  EdLocal.SetBounds(170, below + 30, 250, 21);
  EdLocal.maxLength = 60;
  EdLocal.tabOrder = order++;
  DeclareLabel(LabelData, 12, below + 64, "Data:", &EdData);
  EdData.SetBounds(170, below + 60, 90, 21);
  EdData.maxLength = 10;
  EdData.tabOrder = order++;
  DeclareLabel(LabelFaltando, 12, below + 92,
               "Campos sem valor (impressos em branco para preencher \xE0 m\xE3o; complete-os em "
               "Minha Empresa):",
               &MemoFaltando);
  MemoFaltando.SetBounds(12, below + 110, 536, 96);
  MemoFaltando.readOnly = true;
  MemoFaltando.tabOrder = order++;
  const int buttons = below + 216;
  DeclareButton(GerarBtn, 170, buttons, 100, "&Gerar PDF", "Gera os documentos marcados em PDF");
  GerarBtn.tabOrder = order++;
  DeclareButton(FechaBtn, 280, buttons, 100, "&Fechar", "Fecha a janela");
  FechaBtn.isCancel = true;
  FechaBtn.tabOrder = order++;
  clientHeight = buttons + 27 + 12;

  SaveDialogPdf = PdfSaveDialog("Salvar os Documentos");

  OnShow = [this] { Documentos[0]->SetFocus(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  CbRepresentante.OnChange = [this] { ShowMissing(); };
  EdLocal.OnChange = [this] { ShowMissing(); };
  EdData.OnChange = [this] { ShowMissing(); };
  GerarBtn.OnClick = [this] { GerarBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
}

void TFormDocumentos::FormKeyPress(char& key) {
  EscClosesEnterActsAsTab(key);
}

// The order matters: the company is settled first, because the representatives and the documents
// offered depend on it, and the missing fields are listed last, from the filled boxes.
void TFormDocumentos::Open() {
  std::optional<CompanyProfile> kept;
  if (database != nullptr) {
    kept = ReadCompanyProfile(*database);
    models_ = ReadDocumentModels(*database);
  } else {
    // Drops the texts of an earlier showing, which would otherwise still be used by Chosen.
    models_.clear();
  }
  const std::optional<CompanyProfile> company =
      DocumentsCompany(kept, registeredSupplier ? registeredSupplier() : std::nullopt);
  company_ = company ? *company : CompanyProfile{};

  CbRepresentante.items.clear();
  for (const SessionRepresentative& r : company_.representatives) {
    CbRepresentante.items.push_back(r.name);
  }
  const SessionRepresentative* usual = company_.Usual();
  CbRepresentante.SetText(usual != nullptr ? usual->name : std::string());

  Desktop& desktop = App().GetDesktop();
  const auto models = DeclarationModels();
  for (std::size_t i = 0; i < kDocuments && i < models.size(); ++i) {
    CheckBox& box = *Documentos[i];
    const bool offered = OfferedTo(models[i], company_);
    box.enabled = offered;
    box.hint = offered ? std::string()
                       : "Somente para microempresa ou empresa de pequeno porte (Minha Empresa)";
    box.showHint = !offered;
    // A document never stored counts as ticked, since an absent setting differs from "0". One not
    // offered is unticked whatever its setting says.
    box.checked =
        offered && desktop.ReadSetting(TickedKey(models[i])) != std::optional<std::string>("0");
  }
  const std::optional<std::string> place = desktop.ReadSetting(kPlaceKey);
  EdLocal.SetText(place ? *place : std::string());
  EdData.SetText(DateToText(Today()));
  ShowMissing();
  ShowModal();
}

DeclarationData TFormDocumentos::Data() const {
  DeclarationData data;
  data.company = company_;
  const std::string name = Trimmed(CbRepresentante.Text());
  data.representative.name = name;
  for (const SessionRepresentative& r : company_.representatives) {
    // A name from the list brings the whole representative with it; one typed by hand goes in
    // alone, the other data left as they start. The match is exact after trimming, and of two
    // equal names the later one wins.
    if (Trimmed(r.name) == name) data.representative = r;
  }
  if (currentPregao) data.pregao = currentPregao();
  data.place = Trimmed(EdLocal.Text());
  Date date{};
  // A blank or invalid date is left out without a word, so that ShowMissing can run while it is
  // still being typed; GerarBtnClick does the strict check.
  if (TryTextToDate(Trimmed(EdData.Text()), date)) data.date = date;
  return data;
}

std::vector<ChosenDeclaration> TFormDocumentos::Chosen() const {
  std::vector<ChosenDeclaration> chosen;
  const auto models = DeclarationModels();
  for (std::size_t i = 0; i < kDocuments && i < models.size(); ++i) {
    if (!Documentos[i]->checked || !OfferedTo(models[i], company_)) continue;
    const auto kept = models_.find(std::string(models[i].key));
    // An empty string stands for no kept text.
    chosen.push_back({&models[i], kept != models_.end() ? kept->second : std::string()});
  }
  return chosen;
}

void TFormDocumentos::ShowMissing() {
  std::string text;
  for (const MissingFields& m : MissingInDeclarations(Chosen(), Data())) {
    if (!text.empty()) text += '\n';
    text += m.document + ": ";
    for (std::size_t i = 0; i < m.fields.size(); ++i) {
      // A document lacking two fields gives a line such as "Name: {a}, {b}".
      text += (i > 0 ? ", {" : "{") + m.fields[i] + "}";
    }
  }
  MemoFaltando.SetText(text);
}

void TFormDocumentos::EditarBtnClick(std::size_t document) {
  const auto models = DeclarationModels();
  if (document >= models.size() || !editModel) return;
  if (editModel(models[document]) && database != nullptr) {
    // Read again because the editor changes the database, not this window's copy, from which both
    // the list and the PDF take their texts.
    models_ = ReadDocumentModels(*database);
    ShowMissing();
  }
}

void TFormDocumentos::GerarBtnClick() {
  const std::string dateText = Trimmed(EdData.Text());
  if (!dateText.empty()) {
    try {
      TextToDate(dateText);
    } catch (const ConvertError&) {
      // The focus goes to the faulty box first, then the error goes on to the caller and nothing
      // is stored or generated. A blank date passes.
      EdData.SetFocus();
      throw;
    }
  }
  const std::vector<ChosenDeclaration> chosen = Chosen();
  if (chosen.empty()) {
    App().MessageBox("Marque ao menos um documento para gerar.");
    return;
  }
  Desktop& desktop = App().GetDesktop();
  const auto models = DeclarationModels();
  for (std::size_t i = 0; i < kDocuments && i < models.size(); ++i) {
    // A disabled box is unticked only because its document is not offered; storing that would
    // overwrite the user's own choice from when it was.
    if (Documentos[i]->enabled) {
      desktop.WriteSetting(TickedKey(models[i]), Documentos[i]->checked ? "1" : "0");
    }
  }
  // Ticks and place are stored before the save dialog, so they are kept even if no file is saved.
  desktop.WriteSetting(kPlaceKey, Trimmed(EdLocal.Text()));

  const DeclarationData data = Data();
  DocumentPrinter& printer = App().Printer();
  Document document;
  {
    // The inner block ends the wait cursor before the save dialog opens.
    WaitCursor wait(desktop);
    document = BuildDeclarationsDocument(chosen, data, printer.DocumentMeasure());
  }
  SaveDocumentPdf(desktop, SaveDialogPdf, printer, document,
                  ProposedDocumentsName(data.pregao.number, data.company.razaoSocial));
}

}  // namespace pregao
