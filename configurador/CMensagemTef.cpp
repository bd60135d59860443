/*
 * Holds a message as an ordered list of fields and turns it into text and back. The setters check
 * the identifier's range, then find the field or append it, so the order of first definition is
 * the order of encoding. Monta first measures the body with TamanhoCorpo and then writes it with
 * EscreveCorpo; both walk the same list and must agree byte for byte. Desmonta empties the message
 * and lets LeCampos take fixed-width parts from a Leitor, storing simple values and table items
 * through the same setters.
 */
#include "configurador/CMensagemTef.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaiorSimples = 7999;
constexpr int kMaiorAninhada = 8999;
constexpr int kMaiorIdentificador = 9999;
constexpr std::size_t kTamId = 4;

enum class Tipo { Simples, Aninhada, Tabela };

// The limits are inclusive and tested in rising order, with no range check: -1 would come out as
// Simples and 10000 as Tabela. Callers therefore test IdValido first, or pass a number read from
// four digits.
Tipo TipoDe(int iId) {
  if (iId <= kMaiorSimples) return Tipo::Simples;
  if (iId <= kMaiorAninhada) return Tipo::Aninhada;
  return Tipo::Tabela;
}

bool IdValido(int iId) { return iId >= 0 && iId <= kMaiorIdentificador; }

// Pads with zeros on the left: Digitos(42, 6) gives "000042". The buffer holds the 20 digits of
// the largest 64-bit number and the terminator.
std::string Digitos(std::size_t iValor, int iLargura) {
  char acTexto[24];
  std::snprintf(acTexto, sizeof acTexto, "%0*zu", iLargura, iValor);
  return acTexto;
}

std::string Id(int iId) { return Digitos(static_cast<std::size_t>(iId), 4); }

}  // namespace

// The sub-identifier is kept as its four digits because EscreveCorpo copies it straight to the
// output. In a simple field it repeats the field's identifier and is not written.
struct Item {
  std::string sSubId;
  ValorApagavel valor;
};

// The identifier is held twice: as text for searching and writing, as a number for TipoDe. The
// kind decides whether vGrupos or pAninhada is filled, and the encoding reads that one without
// checking that it is there.
struct CMensagemTef::Campo {
  std::string sId;
  int iId = 0;
  // Simple field: one group with one item named after the field; table: its groups.
  std::vector<std::vector<Item>> vGrupos;
  // Nested message: the list it owns.
  std::unique_ptr<CMensagemTef> pAninhada;

  // The content starts with the group count, and each group adds 8 bytes for its number and its
  // item count. One group with one item of 3 bytes gives 4 + 8 + 4 + 6 + 3 = 25.
  std::size_t TamanhoConteudoTabela() const {
    std::size_t iTam = kTamContagem;
    for (const auto& vItens : vGrupos) {
      iTam += 8;
      for (const auto& item : vItens) iTam += kTamId + kTamComprimento + item.valor.Tamanho();
    }
    return iTam;
  }
};

// Reads fixed-width parts of a buffer without ever passing its end.
class CMensagemTef::Leitor {
 public:
  Leitor(const char* pcInicio, std::size_t iTam) : m_pcPos(pcInicio), m_iResta(iTam) {}

  std::size_t Resta() const { return m_iResta; }

  // A number of iLargura decimal digits; false (nothing consumed) when the bytes are missing or are not
  // all digits.
  bool Numero(std::size_t iLargura, std::size_t& iValor) {
    // iValor is written only after all digits have passed, so a failed read leaves both the
    // caller's variable and the position as they were. A sign or a space counts as a non-digit.
    if (m_iResta < iLargura) return false;
    std::size_t iLido = 0;
    for (std::size_t i = 0; i < iLargura; ++i) {
      const char c = m_pcPos[i];
      if (c < '0' || c > '9') return false;
      iLido = iLido * 10 + static_cast<std::size_t>(c - '0');
    }
    iValor = iLido;
    Avanca(iLargura);
    return true;
  }

  // Gives a view into the original buffer, not a copy, so it is valid only while that buffer is.
  // Testing the size before advancing keeps the unsigned m_iResta from wrapping round.
  bool Bytes(std::size_t iTam, std::string_view& sBytes) {
    if (m_iResta < iTam) return false;
    sBytes = std::string_view(m_pcPos, iTam);
    Avanca(iTam);
    return true;
  }

  // The next iTam bytes as a reader of their own; this one moves past them.
  bool Trecho(std::size_t iTam, Leitor& trecho) {
    std::string_view sTrecho;
    if (!Bytes(iTam, sTrecho)) return false;
    trecho = Leitor(sTrecho.data(), sTrecho.size());
    return true;
  }

