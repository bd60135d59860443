/*
 * Turns trace calls into dated lines in the main, error and SQL files. A line takes one clock
 * reading, lets PreparaArquivos settle the day's names and any rotation, opens its file if closed,
 * builds the text in the shared buffer m_sLinha, then writes and flushes it. PreparaArquivos must
 * come before the opening step, since it changes the names and closes the old handles. The level
 * filter sits in the public methods, and the store and prefix variants format their text first and
 * then go through Print or PrintErro.
 */
#include "Comum/CPrintDeb.h"

#include <algorithm>
#include <utility>

#include "Comum/ArquivosTrace.h"
#include "Comum/FluxoTrace.h"
#include "Comum/Formatacao.h"
#include "Comum/MascaraTrace.h"
#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/relogio.h"

namespace {

using comum::AcrescentaFormatado;
using comum::Formata;

constexpr const char* kPrefixoPadrao = "kpag";
constexpr int kNivelMinimoSql = 3;
constexpr std::string_view kOmiteSql = "info_kpag";

constexpr const char* kFormatoTexto = "%s";
constexpr const char* kFormatoPrefixo = "%s %s";
constexpr const char* kFormatoLoja = "(emp,loja) (%d,%d) %s";
constexpr const char* kFormatoPrefixoLoja = "%s (emp,loja) (%d,%d) %s";
constexpr std::string_view kInicioFluxoLoja = "(emp,loja) (";

constexpr const char* kInicioDump = "======== Inicio do dump - comeca a partir da primeira funcao chamada =";
constexpr const char* kFimDump = "======== Fim do dump das funcoes =====================================";

// These three reach CabecalhoFluxo as fixed values for the null-store notice, so they do not move
// when this source is edited.
constexpr std::string_view kFonteCPrintDeb = "Y:\\Fontes\\Comum\\CPrintDeb";
constexpr int kLinhaStackTraceLoja = 545;
constexpr std::string_view kFuncaoStackTraceLoja = "CPrintDeb::StackTraceLoja";
constexpr std::string_view kLojaNula = " Recebido objeto oLoja nulo. ";

std::string PrefixoOuPadrao(std::string sPrefixo) {
  // An empty string also passes all_of, so one test covers both cases. Only the blank character
  // counts: a tab makes the prefix a real one, and blanks around other characters are kept.
  const bool bVazio = std::all_of(sPrefixo.begin(), sPrefixo.end(), [](char c) { return c == ' '; });
  return bVazio ? std::string(kPrefixoPadrao) : std::move(sPrefixo);
}

std::string Identidade() {
  char acIdentidade[24];
  // Eight hexadecimal digits each: process 1234 and thread 255 give "000004D2000000FF". The
  // constructor reads this once, so every line bears the thread that built the object, whichever
  // thread writes it.
  std::snprintf(acIdentidade, sizeof acIdentidade, "%08X%08X", static_cast<unsigned>(plataforma::IdProcesso()),
                static_cast<unsigned>(plataforma::IdThread()));
  return acIdentidade;
}

// A store object that the caller did not give reads as company 0, store 0, rather than crashing the host.
int EmpresaDe(VLoja* oLoja) { return oLoja ? oLoja->Empresa() : 0; }
int LojaDe(VLoja* oLoja) { return oLoja ? oLoja->Loja() : 0; }

// Appends the printf-style text to sDestino, using the room the string already has when it is enough.
void AcrescentaDigitos(std::string& sDestino, int iValor, int iDigitos) {
  // The buffer limits iDigitos to 8, and iValor must not be negative. Digits are filled from the
  // right: 7 in three digits gives "007", while 1234 in three keeps only "234".
  char acDigitos[8];
  for (int i = iDigitos - 1; i >= 0; --i) {
    acDigitos[i] = static_cast<char>('0' + iValor % 10);
    iValor /= 10;
  }
  sDestino.append(acDigitos, static_cast<std::size_t>(iDigitos));
}

void FechaArquivo(std::FILE*& pArquivo) {
  if (pArquivo != nullptr) std::fclose(pArquivo);
  pArquivo = nullptr;
}

std::FILE* AbreParaAcrescentar(const std::string& sNome) {
  // Append mode keeps the day's earlier lines after a restart. Binary mode stops the C library
  // from translating line ends, which would alter masked bytes and upset the size count.
  return plataforma::AbrirArquivo(plataforma::CaminhoNativo(sNome), "ab");
}

}  // namespace

