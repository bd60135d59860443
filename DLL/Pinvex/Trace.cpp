// The two trace files. Each file's state is guarded by a lock of its own: the debug trace is written from
// the caller's thread and from the I/O thread, and the serial trace from whichever of the two owns the
// port at the time. The enciphering of blocks goes through one process-wide lock, as the cipher context is
// shared by both files.
#include "DLL/Pinvex/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "Comum/Formatacao.h"
#include "DLL/Pinvex/BlocoTrace.h"
#include "DLL/Pinvex/Enquadramento.h"
#include "DLL/Pinvex/MascaraSerial.h"
#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/erro_sistema.h"
#include "plataforma/hora_local.h"

namespace pinvex {
namespace {

namespace fs = std::filesystem;

constexpr int TAMANHO_MAXIMO_MB = 5;

// Texts of the files, in the stores' code page (Windows-1252).
constexpr std::string_view SEPARADOR_BANNER =
    "=============================================================================\n";
constexpr std::string_view QUEBRA_ANTES_BANNER = "\n\n";
constexpr std::string_view FIM_BANNER = "\n";
constexpr const char* BANNER_ABERTURA = "%s - Instala\xE7\xE3o do print_debug efetuada\n";
constexpr const char* BANNER_FECHAMENTO = "%s - fim_print_debug ativada\n";
constexpr const char* BANNER_BACKUP = "%s - Arquivo renomeado porque atingiu o tamanho m\xE1ximo de %d MB\n";
constexpr const char* BANNER_CONTINUACAO = "%s - Arquivo de trace continua\xE7\xE3o. Anterior renomeado para .ANT\n";
constexpr const char* BANNER_CONTINUACAO_MOTIVO =
    "                      porque atingiu o tamanho m\xE1ximo de %d MB\n";
constexpr const char* FORMATO_DATA_HORA = "%02d/%02d/%04d %02d:%02d:%02d";
constexpr const char* FORMATO_HORA = "%02d:%02d:%02d";

constexpr std::string_view COR_RECEBIDO = "\x1B[33m";
constexpr std::string_view COR_ENVIADO = "\x1B[37m";
constexpr std::string_view COR_EVENTO = "\x1B[31m";

constexpr const char* DIRETORIO_VAZIO = "CriarDiretorio: Nome do diretorio vazio\n";
constexpr const char* DIRETORIO_ERRO_MKDIR = "CriarDiretorio: Erro em mkdir de ";
constexpr const char* DIRETORIO_ERRO_NUMERO = "                errno = %d ==> %s";
constexpr const char* DIRETORIO_ARQUIVO_NO_CAMINHO = "CriarDiretorio: J\xE1 existe um arquivo com nome ";

constexpr std::string_view SUFIXO_BACKUP = "Ant";
constexpr std::string_view SEPARADORES = "\\/";

// What the serial trace wrote last, so that a colour code goes out only when the kind changes.
enum class TipoSaida { Nenhum, Recebido, Enviado, Evento };

std::atomic<std::uintmax_t> g_iLimiteTamanho{LIMITE_TAMANHO_TRACE};

// The cipher context that both files share, made at the first enciphered write.
std::mutex g_mutexCifra;
std::optional<CifraTrace> g_cifra;

plataforma::DataHoraLocal Agora() { return plataforma::HoraLocal(static_cast<std::int64_t>(std::time(nullptr))); }

std::string DataHoraBanner() {
  const plataforma::DataHoraLocal stHora = Agora();
  char acDataHora[80];
  std::snprintf(acDataHora, sizeof acDataHora, FORMATO_DATA_HORA, stHora.iDia, stHora.iMes, stHora.iAno,
                stHora.iHora, stHora.iMinuto, stHora.iSegundo);
  return acDataHora;
}

std::string Formatar(const char* pcFormato, ...) PINVEX_FORMATO_PRINTF(1, 2);
std::string Formatar(const char* pcFormato, ...) {
  std::va_list args;
  va_start(args, pcFormato);
  std::string sTexto = comum::Formata(pcFormato, args);
  va_end(args);
  return sTexto;
}

std::string BannerAbertura(bool bArquivoVazio) {
  std::string sBanner(bArquivoVazio ? "" : QUEBRA_ANTES_BANNER);
  sBanner.append(SEPARADOR_BANNER).append(Formatar(BANNER_ABERTURA, DataHoraBanner().c_str()));
  sBanner.append(SEPARADOR_BANNER).append(FIM_BANNER);
  return sBanner;
}

std::string BannerFechamento() {
  std::string sBanner(QUEBRA_ANTES_BANNER);
  sBanner.append(SEPARADOR_BANNER).append(Formatar(BANNER_FECHAMENTO, DataHoraBanner().c_str()));
  sBanner.append(SEPARADOR_BANNER).append(FIM_BANNER);
  return sBanner;
}

std::string BannerBackup() {
  std::string sBanner(QUEBRA_ANTES_BANNER);
  sBanner.append(SEPARADOR_BANNER);
  sBanner.append(Formatar(BANNER_BACKUP, DataHoraBanner().c_str(), TAMANHO_MAXIMO_MB));
  sBanner.append(SEPARADOR_BANNER).append(FIM_BANNER);
  return sBanner;
}

std::string BannerContinuacao() {
  std::string sBanner(SEPARADOR_BANNER);
  sBanner.append(Formatar(BANNER_CONTINUACAO, DataHoraBanner().c_str()));
  sBanner.append(Formatar(BANNER_CONTINUACAO_MOTIVO, TAMANHO_MAXIMO_MB));
  sBanner.append(SEPARADOR_BANNER).append(FIM_BANNER);
  return sBanner;
}

// Every line feed of an event line becomes carriage return and line feed, as a terminal shows it.
std::string ComFinsDeLinhaCrLf(const std::string& sLinha) {
  std::string sSaida;
  sSaida.reserve(sLinha.size() + 8);
  for (char c : sLinha) {
    if (c == '\n') sSaida.push_back('\r');
    sSaida.push_back(c);
  }
  return sSaida;
}

std::span<const std::uint8_t> Bytes(std::string_view sTexto) {
  return {reinterpret_cast<const std::uint8_t*>(sTexto.data()), sTexto.size()};
}

// One trace file. Callers hold m_mutex around every call.
class ArquivoTrace {
 public:
  // The debug trace marks its rotations with banners in both files; the serial trace only starts afresh.
  explicit ArquivoTrace(bool bBannersDeRotacao) : m_bBannersDeRotacao(bBannersDeRotacao) {}