 private:
  void Avanca(std::size_t iTam) {
    m_pcPos += iTam;
    m_iResta -= iTam;
  }

  const char* m_pcPos;
  std::size_t m_iResta;
};

// Constructor and destructor are defined here because Campo is only declared in the header, and
// destroying the list of unique_ptr needs the complete type.
CMensagemTef::CMensagemTef() = default;

CMensagemTef::~CMensagemTef() = default;

// The list keeps ownership of the field returned. Each field has its own heap block, so the
// pointer survives later additions to the list, but not Limpa.
CMensagemTef::Campo* CMensagemTef::Procura(std::string_view sId) const {
  for (const auto& pCampo : m_vCampos)
    if (pCampo->sId == sId) return pCampo.get();
  return nullptr;
}

// sId must be decimal digits, since std::stoi throws on text without a number. A new field comes
// back without groups or nested message, and the caller has to fill it before the message is
// encoded.
CMensagemTef::Campo& CMensagemTef::ProcuraOuCria(std::string_view sId) {
  if (Campo* pCampo = Procura(sId)) return *pCampo;
  auto pNovo = std::make_unique<Campo>();
  pNovo->sId = std::string(sId);
  pNovo->iId = std::stoi(pNovo->sId);
  m_vCampos.push_back(std::move(pNovo));
  return *m_vCampos.back();
}

bool CMensagemTef::DefineCampo(int iId, std::string_view sValor) {
  // A nested message's identifier is refused too: a plain value under it could not be encoded.
  if (!IdValido(iId) || TipoDe(iId) != Tipo::Simples) return false;
  const std::string sId = Id(iId);
  Campo& campo = ProcuraOuCria(sId);
  if (campo.vGrupos.empty()) campo.vGrupos.resize(1);
  auto& vItens = campo.vGrupos.front();
  if (vItens.empty()) vItens.push_back(Item{sId, {}});
  vItens.front().valor.Define(sValor);
  return true;
}

bool CMensagemTef::DefineCampo(int iId, const char* pcValor, std::size_t iTam) {
  // A null pointer stores an empty value, whatever iTam says; the field is still created.
  return DefineCampo(iId, std::string_view(pcValor == nullptr ? "" : pcValor, pcValor == nullptr ? 0 : iTam));
}

bool CMensagemTef::DefineItem(int iId, int iSubId, std::string_view sValor) {
  return DefineItem(iId, 0, iSubId, sValor);
}

bool CMensagemTef::DefineItem(int iId, int iGrupo, int iSubId, std::string_view sValor) {
  if (!IdValido(iId) || TipoDe(iId) != Tipo::Tabela || !IdValido(iSubId) || iGrupo < 0) return false;
  const std::string sId = Id(iId);
  const Campo* pExistente = Procura(sId);
  const std::size_t iGrupos = pExistente == nullptr ? 0 : pExistente->vGrupos.size();
  // With groups 0 and 1 present, group 2 is appended and group 3 refused; a missing table accepts
  // only group 0. The test comes before ProcuraOuCria so that a refusal does not leave an empty
  // table behind.
  if (static_cast<std::size_t>(iGrupo) > iGrupos) return false;
  Campo& campo = ProcuraOuCria(sId);
  if (static_cast<std::size_t>(iGrupo) == iGrupos) campo.vGrupos.emplace_back();
  auto& vItens = campo.vGrupos[static_cast<std::size_t>(iGrupo)];
  const std::string sSubId = Id(iSubId);
  // A sub-identifier already in the group gets the new value in its old position, so it stays
  // unique within the group.
  for (auto& item : vItens) {
    if (item.sSubId == sSubId) {
      item.valor.Define(sValor);
      return true;
    }
  }
  vItens.push_back(Item{sSubId, ValorApagavel(sValor)});
  return true;
}

CMensagemTef& CMensagemTef::Aninhada(std::string_view sId) {
  Campo& campo = ProcuraOuCria(sId);
  if (!campo.pAninhada) campo.pAninhada = std::make_unique<CMensagemTef>();
  return *campo.pAninhada;
}

// Both identifiers are checked before Aninhada is called, because that call creates the nested
// message when it is missing.
bool CMensagemTef::DefineCampoAninhado(int iAninhado, int iId, std::string_view sValor) {
  if (!IdValido(iAninhado) || TipoDe(iAninhado) != Tipo::Aninhada) return false;
  if (!IdValido(iId) || TipoDe(iId) != Tipo::Simples) return false;
  return Aninhada(Id(iAninhado)).DefineCampo(iId, sValor);
}

