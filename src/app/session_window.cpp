// The window "Sessão do Pregão": its sheet of items, its controls as declared, and its buttons.
#include "app/session_window.h"

#include <cctype>

#include "app/proposal_data_window.h"
#include "app/proposal_pdf.h"
#include "common/trim.h"
#include "document/readjusted_proposal.h"
#include "exchange/file_names.h"
#include "regional/run_time_errors.h"
#include "store/company_profile.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

const Font kFont{"MS Sans Serif", 11, false, colors::Black};

// The keys of the session's settings in the user's settings file.
constexpr const char* kMarginKey = "sessao/margem";
// Read back by KeptSessionSettings and written when the matching box is left.
constexpr const char* kMinutesKey = "sessao/minutos";
// Holds "1" or "0"; Open reads it and CkTruncarClick writes it.
constexpr const char* kTruncateKey = "sessao/truncar";

// The keys a number cell takes. There is no minus sign, but a pasted value goes round this list,
// so TypedMoney tests for negatives as well.
constexpr const char* kMoneyKeys = "0123456789,.";

// A value typed into a money cell: none for an empty text; a number of the Brazilian form not
// below 0, else the conversion's error.
std::optional<Decimal> TypedMoney(std::string_view text) {
  const std::string_view t = BlankTrimmed(text);
  // An emptied cell means "no value", which clears the floor, the best offer or the final price; a
  // typed 0 is a value.
  if (t.empty()) return std::nullopt;
  const std::optional<Decimal> value = ReadBrazilianDecimal(t);
  // The throw comes before StoreCell reaches the book, so a bad number leaves both the item and
  // the database as they were.
  if (!value || value->IsNegative()) {
    throw ConvertError(QuotedMessage(t, "is not a valid floating point value"));
  }
  return value;
}

std::string MoneyCell(const std::optional<Decimal>& value) {
  // A missing value shows as an empty cell, to be told apart from 0,00.
  return value ? BrazilianNumber(*value, 2) : std::string();
}

// A result as typed: its text, or the beginning of exactly one ("a" arrematado, "p" perdido,
// "f" fracassado, "e" em disputa, "dec" declinado, "des" deserto), capitals or not.
std::optional<SessionResult> TypedResult(std::string_view text) {
  std::string typed;
  for (const char c : BlankTrimmed(text)) {
    // The cast is needed because letters beyond ASCII may be negative as char, which tolower does
    // not accept.
    typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (typed.empty()) return std::nullopt;
  std::optional<SessionResult> found;
  for (const SessionResult r : SessionResults()) {
    // Compares the result's text, cut to the typed length, with what was typed. Text longer than
    // the result cannot match, because substr then returns the whole shorter text.
    if (std::string_view(SessionResultText(r)).substr(0, typed.size()) != typed) continue;
    // A second match makes the beginning ambiguous: "de" fits both declinado and deserto, so
    // nothing is chosen.
    if (found) return std::nullopt;
    found = r;
  }
  return found;
}

// The margin typed: a number of the Brazilian form from 0 to 100.
std::optional<Decimal> MarginOf(std::string_view text) {
  // Used for the typed box and for the kept setting, so a value edited by hand in the settings
  // file meets the same limits.
  const std::optional<Decimal> value = ReadBrazilianDecimal(BlankTrimmed(text));
  if (!value || value->IsNegative() || *value > Decimal::Whole(100)) return std::nullopt;
  return value;
}

// The minutes typed: digits alone, up to 999.
std::optional<int> MinutesOf(std::string_view text) {
  const std::string_view t = BlankTrimmed(text);
  // Three digits at most also keep the sum below far from overflowing an int.
  if (t.empty() || t.size() > 3) return std::nullopt;
  int minutes = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    // "15" goes from 0 to 1, then 1 x 10 + 5 = 15.
    minutes = minutes * 10 + (c - '0');
  }
  return minutes;
}

std::string SettingText(const Decimal& value) {
  return BrazilianNumber(value, 0);
}

}  // namespace