  std::mutex m_mutex;

  bool Aberto() const { return m_pArquivo != nullptr; }
  bool Vazio() const { return m_iTamanho == 0; }
  void DefinirTextoPlano(bool bTextoPlano) { m_bTextoPlano = bTextoPlano; }

  bool Abrir(const std::string& sCaminho) {
    Fechar();
    if (!AbrirArquivo(sCaminho)) return false;
    m_sCaminho = sCaminho;
    m_tipoUltimaSaida = TipoSaida::Nenhum;
    return true;
  }

  void Fechar() {
    FecharArquivo();
    m_sCaminho.clear();
  }

  // Before every write: a file that reached the limit is moved to its backup name and started afresh.
  // When the old backup cannot be deleted, or the file cannot be renamed, the trace goes on in the same
  // file.
  void VerificarTamanho() {
    if (!Aberto() || m_iTamanho < g_iLimiteTamanho.load(std::memory_order_relaxed)) return;
    const std::string sBackup = NomeBackupTrace(m_sCaminho);
    std::error_code erro;
    fs::remove(plataforma::CaminhoDoSistema(sBackup), erro);
    if (fs::exists(plataforma::CaminhoDoSistema(sBackup), erro)) return;
    FecharArquivo();
    fs::rename(plataforma::CaminhoDoSistema(m_sCaminho), plataforma::CaminhoDoSistema(sBackup), erro);
    if (erro) {
      AbrirArquivo(m_sCaminho);
      return;
    }
    if (m_bBannersDeRotacao && AbrirArquivo(sBackup)) {
      Escrever(Bytes(BannerBackup()));
      FecharArquivo();
    }
    if (AbrirArquivo(m_sCaminho) && m_bBannersDeRotacao) Escrever(Bytes(BannerContinuacao()));
    m_tipoUltimaSaida = TipoSaida::Nenhum;
  }

