/*
 * Turns calls into lines of five tab-separated fields and back, and holds an open output file for
 * recording or a queue of answers for replay. Gravar opens the file that GravaChamada appends to;
 * Reproduzir fills the queue that ReproduzChamada consumes from the front. LinhaDaChamada and
 * ChamadaDaLinha are inverses, so the field order and the escaping must change in both together.
 */
#include "ferramentas/DemoVenda/GravadorArquivo.h"

#include <fstream>

namespace demovenda {
namespace {

constexpr char SEPARADOR = '\t';
constexpr const char* DIRECAO_SAIDA = "S";
constexpr const char* DIGITOS_HEXA = "0123456789ABCDEF";

bool Escapar(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\'; }

void AcrescentaCampo(std::string& sLinha, const std::string& sCampo) {
  for (unsigned char c : sCampo) {
    if (Escapar(c)) {
      sLinha += "\\x";
      // The byte has to be unsigned here, since a negative char would index outside the digits. A
      // tab, 0x09, becomes \x09.
      sLinha += DIGITOS_HEXA[c >> 4];
      sLinha += DIGITOS_HEXA[c & 0x0F];
    } else {
      sLinha += static_cast<char>(c);
    }
  }
}

int ValorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string LinhaDaChamada(const ChamadaGravada& c) {
  std::string sLinha;
  for (const std::string* pCampo : {&c.sDispositivo, &c.sFuncao, &c.sDirecao, &c.sRetorno, &c.sDados}) {
    if (pCampo != &c.sDispositivo) sLinha += SEPARADOR;
    AcrescentaCampo(sLinha, *pCampo);
  }
  return sLinha;
}

bool ChamadaDaLinha(const std::string& sLinha, ChamadaGravada& c) {
  std::string* apCampos[] = {&c.sDispositivo, &c.sFuncao, &c.sDirecao, &c.sRetorno, &c.sDados};
  std::size_t iCampo = 0;
  for (auto* p : apCampos) p->clear();
  for (std::size_t i = 0; i < sLinha.size(); ++i) {
    const char ch = sLinha[i];
    if (ch == SEPARADOR) {
      if (++iCampo == std::size(apCampos)) return false;
    } else if (ch == '\\') {
      // An escape takes four characters, so the one at i + 3 must exist. \x5C gives 5 * 16 + 12 =
      // 92, the backslash.
      if (i + 3 >= sLinha.size() || sLinha[i + 1] != 'x') return false;
      const int iAlto = ValorHexa(sLinha[i + 2]), iBaixo = ValorHexa(sLinha[i + 3]);
      if (iAlto < 0 || iBaixo < 0) return false;
      *apCampos[iCampo] += static_cast<char>(iAlto * 16 + iBaixo);
      i += 3;
    } else {
      *apCampos[iCampo] += ch;
    }
  }
  // Exactly four separators are needed: a fifth has already failed in the loop, and fewer leave
  // iCampo below 4.
  return iCampo + 1 == std::size(apCampos);
}

GravadorArquivo::~GravadorArquivo() {
  if (m_pArquivo) std::fclose(m_pArquivo);
}

bool GravadorArquivo::Gravar(const std::string& sArquivo) {
  m_pArquivo = std::fopen(sArquivo.c_str(), "wb");
  return m_pArquivo != nullptr;
}

bool GravadorArquivo::Reproduzir(const std::string& sArquivo) {
  std::ifstream arquivo(sArquivo, std::ios::binary);
  if (!arquivo) return false;
  std::string sLinha;
  while (std::getline(arquivo, sLinha)) {
    ChamadaGravada stChamada;
    if (!ChamadaDaLinha(sLinha, stChamada)) return false;
    // Lines of other directions must still parse, but are not queued.
    if (stChamada.sDirecao == DIRECAO_SAIDA) m_dRespostas.push_back(std::move(stChamada));
  }
  m_bReproduzindo = true;
  return true;
}

bool GravadorArquivo::EmReproducao() { return m_bReproduzindo; }

void GravadorArquivo::FalhaReproducao() { ++m_iFalhas; }

void GravadorArquivo::OperacaoDoHost() {}

void GravadorArquivo::GravaChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao,
                                   std::string sRetorno, std::string sDados) {
  if (!m_pArquivo) return;
  const std::string sLinha = LinhaDaChamada({sDispositivo, sFuncao, sDirecao, sRetorno, sDados}) + "\n";
  std::fwrite(sLinha.data(), 1, sLinha.size(), m_pArquivo);
  // Flushing after each call keeps the lines already recorded if the process ends abruptly.
  std::fflush(m_pArquivo);
}

int GravadorArquivo::ReproduzChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao,
                                     std::string& sRetorno, std::string& sDados) {
  if (m_dRespostas.empty()) return -1;
  const ChamadaGravada& stProxima = m_dRespostas.front();
  // Only the front answer is compared, so calls must come in the recorded order; a mismatch leaves
  // it queued and the outputs untouched.
  if (stProxima.sDispositivo != sDispositivo || stProxima.sFuncao != sFuncao || stProxima.sDirecao != sDirecao)
    return -1;
  sRetorno = stProxima.sRetorno;
  sDados = stProxima.sDados;
  // stProxima refers to the front element, so its texts are copied out before the removal.
  m_dRespostas.pop_front();
  return 0;
}

}  // namespace demovenda