// A setting that is missing or does not parse leaves the default of SessionSettings in place, 5
// percent or 5 minutes, without a message.
SessionSettings KeptSessionSettings(Desktop& desktop) {
  SessionSettings s;
  if (const auto kept = desktop.ReadSetting(kMarginKey)) {
    if (const auto margin = MarginOf(*kept)) s.marginPercent = *margin;
  }
  if (const auto kept = desktop.ReadSetting(kMinutesKey)) {
    if (const auto minutes = MinutesOf(*kept)) s.minutes = *minutes;
  }
  return s;
}

SessionSheet::SessionSheet(Application& app) : app_(app) {
  // Builds one column; the key filter goes to the editable number columns. In the list below, the
  // title of the second column is split into two literals because the hex escape would otherwise
  // take in the "d" that follows it.
  const auto column = [](const char* title, int width, bool editable, bool number) {
    SheetColumn c;
    c.title = title;
    c.width = width;
    c.editable = editable;
    c.number = number;
    if (editable && number) c.keys = kMoneyKeys;
    return c;
  };
  // The widths fit the window's sheet side by side, with the row numbers and a scroll bar.
  columns_ = {
      column("Item", 40, false, false),
      column("C\xF3"
             "digo",
             56, false, false),
      column("Descri\xE7\xE3o", 150, false, false),
      column("Qtd.", 44, false, true),
      column("Proposta", 64, false, true),
      column("Piso", 64, true, true),
      column("Melhor oferta", 80, true, true),
      column("Emp. maior", 66, true, false),
      column("\xDAltimo lance", 96, true, true),
      column("Dist\xE2ncia", 92, false, true),
      column("Resultado", 80, true, false),
      column("Pre\xE7o final", 68, true, true),
  };
  // The column constants index this list, so its order must stay in step with them and with the
  // switches in CellText and StoreCell. The flag cell takes one letter, S or N, in either case.
  columns_[kLarger].keys = "SNsn";
  columns_[kLarger].upperCase = true;
  columns_[kLarger].maxLength = 1;
  // Fills the drop-down from the list that TypedResult searches, so the choices offered and the
  // words understood stay the same.
  for (const SessionResult r : SessionResults()) {
    columns_[kResult].choices.emplace_back(SessionResultText(r));
  }
}

std::size_t SessionSheet::RowCount() const {
  // Without a book the sheet has no rows. CellText relies on this: it uses the book without
  // testing it, so it may be asked just for rows below this count.
  return book != nullptr ? book->Items().size() : 0;
}

std::string SessionSheet::CellText(std::size_t row, int column) const {
  const SessionItem& item = book->Items().at(row);
  const SessionItemBids& b = item.bids;
  switch (column) {
    case kItem:
      return item.key.item;
    case kCode:
      return item.key.code;
    case kDescription:
      return item.description;
    case kQuantity:
      return BrazilianNumber(item.quantity, 0);
    case kProposal:
      return MoneyCell(item.proposalPrice);
    case kFloor:
      return MoneyCell(b.floor);
    case kBest:
      return MoneyCell(b.bestOffer);
    case kLarger:
      // Shown as "N" also when no best offer has been typed yet, since the flag is kept apart from
      // the offer.
      return b.bestFromLarger ? "S" : "N";
    case kLance:
      if (b.lances.empty()) return {};
      // The newest lance with its time, such as "9,50 às 10:42".
      return BrazilianNumber(b.lances.back().price, 2) + " \xE0s " + ClockText(b.lances.back().at);
    case kDistance: {
      const std::optional<Distance> d = DistanceToBest(item);
      if (!d) return {};
      if (d->amount.IsZero()) return "0,00";
      const Decimal amount = d->amount.IsNegative() ? -d->amount : d->amount;
      // The sign says the side here, where DistanceText uses words: own 12,90 against best 12,50
      // shows "+0,40 (3,2%)". The percentage carries no sign, and it is left out when the best
      // offer is 0.
      std::string text = (d->amount.IsNegative() ? "-" : "+") + BrazilianNumber(amount, 2);
      if (d->percent) {
        const Decimal pct = d->percent->IsNegative() ? -*d->percent : *d->percent;
        text += " (" + BrazilianNumber(pct, 1) + "%)";
      }
      return text;
    }
    case kResult:
      return SessionResultText(b.result);
    case kFinal:
      return MoneyCell(b.finalPrice);
    default:
      return {};
  }
}