  // Writes the bytes as they are or enciphered, and flushes.
  void Escrever(std::span<const std::uint8_t> bytes) {
    if (!Aberto()) return;
    if (m_bTextoPlano)
      m_iTamanho += std::fwrite(bytes.data(), 1, bytes.size(), m_pArquivo);
    else
      EscreverCifrado(bytes);
    std::fflush(m_pArquivo);
  }

  // The colour code of the serial trace, when the kind of output changes.
  void MarcarTipo(TipoSaida tipo, std::string_view sCor) {
    if (tipo == m_tipoUltimaSaida) return;
    Escrever(Bytes(sCor));
    m_tipoUltimaSaida = tipo;
  }

 private:
  bool AbrirArquivo(const std::string& sCaminho) {
    // Binary: the file holds exactly the bytes written, line ends untranslated.
    m_pArquivo = plataforma::AbrirArquivo(sCaminho, "ab");
    if (m_pArquivo == nullptr) return false;
    std::error_code erro;
    const std::uintmax_t iTamanho = fs::file_size(plataforma::CaminhoDoSistema(sCaminho), erro);
    m_iTamanho = erro ? 0 : iTamanho;
    return true;
  }

  void FecharArquivo() {
    if (m_pArquivo != nullptr) std::fclose(m_pArquivo);
    m_pArquivo = nullptr;
    m_iTamanho = 0;
  }

  // A file meant to be enciphered never receives the plain text: without a cipher nothing is written.
  void EscreverCifrado(std::span<const std::uint8_t> bytes) {
    std::lock_guard trava(g_mutexCifra);
    if (!g_cifra) g_cifra.emplace();
    for (std::size_t iInicio = 0; iInicio < bytes.size(); iInicio += TAM_MAX_PEDACO_TRACE) {
      const std::size_t iPedaco = std::min(TAM_MAX_PEDACO_TRACE, bytes.size() - iInicio);
      BlocoTrace bloco = MontarBlocoTrace(bytes.subspan(iInicio, iPedaco), m_iContadorPreenchimento);
      if (!g_cifra->Cifrar(bloco)) return;
      m_iTamanho += std::fwrite(bloco.data(), 1, bloco.size(), m_pArquivo);
    }
  }

