#pragma once

// The window "Documentos do Pregão": the carta de credenciamento and the declarations of the
// envelope, filled from the company's data and the pregão, written as one PDF; and the editor of
// their model texts.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/declarations.h"
#include "store/database.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/form_model.h"

namespace pregao {

// The editor of one document's model: its text in a box of many lines, beside it the fields it may
// use, a double click (or Enter) on one inserting it where the caret stands. "&Salvar" keeps the
// text (refused, naming it, when it uses a field that does not exist; the program's own text is
// not kept, the document simply goes on printing it), "&Restaurar Modelo" puts the program's text
// back and forgets the edited one, "&Fechar" or Esc closes without keeping what was typed.
class TFormModeloDocumento : public Form {
 public:
  explicit TFormModeloDocumento(Application& app);

  Label& LabelTexto;
  Memo& EdTexto;
  Label& LabelCampos;
  Memo& LbCampos;
  Button& SalvarBtn;
  Button& RestaurarBtn;
  Button& FechaBtn;

  // Where the edited texts are kept; null when there is none this run.
  Database* database = nullptr;

  // Shows the window modally over the document's text (the kept one, else the program's).
  // Answers whether a text was kept or forgotten.
  bool Edit(const DeclarationModel& model);

  void FormKeyPress(char& key);
  void SalvarBtnClick();
  void RestaurarBtnClick();
  void FechaBtnClick() { Close(); }
  // The field of the list's chosen line inserted into the text where its caret stands.
  void LbCamposDblClick();

 private:
  const DeclarationModel* model_ = nullptr;
  bool changed_ = false;
};

// The documents of the envelope for the current pregão: each with a check box (the ME/EPP
// declaration offered only to a microempresa or EPP) and its "Editar Modelo", the representative
// for the session, place and date (the place kept as the proposal's window keeps it), and the
// fields each chosen document leaves blank, listed as they change. "&Gerar PDF" asks where to save
// "Documentos_<número>_<empresa>.pdf" and writes each chosen document starting on a page of its
// own.
class TFormDocumentos : public Form {
 public:
  static constexpr std::size_t kDocuments = 7;

  explicit TFormDocumentos(Application& app);

  Label& LabelDocumentos;
  std::array<CheckBox*, kDocuments> Documentos{};
  std::array<Button*, kDocuments> EditarBtns{};
  Label& LabelRepresentante;
  ComboBox& CbRepresentante;
  Label& LabelLocal;
  EditBox& EdLocal;
  Label& LabelData;
  EditBox& EdData;
  Label& LabelFaltando;
  Memo& MemoFaltando;
  Button& GerarBtn;
  Button& FechaBtn;
  FileDialog SaveDialogPdf;

  // Where the company's data and the edited models are kept; null when there is none this run.
  Database* database = nullptr;
  // The supplier registered for the current pregão, as a profile; nullopt when there is none.
  std::function<std::optional<CompanyProfile>()> registeredSupplier;
  // The current pregão as the paper names it.
  std::function<PregaoOnPaper()> currentPregao;
  // The editor of a model, bound at start-up.
  std::function<bool(const DeclarationModel&)> editModel;

  // Shows the window modally, read afresh: the company's data (kept in Minha Empresa, else the
  // supplier registered for the pregão), the models, the pregão.
  void Open();

  void FormKeyPress(char& key);
  void GerarBtnClick();
  void FechaBtnClick() { Close(); }
  void EditarBtnClick(std::size_t document);

  // What the documents are filled from, as the boxes stand (the date as typed; none when blank or
  // not a date).
  DeclarationData Data() const;
  // The documents ticked and offered, with the texts kept for them.
  std::vector<ChosenDeclaration> Chosen() const;
  // Lists the fields left blank in the chosen documents.
  void ShowMissing();

 private:
  CompanyProfile company_;
  std::map<std::string, std::string> models_;
};

// The company's data the documents are filled from: the profile kept in Minha Empresa, its
// representatives taken from the registered supplier when it has none; without a profile, the
// registered supplier's data.
std::optional<CompanyProfile> DocumentsCompany(const std::optional<CompanyProfile>& kept,
                                               const std::optional<CompanyProfile>& supplier);

}  // namespace pregao