std::string SessionSheet::EditText(std::size_t row, int column) const {
  // A lance is always a new one, typed anew.
  if (column == kLance || column == kDistance) return {};
  return CellText(row, column);
}

// Returns false when the value was not taken: a lance refused or not confirmed, or a result not
// recognised. PlanilhaExit, FechaBtnClick and ReadequadaBtnClick stop when the sheet's edit cannot
// end. A bad number leaves by TypedMoney's exception instead.
bool SessionSheet::StoreCell(std::size_t row, int column, std::string_view text) {
  // With no book or no such row there is nothing to store, and the edit has no reason to be held
  // back.
  if (book == nullptr || row >= book->Items().size()) return true;
  switch (column) {
    case kFloor:
      book->SetFloor(row, TypedMoney(text));
      return true;
    case kBest:
      book->SetBestOffer(row, TypedMoney(text));
      return true;
    case kLarger: {
      const std::string_view t = BlankTrimmed(text);
      // Any other text, an empty cell included, clears the flag.
      book->SetFromLarger(row, t == "S" || t == "s");
      return true;
    }
    case kLance: {
      const std::optional<Decimal> lance = TypedMoney(text);
      if (!lance) return true;  // nothing typed: nothing recorded
      // Checked against the item as it is now, with the best offer and lances stored so far.
      const LanceCheck check = CheckLance(book->Items()[row], *lance);
      if (check.verdict == LanceVerdict::Refused) {
        app_.MessageBox(check.message);
        return false;
      }
      // With no ask handler set, a lance below the floor counts as not confirmed and is not
      // recorded.
      if (check.verdict == LanceVerdict::AskFirst && !(ask && ask(check.message))) return false;
      book->RecordLance(row, *lance);
      return true;
    }
    case kResult: {
      const std::optional<SessionResult> result = TypedResult(text);
      // Covers an empty cell and an ambiguous beginning as well as an unknown word, so a result
      // cannot be blanked; "e" puts the item back in dispute.
      if (!result) {
        app_.MessageBox("Resultado desconhecido: " + std::string(BlankTrimmed(text)) +
                        ". Digite em disputa, arrematado, perdido, declinado, fracassado ou "
                        "deserto (ou o come\xE7o de um), ou escolha da lista com Alt+Seta "
                        "abaixo.");
        return false;
      }
      // Setting arrematado may fill the final price too, so the item can enter the readjusted
      // proposal without a visit to that column.
      book->SetResult(row, *result);
      return true;
    }
    case kFinal:
      book->SetFinalPrice(row, TypedMoney(text));
      return true;
    default:
      return true;
  }
}

void SessionSheet::Paste(std::size_t row, int column, std::string_view text, bool spellable) {
  // One value pasted into a cell is typed into it; a lance pasted is checked as one typed.
  (void)spellable;
  // Text copied from a spreadsheet cell often ends in a line break; the loop below drops it, so
  // one copied value still counts as one.
  std::string value(text);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  // A tab or line break left inside means several cells, which are refused whole instead of being
  // spread over the sheet.
  if (value.find_first_of("\t\r\n") != std::string::npos || !columns_[column].editable) {
    app_.GetDesktop().Beep();
    return;
  }
  // Goes straight to StoreCell, past the column's key filter and without an edit open, so the
  // checks there are the ones that count. The result is not needed, as no edit has to be held
  // open.
  StoreCell(row, column, value);
}