CPrintDeb::CPrintDeb(std::string sPrefixo)
    : CPrintDeb(std::move(sPrefixo), [] { return std::chrono::system_clock::now(); },
                static_cast<std::uint64_t>(kLimitePadraoMb) * 1024 * 1024) {}

CPrintDeb::CPrintDeb(std::string sPrefixo, Relogio fnRelogio, std::uint64_t iLimiteBytes)
    : m_sPrefixo(PrefixoOuPadrao(std::move(sPrefixo))),
      m_iLimiteBytes(iLimiteBytes),
      m_sIdentidade(Identidade()),
      m_fnRelogio(std::move(fnRelogio)) {}

CPrintDeb::~CPrintDeb() { Fecha(); }

int CPrintDeb::Inicializa(int iNivel, std::string sDiretorio, int iDiasRetencao, bool bTextoPlano) {
  m_iNivel = iNivel;
  m_sDiretorio = std::move(sDiretorio);
  m_iDiasRetencao = iDiasRetencao;
  m_bTextoPlano = bTextoPlano;
  m_bInicializado = true;
  PreparaArquivos(Agora());
  return 0;
}

// The names survive, so a line written after this simply reopens its file in append mode. The size
// is cleared because it describes the open handle and is read again on opening.
void CPrintDeb::Fecha() {
  FechaArquivo(m_pPrincipal);
  FechaArquivo(m_pErro);
  FechaArquivo(m_pSql);
  m_iTamanhoPrincipal = 0;
}

CPrintDeb::Instante CPrintDeb::Agora() {
  using namespace std::chrono;
  const auto iMs = floor<milliseconds>(m_fnRelogio()).time_since_epoch().count();
  Instante stAgora;
  // Rounds down for moments before 1970 too, so the milliseconds stay within 0 to 999: -1500 ms
  // becomes second -2 and 500 ms, where plain division would give -1 and -500.
  stAgora.iSegundos = iMs >= 0 ? iMs / 1000 : (iMs - 999) / 1000;
  stAgora.iMilissegundos = static_cast<int>(iMs - stAgora.iSegundos * 1000);
  if (stAgora.iSegundos != m_iSegundoConvertido) {
    m_stLocalConvertido = plataforma::HoraLocal(stAgora.iSegundos);
    const sys_days dia{year{m_stLocalConvertido.iAno} / m_stLocalConvertido.iMes / m_stLocalConvertido.iDia};
    m_iDiaConvertido = static_cast<std::int32_t>(dia.time_since_epoch().count());
    m_iSegundoConvertido = stAgora.iSegundos;
  }
  stAgora.stLocal = m_stLocalConvertido;
  stAgora.iDia = m_iDiaConvertido;
  return stAgora;
}

void CPrintDeb::PreparaArquivos(const Instante& stAgora) {
  // Without this the names would be built from an empty folder. They stay empty instead, and the
  // opening steps refuse an empty name.
  if (!m_bInicializado) return;
  if (stAgora.iDia == m_iDiaAtual) {
    // Checked before the line is written, so a main file ends a little past the limit.
    if (m_pPrincipal != nullptr && m_iTamanhoPrincipal > m_iLimiteBytes) {
      // From the unnumbered file the index is 0, so the first rotation goes to _001 or the next
      // free number. Closing the handle is what makes the switch happen: the opening step acts
      // only on a null one.
      m_iIndiceRotacao = ArquivosTrace::ProximoNumeroLivre(m_sBaseDoDia, m_iIndiceRotacao);
      m_sArquivoPrincipal = ArquivosTrace::NomeNumerado(m_sBaseDoDia, m_iIndiceRotacao);
      FechaArquivo(m_pPrincipal);
      m_iTamanhoPrincipal = 0;
    }
    return;
  }
  m_iDiaAtual = stAgora.iDia;
  // Before the first preparation the name is empty, so the folder is always cleaned once after
  // construction; later only when the file being written has gone (say, deleted by hand).
  if (!ArquivosTrace::Existe(m_sArquivoPrincipal)) ApagaArquivosAntigos(stAgora);
  NomeiaArquivosDoDia(stAgora);
  // The handles still point to the previous day's files. Left open, they would keep receiving
  // lines despite the new names.
  Fecha();
}