bool CMensagemTef::DefineItemAninhado(int iAninhado, int iId, int iSubId, std::string_view sValor) {
  return DefineItemAninhado(iAninhado, iId, 0, iSubId, sValor);
}

bool CMensagemTef::DefineItemAninhado(int iAninhado, int iId, int iGrupo, int iSubId, std::string_view sValor) {
  if (!IdValido(iAninhado) || TipoDe(iAninhado) != Tipo::Aninhada) return false;
  if (!IdValido(iId) || TipoDe(iId) != Tipo::Tabela) return false;
  // The group is checked before the nested field is made, so a refused item leaves no trace.
  const Campo* pAninhado = Procura(Id(iAninhado));
  // A nested message still to be made has no tables, so only group 0 can fit. For an existing one,
  // DefineItem does the check.
  if (pAninhado == nullptr && iGrupo != 0) return false;
  return Aninhada(Id(iAninhado)).DefineItem(iId, iGrupo, iSubId, sValor);
}

// An empty result does not tell a missing field from one whose value is empty.
std::string CMensagemTef::ObtemCampo(int iId) const {
  if (!IdValido(iId) || TipoDe(iId) != Tipo::Simples) return {};
  const Campo* pCampo = Procura(Id(iId));
  if (pCampo == nullptr || pCampo->vGrupos.empty() || pCampo->vGrupos.front().empty()) return {};
  return pCampo->vGrupos.front().front().valor.Texto();
}

// Any change to the layout must be made here and in EscreveCorpo together. A simple field with 3
// bytes takes 4 + 6 + 3 = 13, and a nested message holding just that field takes 4 + 4 + 6 + 13 =
// 27.
std::size_t CMensagemTef::TamanhoCorpo() const {
  std::size_t iTam = 0;
  for (const auto& pCampo : m_vCampos) {
    switch (TipoDe(pCampo->iId)) {
      case Tipo::Simples:
        iTam += kTamId + kTamComprimento + pCampo->vGrupos.front().front().valor.Tamanho();
        break;
      case Tipo::Aninhada:
        iTam += kTamId + kTamContagem + kTamComprimento + pCampo->pAninhada->TamanhoCorpo();
        break;
      case Tipo::Tabela:
        iTam += kTamId + kTamComprimento + pCampo->TamanhoConteudoTabela();
        break;
    }
  }
  return iTam;
}

void CMensagemTef::EscreveCorpo(std::string& sSaida) const {
  for (const auto& pCampo : m_vCampos) {
    sSaida += pCampo->sId;
    switch (TipoDe(pCampo->iId)) {
      case Tipo::Simples: {
        const auto& valor = pCampo->vGrupos.front().front().valor;
        sSaida += Digitos(valor.Tamanho(), 6);
        sSaida += valor.Bytes();
        break;
      }
      case Tipo::Aninhada:
        sSaida += Digitos(pCampo->pAninhada->m_vCampos.size(), 4);
        sSaida += Digitos(pCampo->pAninhada->TamanhoCorpo(), 6);
        pCampo->pAninhada->EscreveCorpo(sSaida);
        break;
      case Tipo::Tabela:
        // The content length covers the group count written after it, as TamanhoConteudoTabela
        // counts it. The group number written is the position in the vector.
        sSaida += Digitos(pCampo->TamanhoConteudoTabela(), 6);
        sSaida += Digitos(pCampo->vGrupos.size(), 4);
        for (std::size_t iGrupo = 0; iGrupo < pCampo->vGrupos.size(); ++iGrupo) {
          const auto& vItens = pCampo->vGrupos[iGrupo];
          sSaida += Digitos(iGrupo, 4);
          sSaida += Digitos(vItens.size(), 4);
          for (const auto& item : vItens) {
            sSaida += item.sSubId;
            sSaida += Digitos(item.valor.Tamanho(), 6);
            sSaida += item.valor.Bytes();
          }
        }
        break;
    }
  }
}

// A message whose only field is 12 with value "abc" gives "0001", "000013", then "0012", "000003"
// and "abc". Without fields the result is empty, not a header of zeros.
ValorApagavel CMensagemTef::Monta() const {
  ValorApagavel saida;
  if (m_vCampos.empty()) return saida;
  const std::size_t iCorpo = TamanhoCorpo();
  std::string& sSaida = saida.Texto();
  // Reserved whole at once, so that no partial copy of a value is left behind in a freed block.
  sSaida.reserve(iCorpo + kTamContagem + kTamComprimento);
  sSaida += Digitos(m_vCampos.size(), 4);
  sSaida += Digitos(iCorpo, 6);
  EscreveCorpo(sSaida);
  return saida;
}

void CMensagemTef::Limpa() { m_vCampos.clear(); }