  const bool m_bBannersDeRotacao;
  std::FILE* m_pArquivo = nullptr;
  std::string m_sCaminho;
  std::uintmax_t m_iTamanho = 0;  // bytes in the file, counted as they are written
  bool m_bTextoPlano = false;
  // Counts on across closing and reopening, from 0 when the library is loaded.
  std::uint8_t m_iContadorPreenchimento = 0;
  TipoSaida m_tipoUltimaSaida = TipoSaida::Nenhum;
};

ArquivoTrace g_debug(true);
ArquivoTrace g_serial(false);

// With the serial trace's lock held.
void EscreverSerialTravado(TipoSaida tipo, std::string_view sCor, std::span<const std::uint8_t> bytes) {
  if (!g_serial.Aberto()) return;
  g_serial.VerificarTamanho();
  g_serial.MarcarTipo(tipo, sCor);
  g_serial.Escrever(bytes);
}

// Hides the card data of a frame's record, or of the start of one, in place: the SYN, the ETB and the
// check value are not part of the record and stay as they are.
void MascararQuadro(std::vector<std::uint8_t>& acQuadro, bool bDoPinpad) {
  const bool bCompleto = acQuadro.size() >= TAM_MOLDURA && acQuadro[acQuadro.size() - 3] == ETB;
  const std::size_t iFimRegistro = bCompleto ? acQuadro.size() - 3 : acQuadro.size();
  if (iFimRegistro > 1) MascararRegistro(acQuadro.data() + 1, iFimRegistro - 1, bDoPinpad);
}

// The frame being received, gathered until its end so that its card data is hidden before it is written
// (the I/O thread's bytes arrive one by one). When something else must be written in the middle of it (a
// byte sent, an event), what arrived so far is written masked as a record cut short, and the rest follows
// when the frame ends. Under the serial trace's lock.
std::vector<std::uint8_t> g_acQuadroRecebido;
std::size_t g_iRecebidoEscrito = 0;  // how many of its bytes are in the file already
// What the link's assembly holds at most; a longer run of bytes is written as it stands.
constexpr std::size_t MAX_QUADRO_RECEBIDO = 10240;

void EscreverRecebido(bool bFimDoQuadro) {
  if (g_acQuadroRecebido.size() > g_iRecebidoEscrito) {
    std::vector<std::uint8_t> acMascarado = g_acQuadroRecebido;
    MascararQuadro(acMascarado, true);
    EscreverSerialTravado(TipoSaida::Recebido, COR_RECEBIDO,
                          std::span<const std::uint8_t>(acMascarado).subspan(g_iRecebidoEscrito));
    g_iRecebidoEscrito = g_acQuadroRecebido.size();
  }
  if (bFimDoQuadro) {
    g_acQuadroRecebido.clear();
    g_iRecebidoEscrito = 0;
  }
}

std::string PastaDoArquivo(const std::string& sCaminho) {
  const auto iSeparador = sCaminho.find_last_of(SEPARADORES);
  return iSeparador == std::string::npos ? std::string() : sCaminho.substr(0, iSeparador + 1);
}

// Unloading the library (or ending the process) closes both traces with their closing banner. Defined
// after everything it uses, so it runs before any of it is destroyed.
struct FechamentoNaDescarga {
  ~FechamentoNaDescarga() { FecharTraces(); }
} g_fechamentoNaDescarga;

}  // namespace

void AbrirTraces(const std::string& sCaminhoDebug, const std::string& sCaminhoSerial) {
  if (DebugTraceAberto() || sCaminhoDebug.empty()) return;
  const std::string sDebug = plataforma::CaminhoNativo(sCaminhoDebug);
  // Made before the lock is taken: its messages go through print_debug (and reach no file, the trace
  // being closed).
  if (const std::string sPasta = PastaDoArquivo(sDebug); !sPasta.empty()) CriarDiretorio(sPasta);
  {
    std::lock_guard trava(g_debug.m_mutex);
    if (g_debug.Abrir(sDebug)) {
      g_debug.VerificarTamanho();
      g_debug.Escrever(Bytes(BannerAbertura(g_debug.Vazio())));
    }
  }
  if (sCaminhoSerial.empty()) return;
  std::lock_guard trava(g_serial.m_mutex);
  g_serial.Abrir(plataforma::CaminhoNativo(sCaminhoSerial));
}

void FecharTraces() {
  {
    std::lock_guard trava(g_debug.m_mutex);
    if (g_debug.Aberto()) {
      g_debug.VerificarTamanho();
      g_debug.Escrever(Bytes(BannerFechamento()));
    }
    g_debug.Fechar();
  }
  std::lock_guard trava(g_serial.m_mutex);
  EscreverRecebido(true);
  g_serial.Fechar();
}

bool DebugTraceAberto() {
  std::lock_guard trava(g_debug.m_mutex);
  return g_debug.Aberto();
}

void DefinirTextoPlano(bool bTextoPlano) {
  {
    std::lock_guard trava(g_debug.m_mutex);
    g_debug.DefinirTextoPlano(bTextoPlano);
  }
  std::lock_guard trava(g_serial.m_mutex);
  g_serial.DefinirTextoPlano(bTextoPlano);
}

void print_debug(const char* pcFormato, ...) {
  if (!DebugTraceAberto()) return;
  std::va_list args;
  va_start(args, pcFormato);
  const std::string sLinha = comum::Formata(pcFormato, args);
  va_end(args);
  std::lock_guard trava(g_debug.m_mutex);
  g_debug.VerificarTamanho();
  g_debug.Escrever(Bytes(sLinha));
}

void SerialTraceRecebido(std::uint8_t cByte) {
  std::lock_guard trava(g_serial.m_mutex);
  if (!g_serial.Aberto()) {
    g_acQuadroRecebido.clear();
    g_iRecebidoEscrito = 0;
    return;
  }
  // A SYN never stands inside a record (printable text): it starts the next frame.
  if (cByte == SYN) EscreverRecebido(true);
  if (g_acQuadroRecebido.empty() && cByte != SYN) {
    EscreverSerialTravado(TipoSaida::Recebido, COR_RECEBIDO, {&cByte, 1});
    return;
  }
  g_acQuadroRecebido.push_back(cByte);
  const std::size_t iTam = g_acQuadroRecebido.size();
  if ((iTam >= TAM_MOLDURA && g_acQuadroRecebido[iTam - 3] == ETB) || iTam >= MAX_QUADRO_RECEBIDO)
    EscreverRecebido(true);
}

void SerialTraceEnviado(const std::uint8_t* pcBytes, std::size_t iTamanho) {
  std::lock_guard trava(g_serial.m_mutex);
  EscreverRecebido(false);
  if (iTamanho > 0 && pcBytes[0] == SYN) {
    std::vector<std::uint8_t> acQuadro(pcBytes, pcBytes + iTamanho);
    MascararQuadro(acQuadro, false);
    EscreverSerialTravado(TipoSaida::Enviado, COR_ENVIADO, acQuadro);
  } else {
    EscreverSerialTravado(TipoSaida::Enviado, COR_ENVIADO, {pcBytes, iTamanho});
  }
}

void SerialTraceEvento(const char* pcFormato, ...) {
  std::va_list args;
  va_start(args, pcFormato);
  const std::string sLinha = ComFinsDeLinhaCrLf(comum::Formata(pcFormato, args));
  va_end(args);
  std::lock_guard trava(g_serial.m_mutex);
  EscreverRecebido(false);
  EscreverSerialTravado(TipoSaida::Evento, COR_EVENTO, Bytes(sLinha));
}

std::string HoraTrace() {
  const plataforma::DataHoraLocal stHora = Agora();
  char acHora[48];
  std::snprintf(acHora, sizeof acHora, FORMATO_HORA, stHora.iHora, stHora.iMinuto, stHora.iSegundo);
  return acHora;
}

bool CriarDiretorio(const std::string& sCaminho) {
  if (sCaminho.empty()) {
    print_debug("%s", DIRETORIO_VAZIO);
    return false;
  }
  std::string sPasta = plataforma::CaminhoNativo(sCaminho);
  if (SEPARADORES.find(sPasta.back()) == std::string_view::npos) sPasta.push_back(fs::path::preferred_separator);
  // The drive ("C:") is not a folder to make; the separator right after it is the root.
  const std::size_t iDrive = plataforma::CaminhoDoSistema(sPasta).root_name().native().size();
  for (std::size_t i = iDrive + 1; i < sPasta.size(); ++i) {
    if (SEPARADORES.find(sPasta[i]) == std::string_view::npos) continue;
    const std::string sParcial = sPasta.substr(0, i);
    std::error_code erro;
    const fs::file_status estado = fs::status(plataforma::CaminhoDoSistema(sParcial), erro);
    if (!fs::exists(estado)) {
      if (int iErro = 0; !plataforma::CriarPasta(sParcial, iErro)) {
        print_debug("%s\"%s\"\n", DIRETORIO_ERRO_MKDIR, sParcial.c_str());
        print_debug(DIRETORIO_ERRO_NUMERO, iErro, plataforma::TextoErroSistema(iErro).c_str());
        print_debug("\n");
        return false;
      }
    } else if (!fs::is_directory(estado)) {
      print_debug("%s\"%s\"\n", DIRETORIO_ARQUIVO_NO_CAMINHO, sParcial.c_str());
      return false;
    }
  }
  return true;
}

std::string NomeBackupTrace(const std::string& sCaminho) {
  const auto iSeparador = sCaminho.find_last_of(SEPARADORES);
  const std::size_t iInicioNome = iSeparador == std::string::npos ? 0 : iSeparador + 1;
  const auto iPonto = sCaminho.rfind('.');
  if (iPonto == std::string::npos || iPonto < iInicioNome) return sCaminho + std::string(SUFIXO_BACKUP);
  return sCaminho.substr(0, iPonto) + std::string(SUFIXO_BACKUP) + sCaminho.substr(iPonto);
}

void DefinirLimiteTamanhoTrace(std::uintmax_t iBytes) { g_iLimiteTamanho.store(iBytes, std::memory_order_relaxed); }

}  // namespace pinvex