void CPrintDeb::NomeiaArquivosDoDia(const Instante& stAgora) {
  const std::string sPasta = ArquivosTrace::PastaComSeparador(m_sDiretorio);
  m_sBaseDoDia = ArquivosTrace::NomeBase(sPasta, m_sPrefixo, stAgora.stLocal.iAno, stAgora.stLocal.iMes,
                                         stAgora.stLocal.iDia);
  m_sArquivoErro = m_sBaseDoDia + std::string(ArquivosTrace::kExtensaoErro);
  m_sArquivoSql = m_sBaseDoDia + std::string(ArquivosTrace::kExtensaoSql);
  // A day already rotated resumes in its highest numbered file.
  m_iIndiceRotacao = ArquivosTrace::NumeroEmUso(m_sBaseDoDia);
  m_sArquivoPrincipal = m_iIndiceRotacao == 0 ? m_sBaseDoDia + std::string(ArquivosTrace::kExtensaoPrincipal)
                                              : ArquivosTrace::NomeNumerado(m_sBaseDoDia, m_iIndiceRotacao);
}

void CPrintDeb::ApagaArquivosAntigos(const Instante& stAgora) {
  // The same time of day, so many calendar days ago.
  plataforma::DataHoraLocal stLimite = stAgora.stLocal;
  // The day may drop to zero or below (5 - 30 = -25); SegundosUtc is relied on to carry that into
  // earlier months.
  stLimite.iDia -= m_iDiasRetencao;
  const std::int64_t iLimiteMs = plataforma::SegundosUtc(stLimite) * 1000 + stAgora.iMilissegundos;
  ArquivosTrace::ApagaAntigos(ArquivosTrace::PastaComSeparador(m_sDiretorio), m_sPrefixo, iLimiteMs);
}

void CPrintDeb::AbreSeFechado(std::FILE*& pArquivo, const std::string& sNome) {
  if (pArquivo == nullptr && !sNome.empty()) pArquivo = AbreParaAcrescentar(sNome);
}

void CPrintDeb::AbrePrincipalSeFechado() {
  if (m_pPrincipal != nullptr || m_sArquivoPrincipal.empty()) return;
  m_pPrincipal = AbreParaAcrescentar(m_sArquivoPrincipal);
  if (m_pPrincipal == nullptr) return;
  // In append mode the position before the first write need not be the end, so it is moved there
  // for ftell to give the existing size. A file already past the limit takes one more line before
  // it rotates, as the size is unknown until it is open.
  std::fseek(m_pPrincipal, 0, SEEK_END);
  const long iPosicao = std::ftell(m_pPrincipal);
  m_iTamanhoPrincipal = iPosicao > 0 ? static_cast<std::uint64_t>(iPosicao) : 0;
}

// "dd/mm/yyyy hh:nn:ss:zzz " + " " + identity + " ": two blanks stand before the identity.
void CPrintDeb::IniciaLinha(const Instante& stAgora, bool bComIdentidade) {
  const plataforma::DataHoraLocal& st = stAgora.stLocal;
  // Example: 5 March 2024, 07:08:09 and 45 ms gives "05/03/2024 07:08:09:045  ".
  m_sLinha.clear();
  AcrescentaDigitos(m_sLinha, st.iDia, 2);
  m_sLinha += '/';
  AcrescentaDigitos(m_sLinha, st.iMes, 2);
  m_sLinha += '/';
  AcrescentaDigitos(m_sLinha, st.iAno, 4);
  m_sLinha += ' ';
  AcrescentaDigitos(m_sLinha, st.iHora, 2);
  m_sLinha += ':';
  AcrescentaDigitos(m_sLinha, st.iMinuto, 2);
  m_sLinha += ':';
  AcrescentaDigitos(m_sLinha, st.iSegundo, 2);
  m_sLinha += ':';
  AcrescentaDigitos(m_sLinha, stAgora.iMilissegundos, 3);
  m_sLinha += "  ";
  if (bComIdentidade) {
    m_sLinha += m_sIdentidade;
    m_sLinha += ' ';
  }
}