int CMensagemTef::Desmonta(const char* pcBuffer, std::size_t iTam) {
  // Clearing comes first, so a null buffer or an unreadable header also leaves the message empty.
  Limpa();
  if (pcBuffer == nullptr) return 0;
  Leitor leitor(pcBuffer, iTam);
  std::size_t iQuantidade = 0;
  // A count that is not a number reads as no fields.
  if (!leitor.Numero(kTamContagem, iQuantidade) || iQuantidade == 0) return 0;
  std::size_t iCorpo = 0;
  if (!leitor.Numero(kTamComprimento, iCorpo)) return 0;
  LeCampos(leitor, static_cast<int>(iQuantidade), false);
  // The list follows the reading order, so its front is the first field kept. A first field
  // numbered 0000 gives 0 as well.
  return m_vCampos.empty() ? 0 : m_vCampos.front()->iId;
}

// Reads up to iQuantidade fields; stops quietly at the first that is cut short or malformed. Inside a
// nested message only simple fields and tables are read.
void CMensagemTef::LeCampos(Leitor& leitor, int iQuantidade, bool bAninhada) {
  for (int iCampo = 0; iCampo < iQuantidade; ++iCampo) {
    std::size_t iId = 0;
    if (!leitor.Numero(kTamId, iId)) return;
    const int iIdCampo = static_cast<int>(iId);
    switch (TipoDe(iIdCampo)) {
      case Tipo::Simples: {
        std::size_t iTamValor = 0;
        std::string_view sValor;
        if (!leitor.Numero(kTamComprimento, iTamValor) || !leitor.Bytes(iTamValor, sValor)) return;
        // An identifier that repeats in the buffer replaces the earlier value and keeps the
        // earlier place.
        DefineCampo(iIdCampo, sValor);
        break;
      }
      case Tipo::Aninhada: {
        // Refusing a nested message inside another limits the recursion to one level.
        if (bAninhada) return;
        std::size_t iQuantidadeAninhada = 0;
        std::size_t iCorpo = 0;
        Leitor trecho(nullptr, 0);
        if (!leitor.Numero(kTamContagem, iQuantidadeAninhada) || !leitor.Numero(kTamComprimento, iCorpo) ||
            !leitor.Trecho(iCorpo, trecho))
          return;
        auto pAninhada = std::make_unique<CMensagemTef>();
        // The nested reader sees only its declared body. If it stops early, the fields it read are
        // kept and the outer reading goes on after that body.
        pAninhada->LeCampos(trecho, static_cast<int>(iQuantidadeAninhada), true);
        Campo& campo = ProcuraOuCria(Id(iIdCampo));
        // A repeated nested identifier replaces the whole earlier message; the two are not merged.
        campo.pAninhada = std::move(pAninhada);
        break;
      }
      case Tipo::Tabela: {
        std::size_t iConteudo = 0;
        std::size_t iGrupos = 0;
        if (!leitor.Numero(kTamComprimento, iConteudo) || !leitor.Numero(kTamContagem, iGrupos)) return;
        // Serves only as a mark for a new table, and is taken before the loop because the first
        // DefineItem creates the table. In a new table, groups numbered 3, 1 and 2, each with
        // items, are stored as 0, 1 and 2.
        const std::size_t iGrupoInicial = Procura(Id(iIdCampo)) == nullptr ? 0 : SIZE_MAX;
        for (std::size_t iGrupoLido = 0; iGrupoLido < iGrupos; ++iGrupoLido) {
          std::size_t iNumero = 0;
          std::size_t iItens = 0;
          if (!leitor.Numero(kTamContagem, iNumero) || !leitor.Numero(kTamContagem, iItens)) return;
          // One group is always group 0, whatever number it carries; of several, the first of a new
          // table becomes group 0 and the others keep their numbers.
          if (iGrupos == 1 || (iGrupoLido == 0 && iGrupoInicial == 0)) iNumero = 0;
          // Groups come into being only through DefineItem, so one without items is not stored.
          // Items read before a malformed one stay.
          for (std::size_t iItem = 0; iItem < iItens; ++iItem) {
            std::size_t iSubId = 0;
            std::size_t iTamValor = 0;
            std::string_view sValor;
            if (!leitor.Numero(kTamId, iSubId) || !leitor.Numero(kTamComprimento, iTamValor) ||
                !leitor.Bytes(iTamValor, sValor))
              return;
            // A group that is neither an existing one nor the next free position is dropped.
            DefineItem(iIdCampo, static_cast<int>(iNumero), static_cast<int>(iSubId), sValor);
          }
        }
        break;
      }
    }
  }
}