// Follows the rhythm of a dispute: best offer, then own lance, then the best offer of the same
// item again. A result that closes the item leads to the next item's best offer. The row returned
// may be one past the last; no limit is applied here.
std::pair<std::size_t, int> SessionSheet::EnterTarget(std::size_t row, int column) const {
  switch (column) {
    case kBest:
    case kLarger:
      return {row, kLance};
    case kLance:
      return {row, kBest};
    case kResult:
      // Looks at the result as stored, so the value must have gone through StoreCell before the
      // target is asked for.
      if (book != nullptr && row < book->Items().size() &&
          book->Items()[row].bids.result != SessionResult::EmDisputa) {
        return {row + 1, kBest};
      }
      return {row, kBest};
    default:
      return {row + 1, column};
  }
}

// Lays out the controls and ties their events to the handlers. It needs no database and no book:
// Open brings both, and the handlers that use the book test for it first.
TFormSessaoPregao::TFormSessaoPregao(Application& app, Session& s)
    : Form(app, "TFormSessaoPregao"),
      session(s),
      Itens(app),
      Titulo(Add<Label>("Titulo")),
      Planilha(Add<Sheet>("Planilha")),
      Situacao(Add<Label>("Situacao")),
      Ajuda(Add<Label>("Ajuda")),
      LabelMargem(Add<Label>("LabelMargem")),
      EdMargem(Add<EditBox>("EdMargem")),
      LabelMinutos(Add<Label>("LabelMinutos")),
      EdMinutos(Add<EditBox>("EdMinutos")),
      CkTruncar(Add<CheckBox>("CkTruncar")),
      DeclineiBtn(Add<Button>("DeclineiBtn")),
      ReadequadaBtn(Add<Button>("ReadequadaBtn")),
      FechaBtn(Add<Button>("FechaBtn")) {
  caption = "Sess\xE3o do Preg\xE3o";
  border = BorderStyle::Dialog;
  frameWidth = 6;
  frameHeight = 25;
  position = FormPosition::ScreenCenter;
  clientWidth = 960;
  clientHeight = 560;
  alwaysOnTop = true;
  color = colors::BtnFace;
  font = kFont;

  Titulo.SetBounds(8, 8, 944, 16);
  Titulo.autoSize = false;
  Titulo.font = Font{"MS Sans Serif", 11, true, colors::Black};

  Planilha.SetBounds(8, 28, 944, 392);
  // The sheet keeps a pointer to the member Itens, so the form must stay at one address while the
  // sheet is in use.
  Planilha.data = &Itens;
  Planilha.titleFont = Font{"MS Sans Serif", 11, true, colors::Black};
  Planilha.accessibleName = "Itens da Sess\xE3o";
  Planilha.tabOrder = 0;

  Situacao.SetBounds(8, 426, 944, 30);
  Situacao.autoSize = false;
  Ajuda.caption =
      "Digite o valor e Enter: a melhor oferta anunciada, depois o seu lance (gravado com a "
      "hora). Alt+D declinei. Resultado: a, p, dec, des, f, e ou Alt+Seta abaixo. Esc desfaz a "
      "c\xE9lula.";
  Ajuda.SetBounds(8, 460, 944, 14);
  Ajuda.autoSize = false;

  LabelMargem.caption = "Margem ME/EPP (%):";
  LabelMargem.SetBounds(8, 489, 0, 0);
  LabelMargem.focusControl = &EdMargem;
  EdMargem.SetBounds(122, 486, 44, 21);
  // Room for "100,00", the highest margin MarginOf takes with two decimals.
  EdMargem.maxLength = 6;
  EdMargem.hint =
      "Empate ficto: ofertas de ME/EPP at\xE9 esta porcentagem acima da melhor oferta "
      "de empresa maior";
  EdMargem.showHint = true;
  EdMargem.tabOrder = 1;
  LabelMinutos.caption = "Minutos para cobrir:";
  LabelMinutos.SetBounds(180, 489, 0, 0);
  LabelMinutos.focusControl = &EdMinutos;
  EdMinutos.SetBounds(298, 486, 36, 21);
  // The same three digits that MinutesOf allows.
  EdMinutos.maxLength = 3;
  EdMinutos.hint = "Os minutos que o edital d\xE1 para a ME/EPP cobrir a oferta";
  EdMinutos.showHint = true;
  EdMinutos.tabOrder = 2;
  CkTruncar.SetBounds(352, 488, 260, 17);
  CkTruncar.caption = "&Truncar os totais da proposta readequada";
  CkTruncar.hint =
      "Quantidade x pre\xE7o cortado no centavo, como alguns editais pedem (sen\xE3o, "
      "arredondado)";
  CkTruncar.showHint = true;
  CkTruncar.tabOrder = 3;

  DeclineiBtn.Declare(8, 522, 120, 28, "&Declinei", PictureId::None, kFont);
  DeclineiBtn.hint = "Marca o item como declinado e passa ao pr\xF3ximo";
  DeclineiBtn.showHint = true;
  DeclineiBtn.tabOrder = 4;
  ReadequadaBtn.Declare(136, 522, 170, 28, "Proposta &Readequada", PictureId::None, kFont);
  ReadequadaBtn.hint = "Gera em PDF a proposta com os pre\xE7os finais dos itens arrematados";
  ReadequadaBtn.showHint = true;
  ReadequadaBtn.tabOrder = 5;
  FechaBtn.Declare(852, 522, 100, 28, "&Fechar", PictureId::None, kFont);
  FechaBtn.hint = "Fecha a Janela";
  FechaBtn.isCancel = true;  // Esc outside a cell's edit
  FechaBtn.tabOrder = 6;

  // Kept as a member and used again for each save; SaveDocumentPdf sets a new proposed name every
  // time.
  SaveReadequada = PdfSaveDialog("Salvar a Proposta Readequada");

  // Reads the form's own ask at the moment of the question, so it may be set after construction;
  // without one the answer is no.
  Itens.ask = [this](const std::string& question) { return ask && ask(question); };
  DeclineiBtn.OnClick = [this] { DeclineiBtnClick(); };
  ReadequadaBtn.OnClick = [this] { ReadequadaBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  CkTruncar.OnClick = [this] { CkTruncarClick(); };
  EdMargem.OnExit = [this] { EdMargemExit(); };
  EdMinutos.OnExit = [this] { EdMinutosExit(); };
  // Enter in the two boxes moves on, as in the other windows.
  const auto enterMovesOn = [this](char& key) {
    if (key == '\r') {
      // Clearing the key consumes the Enter. Moving the focus on then runs the box's OnExit, which
      // checks and keeps the value.
      key = 0;
      SelectNext();
    }
  };
  EdMargem.OnKeyPress = enterMovesOn;
  EdMinutos.OnKeyPress = enterMovesOn;
  Planilha.OnExit = [this] { PlanilhaExit(); };
  // The situation line describes the current row, so it is written again when the sheet reports a
  // change.
  Planilha.OnChange = [this] { ShowSituation(); };
  OnClose = [this] { FormClose(); };
  // The sheet has the focus whenever the window opens.
  OnShow = [this] {
    if (ShownBefore() && Planilha.CanFocus()) Planilha.SetFocus();
  };
}

// Checks everything that can fail before it touches the book on show, then swaps the books, loads
// the settings, places the cursor and runs the window modally.
void TFormSessaoPregao::Open() {
  if (database == nullptr) return;
  Desktop& desktop = App().GetDesktop();
  // An unset pregaoNumber counts as an empty number and ends in the message below.
  const std::string number(BlankTrimmed(pregaoNumber ? pregaoNumber() : std::string()));
  session.IBpregao.CheckOpen();
  session.IBProposta.CheckOpen();
  // Built aside in a local: if the pregão is not found, has no quoted items or the reading throws,
  // the earlier book and the sheet stay as they were. The clock falls back to the machine's local
  // time.
  auto book = std::make_unique<SessionBook>(
      *database, clock ? clock : SessionBook::Clock([] { return platform::LocalNow(); }));
  if (number.empty() || !book->Open(session.IBpregao, session.IBProposta, number)) {
    App().MessageBox(
        "Nenhum preg\xE3o escolhido: busque o preg\xE3o na janela principal antes da sess\xE3o.");
    return;
  }
  // Tested here because the search for the first row further down needs at least one item.
  if (book->Items().empty()) {
    App().MessageBox("Nenhum item cotado no preg\xE3o " + number + ".");
    return;
  }
  // The order matters. An edit left open belongs to the old book and is dropped first; then the
  // sheet lets go of its raw pointer, because the assignment to book_ destroys the object it
  // points to.
  Planilha.CancelEdit();
  Itens.book = nullptr;
  book_ = std::move(book);
  Itens.book = book_.get();
  // The company's data say whether it is an ME or EPP; else the supplier registered for the pregão.
  const std::optional<CompanyProfile> profile = ReadCompanyProfile(*database);
  // A stored company profile decides even when the supplier's row says otherwise.
  if (profile) {
    Itens.microempresa = profile->microempresa;
  } else if (const auto row = RegisteredSuppliers(session.IBFornecedor).Of(number)) {
    Itens.microempresa =
        BlankTrimmed(session.IBFornecedor.StringAt(
            *row, session.IBFornecedor.FieldIndex(FornecedorField::Empresa))) == "SIM";
  } else {
    // With nothing known about the company, MayCover is false for each item and no empate ficto is
    // announced.
    Itens.microempresa = false;
  }
  // Loaded at each opening, before the boxes are filled from it and before ShowSituation uses it.
  Itens.settings = KeptSessionSettings(desktop);
  EdMargem.SetText(SettingText(Itens.settings.marginPercent));
  EdMinutos.SetText(std::to_string(Itens.settings.minutes));
  // Just the text "1" ticks the box; a missing setting or any other text leaves it clear.
  CkTruncar.checked = desktop.ReadSetting(kTruncateKey) == std::optional<std::string>("1");
  Titulo.caption = "Preg\xE3o n\xBA " + book_->Pregao() + " \x96 " + book_->Municipality() +
                   (Itens.microempresa ? "    (empresa ME/EPP)" : "");
  // On the first item still in dispute.
  std::size_t first = 0;
  // Stops at the last row at the latest: with three items all closed, first goes 0, 1, 2 and stays
  // at 2, so the index remains valid.
  while (first + 1 < book_->Items().size() &&
         book_->Items()[first].bids.result != SessionResult::EmDisputa) {
    ++first;
  }
  Planilha.SetCell(first, SessionSheet::kBest);
  // Must come before ShowModal, which does not return until the window closes.
  ShowSituation();
  ShowModal();
}

void TFormSessaoPregao::ShowSituation() {
  // Without a book or rows there is no item to index, so the line is emptied.
  if (book_ == nullptr || Planilha.RowCount() == 0) {
    Situacao.caption.clear();
    return;
  }
  Situacao.caption =
      ItemSituation(book_->Items()[Planilha.Row()], Itens.microempresa, Itens.settings);
}

void TFormSessaoPregao::DeclineiBtnClick() {
  if (book_ == nullptr || Planilha.RowCount() == 0) return;
  // Whatever is half typed in the cell is dropped: declining the item makes it pointless, and it
  // must not hold up the button.
  Planilha.CancelEdit();
  const std::size_t row = Planilha.Row();
  // Goes to the book directly, past StoreCell, since there is no typed text to interpret. A final
  // price already kept stays with the item.
  book_->SetResult(row, SessionResult::Declinado);
  // Moves to the best offer of the next item, ready for the next announcement.
  Planilha.SetCell(row + 1, SessionSheet::kBest);
  ShowSituation();
  // The click moved the focus to the button; giving it back lets the user go on typing in the
  // sheet.
  if (Planilha.CanFocus()) Planilha.SetFocus();
}

void TFormSessaoPregao::ReadequadaBtnClick() {
  // Ends the open edit first, so a final price or result still being typed is part of the
  // proposal. If the edit cannot end, no document is made.
  if (book_ == nullptr || !Planilha.EndEdit()) return;
  const std::vector<ReadjustedItem> won = book_->WonItems();
  if (won.empty()) {
    App().MessageBox(
        "Nenhum item arrematado: a proposta readequada traz s\xF3 os itens arrematados, com o "
        "pre\xE7o final.");
    return;
  }
  Desktop& desktop = App().GetDesktop();
  // Takes the conditions kept from the proposal's window without asking for them again.
  const ProposalConditions conditions = TFormDadosProposta::KeptConditions(desktop);
  DocumentPrinter& printer = App().Printer();
  // The pregão's row is the one Open found, so this relies on the rows of IBpregao not having
  // moved since then.
  const Document document =
      BuildReadjustedProposal(session.IBpregao, book_->PregaoRow(), session.IBFornecedor, won,
                              conditions, CkTruncar.checked, printer.DocumentMeasure());
  std::string company;
  const Table& f = session.IBFornecedor;
  // The company serves just the proposed file name here; a closed table or an unregistered
  // supplier leaves it empty and the save goes on.
  if (f.Active()) {
    if (const auto supplier = RegisteredSuppliers(f).Of(book_->Pregao())) {
      company = f.StringAt(*supplier, f.FieldIndex(FornecedorField::RAZAO));
    }
  }
  SaveDocumentPdf(desktop, SaveReadequada, printer, document,
                  ProposedReadjustedName(book_->Pregao(), company));
}

void TFormSessaoPregao::FechaBtnClick() {
  // Stores the open cell before closing; a value that is not accepted keeps the window open.
  if (Planilha.EndEdit()) Close();
}

void TFormSessaoPregao::PlanilhaExit() {
  // Takes the focus back when the value is not accepted, so the user does not leave the sheet with
  // a cell unresolved.
  if (!Planilha.EndEdit()) Planilha.SetFocus();
}

void TFormSessaoPregao::FormClose() {
  // After FechaBtnClick no edit is left to cancel; this is for the window closed by another way,
  // where the unfinished cell is discarded.
  Planilha.CancelEdit();
}

void TFormSessaoPregao::EdMargemExit() {
  const std::optional<Decimal> margin = MarginOf(EdMargem.Text());
  if (!margin) {
    // The focus goes back before the throw, because the throw ends the handler. The margin in use
    // and the one kept in the settings stay unchanged.
    EdMargem.SetFocus();
    throw ConvertError(
        QuotedMessage(BlankTrimmed(EdMargem.Text()), "is not a valid floating point value"));
  }
  // Put into Itens.settings first, as that is the copy ShowSituation reads; the setting written
  // next serves later openings.
  Itens.settings.marginPercent = *margin;
  App().GetDesktop().WriteSetting(kMarginKey, SettingText(*margin));
  ShowSituation();
}

void TFormSessaoPregao::EdMinutosExit() {
  const std::optional<int> minutes = MinutesOf(EdMinutos.Text());
  if (!minutes) {
    EdMinutos.SetFocus();
    throw ConvertError(
        QuotedMessage(BlankTrimmed(EdMinutos.Text()), "is not a valid integer value"));
  }
  // The deadline is not stored but worked out from the best offer's moment, so a change applies at
  // once to an offer already announced: one of 10:37 moves from 10:42 to 10:47 when 5 becomes 10.
  Itens.settings.minutes = *minutes;
  App().GetDesktop().WriteSetting(kMinutesKey, std::to_string(*minutes));
  ShowSituation();
}

void TFormSessaoPregao::CkTruncarClick() {
  // Written at the click, so the choice lasts even if no proposal is made; ReadequadaBtnClick
  // reads the box itself.
  App().GetDesktop().WriteSetting(kTruncateKey, CkTruncar.checked ? "1" : "0");
}

}  // namespace pregao