void CPrintDeb::TerminaLinha() {
  // The newline goes in before the mask, which therefore covers the whole line. The mask works in
  // place, so nothing may be appended afterwards.
  m_sLinha += '\n';
  if (!m_bTextoPlano) AplicaMascaraTrace(m_sLinha.data(), m_sLinha.size());
}

void CPrintDeb::Grava(std::FILE* pArquivo) {
  if (pArquivo == nullptr) return;
  const std::size_t iGravado = std::fwrite(m_sLinha.data(), 1, m_sLinha.size(), pArquivo);
  // Counts the bytes fwrite accepted, not those asked for, to keep the size in step with the file
  // after a short write.
  if (pArquivo == m_pPrincipal) m_iTamanhoPrincipal += iGravado;
}

void CPrintDeb::DescarregaTodos() {
  for (std::FILE* pArquivo : {m_pPrincipal, m_pErro, m_pSql})
    if (pArquivo != nullptr) std::fflush(pArquivo);
}

template <typename FnCorpo>
void CPrintDeb::LinhaPrincipal(FnCorpo&& fnCorpo) {
  // The same reading picks the file and stamps the line, so a line written around midnight lands
  // in the file of the date it shows.
  const Instante stAgora = Agora();
  PreparaArquivos(stAgora);
  AbrePrincipalSeFechado();
  // A file that cannot be opened loses this line; the next line tries again.
  if (m_pPrincipal == nullptr) return;
  IniciaLinha(stAgora, true);
  fnCorpo(m_sLinha);
  TerminaLinha();
  Grava(m_pPrincipal);
  DescarregaTodos();
}

void CPrintDeb::Print(int iNivel, const char* pcFormato, ...) {
  if (iNivel > m_iNivel) return;
  va_list args;
  va_start(args, pcFormato);
  // The argument list can be walked only once; LinhaPrincipal runs the body at most once, and not
  // at all when the file cannot be opened.
  LinhaPrincipal([&](std::string& sLinha) { AcrescentaFormatado(sLinha, pcFormato, args); });
  va_end(args);
}

void CPrintDeb::AcrescentaAoFluxo(std::string sTexto) {
  m_lstFluxo.push_back(std::move(sTexto));
  // Adding comes first, so the 26th entry pushes out the oldest and 25 remain.
  if (m_lstFluxo.size() > kMaximoFluxo) m_lstFluxo.pop_front();
}

void CPrintDeb::StackTrace(int iNivel, std::string sTexto) {
  // The line is written before the text is moved into the flow list; the other order would log an
  // emptied string. The list receives the entry even when the level silences the line.
  if (iNivel <= m_iNivel) LinhaPrincipal([&](std::string& sLinha) { sLinha += sTexto; });
  AcrescentaAoFluxo(std::move(sTexto));
}

void CPrintDeb::StackTraceLoja(int iNivel, VLoja* oLoja, std::string sTexto) {
  if (oLoja == nullptr) {
    const std::string sAviso =
        CabecalhoFluxo(kFonteCPrintDeb, kLinhaStackTraceLoja, kFuncaoStackTraceLoja) + std::string(kLojaNula);
    // Only the notice is logged: a null store adds nothing to the flow list.
    Print(iNivel, kFormatoTexto, sAviso.c_str());
    return;
  }
  // Flow entries carry a blank after the comma; the lines of PrintLoja do not.
  std::string sComLoja(kInicioFluxoLoja);
  sComLoja += std::to_string(oLoja->Empresa());
  sComLoja += ", ";
  sComLoja += std::to_string(oLoja->Loja());
  sComLoja += ") ";
  sComLoja += sTexto;
  StackTrace(iNivel, std::move(sComLoja));
}

void CPrintDeb::DumpStackTrace() {
  Print(0, kFormatoTexto, kInicioDump);
  // Goes from oldest to newest and leaves the list intact, so a second dump repeats the same
  // entries.
  for (const std::string& sEntrada : m_lstFluxo) Print(0, kFormatoTexto, sEntrada.c_str());
  Print(0, kFormatoTexto, kFimDump);
}

void CPrintDeb::PrintPrefixo(int iNivel, std::string sPrefixo, const char* pcFormato, ...) {
  if (iNivel > m_iNivel) return;
  va_list args;
  va_start(args, pcFormato);
  const std::string sTexto = Formata(pcFormato, args);
  va_end(args);
  // The finished text travels as a "%s" argument, so a percent sign that came in with the caller's
  // data is not read as a format again.
  Print(iNivel, kFormatoPrefixo, sPrefixo.c_str(), sTexto.c_str());
}

void CPrintDeb::PrintLoja(int iNivel, VLoja* oLoja, const char* pcFormato, ...) {
  if (iNivel > m_iNivel) return;
  va_list args;
  va_start(args, pcFormato);
  const std::string sTexto = Formata(pcFormato, args);
  va_end(args);
  Print(iNivel, kFormatoLoja, EmpresaDe(oLoja), LojaDe(oLoja), sTexto.c_str());
}

void CPrintDeb::PrintPrefixoLoja(int iNivel, std::string sPrefixo, VLoja* oLoja, const char* pcFormato, ...) {
  if (iNivel > m_iNivel) return;
  va_list args;
  va_start(args, pcFormato);
  const std::string sTexto = Formata(pcFormato, args);
  va_end(args);
  Print(iNivel, kFormatoPrefixoLoja, sPrefixo.c_str(), EmpresaDe(oLoja), LojaDe(oLoja), sTexto.c_str());
}

void CPrintDeb::PrintErro(const char* pcOrigem, const char* pcFormato, ...) {
  const Instante stAgora = Agora();
  PreparaArquivos(stAgora);
  AbreSeFechado(m_pErro, m_sArquivoErro);
  AbrePrincipalSeFechado();
  // One open file is enough to go on; Grava skips the one that is null.
  if (m_pErro == nullptr && m_pPrincipal == nullptr) return;
  IniciaLinha(stAgora, true);
  if (pcOrigem != nullptr) m_sLinha += pcOrigem;
  m_sLinha += ' ';
  va_list args;
  va_start(args, pcFormato);
  AcrescentaFormatado(m_sLinha, pcFormato, args);
  va_end(args);
  TerminaLinha();
  // Both files get the same bytes. TerminaLinha has run once for the two, so the mask is not
  // applied a second time for the main trace.
  Grava(m_pErro);
  Grava(m_pPrincipal);
  DescarregaTodos();
}

void CPrintDeb::PrintErroLoja(const char* pcOrigem, VLoja* oLoja, const char* pcFormato, ...) {
  va_list args;
  va_start(args, pcFormato);
  const std::string sTexto = Formata(pcFormato, args);
  va_end(args);
  PrintErro(pcOrigem, kFormatoLoja, EmpresaDe(oLoja), LojaDe(oLoja), sTexto.c_str());
}

void CPrintDeb::PrintErroTexto(std::string sOrigem, std::string sTexto) {
  PrintErro(sOrigem.c_str(), kFormatoTexto, sTexto.c_str());
}

void CPrintDeb::PrintErroLojaTexto(std::string sOrigem, VLoja* oLoja, std::string sTexto) {
  PrintErroLoja(sOrigem.c_str(), oLoja, kFormatoTexto, sTexto.c_str());
}

void CPrintDeb::PrintSql(std::string sTexto) {
  if (m_iNivel < kNivelMinimoSql) return;
  const Instante stAgora = Agora();
  PreparaArquivos(stAgora);
  // The match is case-sensitive and may fall anywhere in the text. It comes after PreparaArquivos,
  // so even an omitted statement can trigger the day change or rotation.
  if (sTexto.find(kOmiteSql) != std::string::npos) return;
  AbreSeFechado(m_pSql, m_sArquivoSql);
  if (m_pSql == nullptr) return;
  IniciaLinha(stAgora, false);
  m_sLinha += sTexto;
  TerminaLinha();
  Grava(m_pSql);
  DescarregaTodos();
}

// The folder as Inicializa received it, with no separator added, and empty before that call.
std::string CPrintDeb::DiretorioBase() { return m_sDiretorio; }
